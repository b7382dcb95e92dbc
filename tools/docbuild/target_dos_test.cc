// SPDX-License-Identifier: MIT
// The DOS target against code images made here: the .EXE is the MZ header and the code image with
// the document's header and records; a document that would reach .bss, a code image of another
// program and a file that is no code image are refused, and nothing is written.
#include <gtest/gtest.h>

#include "platform/dos/code_image.h"
#include "tests/support/scratch_dir.h"
#include "tools/docbuild/diagnostic.h"
#include "tools/docbuild/target_dos.h"
#include "tools/docbuild/test_run.h"

namespace docbuild {
namespace {

using scratch::ScratchDir;
using testing::run_docbuild;
using testing::RunResult;

// Tests the DOS target with small synthetic code images, partly by whole docbuild runs in a
// scratch directory and partly by direct calls of the parser, mz_header and dos_executable.
// code_image makes the runtime and document_of a minimal compiled document, so the sizes and
// limits are known numbers and the expected file sizes can be worked out by hand. The refusal
// cases take the valid code image and spoil one thing, or use bytes that are no code image at all,
// then look for the message and for a missing output file.
uint16_t u16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// A code image of records_start bytes whose image must end at or below limit.
std::string code_image(uint16_t program, uint16_t records_start, uint16_t limit,
                       uint8_t jump = 0xE9) {
  std::string code(records_start, '\x90');
  code[0] = static_cast<char>(jump);
  // Both jumps lead to byte 45, just past the header: the near one is 3 bytes long and adds 42,
  // the short one is 2 bytes long and adds 43.
  code[1] = jump == 0xE9 ? 0x2A : 0x2B;
  code[2] = 0;
  // The zeros fill bytes 3 to 44. The fields not set below stay 0, so a listprint image made here
  // has no title block.
  code.replace(3, 42, 42, '\0');
  code.replace(dos_image::MAGIC_OFFSET, 8, dos_image::MAGIC);
  const auto put = [&](size_t at, uint16_t v) {
    code[at] = static_cast<char>(v & 0xFF);
    code[at + 1] = static_cast<char>(v >> 8);
  };
  put(dos_image::RECORDS_START_OFFSET, records_start);
  put(dos_image::IMAGE_LIMIT_OFFSET, limit);
  put(dos_image::PROGRAM_OFFSET, program);
  return code;
}

TEST(DosTarget, WritesHeaderThenCodeWithTheDocumentHeaderThenTheRecords) {
  ScratchDir ws;
  const std::string doc = ws.write("doc.txt", "Erste Zeile\n\tzweite\n");
  const std::string bin = ws.write("pageview.bin", code_image(1, 100, 60000));
  RunResult r = run_docbuild(
      {"--program", "pageview", "--target", "dos", "--runtime", bin, "-o", ws.path("A.EXE"), doc});
  ASSERT_EQ(r.status, 0) << r.err;
  // The same document as a bare image serves as the reference: its header and records must turn up
  // unchanged in the executable, though its records start at byte 45 and those of the executable's
  // image at byte 100.
  r = run_docbuild({"--program", "pageview", "--target", "image", "-o", ws.path("img"), doc});
  ASSERT_EQ(r.status, 0) << r.err;

  const std::vector<uint8_t> exe = ws.read("A.EXE");
  const std::vector<uint8_t> img = ws.read("img");
  const std::vector<uint8_t> code = ws.read("pageview.bin");
  // 64 bytes of MZ header, 100 of code image, then the records, which are what the bare image
  // holds after its first 45 bytes.
  ASSERT_EQ(exe.size(), 64 + 100 + (img.size() - 45));
  EXPECT_EQ(std::vector<uint8_t>(exe.begin(), exe.begin() + 64), mz_header(exe.size() - 64));
  // The four comparisons cover the image without a gap: the entry jump from the code, the header
  // from the document, the rest of the code from byte 45, and the records.
  EXPECT_TRUE(std::equal(code.begin(), code.begin() + 3, exe.begin() + 64));
  EXPECT_TRUE(std::equal(img.begin() + 3, img.begin() + 45, exe.begin() + 64 + 3));
  EXPECT_TRUE(std::equal(code.begin() + 45, code.end(), exe.begin() + 64 + 45));
  EXPECT_TRUE(std::equal(img.begin() + 45, img.end(), exe.begin() + 64 + 100));
}

// An image size with the values expected for it: bytes in the last page, 512-byte pages, and the
// paragraphs asked for beyond the image.
struct HeaderCase {
  size_t image_size;
  uint16_t last_page, pages, rest;
};

class MzHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(MzHeader, CountsPagesAndLeavesTheProgramItsWholeSegment) {
  const HeaderCase& c = GetParam();
  const std::vector<uint8_t> h = mz_header(c.image_size);
  ASSERT_EQ(h.size(), 64u);
  EXPECT_EQ(h[0], 'M');
  EXPECT_EQ(h[1], 'Z');
  EXPECT_EQ(u16(h, 2), c.last_page);
  EXPECT_EQ(u16(h, 4), c.pages);
  EXPECT_EQ(u16(h, 6), 0);        // relocations
  EXPECT_EQ(u16(h, 8), 4);        // header paragraphs
  EXPECT_EQ(u16(h, 10), c.rest);  // minimum allocation
  EXPECT_EQ(u16(h, 12), c.rest);  // maximum allocation
  EXPECT_EQ(u16(h, 14), 0xFFF0);  // SS: load segment - 10h, the prefix's segment
  EXPECT_EQ(u16(h, 16), 0xFFFE);
  EXPECT_EQ(u16(h, 20), 0x0100);  // IP
  EXPECT_EQ(u16(h, 22), 0xFFF0);  // CS
  // Image paragraphs and the rest make up the 64 KB segment less the 256-byte prefix.
  EXPECT_EQ((c.image_size + 15) / 16 + c.rest, 0xFF0u);
}

// 1000 + 64 = 1064 bytes are two full pages and 40 bytes. 448 and 449 lie on either side of a page
// end and of a paragraph end, so one more byte adds a page and takes a paragraph from the rest.
// 65264 + 64 = 65328 bytes are 127 full pages and 304 bytes, and its 4079 paragraphs leave just 1
// of 4080.
INSTANTIATE_TEST_SUITE_P(
    Sizes, MzHeader,
    ::testing::Values(HeaderCase{1000, 40, 3, 0xFF0 - 63},
                      HeaderCase{448, 0, 1, 0xFF0 - 28},  // the file fills its page
                      HeaderCase{449, 1, 2, 0xFF0 - 29}, HeaderCase{65264, 304, 128, 1}));

// Makes a document of one record: a length byte, then record_bytes - 1 characters. record_bytes
// must be from 1 to 256, since the first byte is written without a check and the length has to fit
// in it.
CompiledDocument document_of(size_t record_bytes) {
  CompiledDocument d;
  d.header[0] = 1;
  d.header[12] = 0x0D;
  d.header[13] = 0x0A;
  for (int i = 14; i < 28; ++i) d.header[i] = ' ';
  const char name[] = "A.TXT";
  // Copies the five characters without the terminating zero.
  std::copy(name, name + 5, d.header.begin() + 28);
  d.records.assign(record_bytes, 'x');
  d.records[0] = static_cast<uint8_t>(record_bytes - 1);
  d.line_count = 1;
  return d;
}

// Records from 100 and a limit of 180 leave room for 80 bytes. This calls dos_executable directly,
// so its own size check is tested and not an earlier refusal during a docbuild run.
TEST(DosTarget, TakesADocumentUpToTheLimitAndRefusesOneByteMore) {
  std::vector<uint8_t> bytes;
  const std::string code = code_image(2, 100, 180);
  bytes.assign(code.begin(), code.end());
  const DosCodeImage image = parse_dos_code_image(bytes, "listview.bin");
  EXPECT_EQ(dos_executable(image, document_of(80), Program::listview, "doc.txt").size(),
            64u + 180u);
  try {
    dos_executable(image, document_of(81), Program::listview, "doc.txt");
    // Without this, a call that threw nothing would let the test pass.
    FAIL() << "a document past the limit was taken";
  } catch (const BuildError& e) {
    const std::string message = format(e.diagnostics().front());
    EXPECT_NE(message.find("doc.txt"), std::string::npos) << message;
    EXPECT_NE(message.find("holds at most 80"), std::string::npos) << message;
    EXPECT_NE(message.find("1 bytes too many"), std::string::npos) << message;
  }
}

struct RefusedCase {
  const char* name;
  std::string code;
  // A part of the expected error output, not the whole of it.
  const char* message;
};

class RefusedCodeImage : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCodeImage, NothingIsWritten) {
  ScratchDir ws;
  const std::string doc = ws.write("doc.txt", "Zeile\n");
  const std::string bin = ws.write("code.bin", GetParam().code);
  const RunResult r = run_docbuild(
      {"--program", "pageview", "--target", "dos", "--runtime", bin, "-o", ws.path("A.EXE"), doc});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  EXPECT_FALSE(ws.exists("A.EXE"));
}

// The first case has a short entry jump, so the parser must accept that form before the program is
// compared. The 100 zero bytes and the ELF start are long enough to pass the length check and fail
// at the magic. In the last case, a limit of 104 leaves 4 bytes for a record of 6; the expected
// text is not the one dos_executable throws, so the refusal must come before the executable is put
// together.
INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedCodeImage,
    ::testing::Values(RefusedCase{"OtherProgram", code_image(3, 100, 60000, 0xEB),
                                  "DOS code image of listprint, not of pageview"},
                      RefusedCase{"NoMagic", std::string(100, '\0'), "no \"LESODOS1\""},
                      RefusedCase{"Truncated", code_image(1, 100, 60000).substr(0, 90),
                                  "says its records start at 100"},
                      RefusedCase{"NoEntryJump", code_image(1, 100, 60000, 0x90), "no entry jump"},
                      RefusedCase{"NativeRuntime",
                                  std::string("\x7F"
                                              "ELF",
                                              4) +
                                      std::string(200, '\0'),
                                  "not a Lesomatik DOS code image"},
                      RefusedCase{
                          "DocumentTooLarge", code_image(1, 100, 104),
                          "doc.txt:1:4: error: the document does not fit: this line needs 6 bytes "
                          "(its length byte and 5 characters), but only 4 of the 4 bytes "
                          "that the DOS pageview holds for lines are left"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace docbuild

namespace docbuild {
namespace {

// No --runtime is given here: the code image must be found from the bin folder passed to the run,
// in the lib folder beside it. The record of "Zeile" takes 6 bytes, a length byte and 5
// characters, which makes a file of 170 bytes.
TEST(DosTarget, FindsTheCodeImageInTheTreeBesideBin) {
  ScratchDir ws;
  std::filesystem::create_directories(ws.path("bin"));
  ws.write("lib/lesomatik/dos/listview.bin", code_image(2, 100, 60000));
  const std::string doc = ws.write("doc.txt", "Zeile\n");
  const RunResult r = run_docbuild(
      {"--program", "listview", "--target", "dos", "-o", ws.path("L.EXE"), doc}, ws.path("bin"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ws.read("L.EXE").size(), 64u + 100u + 6u);
}

}  // namespace
}  // namespace docbuild
