// SPDX-License-Identifier: MIT
// A UTF-8 document through docbuild, the image, and the core's own reading of it back.
#include <gtest/gtest.h>

#include "cp437/cp437.h"
#include "docimage/document_image.h"
#include "image_check/image_check.h"
#include "platform/emu/machine.h"
#include "tests/support/scratch_dir.h"
#include "tools/docbuild/image_builder.h"
#include "tools/docbuild/test_run.h"

namespace docbuild {
namespace {

using scratch::ScratchDir;
using testing::run_docbuild;
using testing::RunResult;

// The plain text expand_line gives for the line, as UTF-8.
std::string plain_line(uint16_t index) {
  // expand_line leaves its result in the buffer that expand_buffer returns and gives back only the
  // length, so it has to run first, and the bytes are copied out before the next line is expanded.
  const uint8_t n = expand_line(find_line(index));
  const uint8_t* text = expand_buffer();
  return cp437::to_utf8(std::vector<uint8_t>(text, text + n));
}

TEST(RoundTrip, Utf8DocumentComesBackThroughTheCore) {
  // The line ends are mixed on purpose: CR LF, a bare LF, and a last line with none, which still
  // counts as a line.
  const std::string document =
      "Produktinformation f\xC3\xBCr WUPPO\r\n"
      "\tPreis:\t\xCE\xB1"
      "49,- DM\xCE\xB1\r\n"
      "\r\n"
      "\xE2\x98\xBA Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x86\x91\xE2\x86\x93 \xE2\x8C\x82 \xC2\xB1 \xE2\x95\x90\xE2\x95\x90\n"
      "Ende";
  // A TAB becomes 8 blanks wherever it stands, not a jump to the next stop: "Preis:" ends at
  // column 14, where a stop would add 2 blanks, yet 8 follow. The empty line comes back as one
  // blank.
  const std::vector<std::string> expected = {
      "Produktinformation f\xC3\xBCr WUPPO",
      "        Preis:        \xCE\xB1"
      "49,- DM\xCE\xB1",
      " ",
      "\xE2\x98\xBA Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x86\x91\xE2\x86\x93 \xE2\x8C\x82 \xC2\xB1 \xE2\x95\x90\xE2\x95\x90",
      "Ende",
  };
  ScratchDir ws;
  const std::string doc = ws.write("info.txt", document);
  // Only markup pairs 3 and 4 are set here, with the character once as E3 and once as f2h; the
  // header checks below expect pairs 1 and 2 and the status attribute to hold values that no
  // option named.
  const RunResult r =
      run_docbuild({"--program", "pageview", "--target", "image", "--tabs", "keep", "--export-name",
                    "SHARETXT.TXT", "--text-attr", "0x17", "--markup", "3=70,E3", "4=15,f2h", "-o",
                    ws.path("info.img"), doc});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<uint8_t> image = ws.read("info.img");
  EXPECT_EQ(image_check::image_fault(image, HOST_RECORDS_START, image_check::Program::pageview),
            std::nullopt);
  EXPECT_EQ(image[0], 0);
  EXPECT_EQ(image[1], 0);
  EXPECT_EQ(image[2], 0);

  // The emulated machine is shared by the tests, so it is reset before each load; header,
  // find_line and expand_line then read the image loaded last.
  emu::machine().reset();
  emu::machine().load_image(image);
  // This has to stop the test on a mismatch, because the loop below looks up as many lines as
  // expected holds.
  ASSERT_EQ(header().line_count, expected.size());
  EXPECT_EQ(header().text_attr, 0x17);
  EXPECT_EQ(header().status_attr, 0x4E);
  const MarkupPair pairs[4] = {{0x20, 0xE0}, {0x50, 0xE2}, {0x70, 0xE3}, {0x15, 0xF2}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(header().markup_pairs[i].attribute, pairs[i].attribute);
    EXPECT_EQ(header().markup_pairs[i].character, pairs[i].character);
  }
  EXPECT_EQ(std::string(header().export_name), "SHARETXT.TXT");
  // The length is given because the field is compared as 16 raw bytes: CR, LF and 14 blanks.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(header().reserved_text), 16),
            "\r\n              ");
  for (uint16_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(plain_line(i), expected[i]) << "line " << i;
  // With --tabs keep the stored line keeps its TABs and markup bytes; only expand_line widens
  // them.
  const LineRecord preis = find_line(1);
  // The record holds 17 bytes, while the expanded line has 31: its 15 other bytes plus twice 8
  // blanks.
  EXPECT_EQ(std::vector<uint8_t>(record_text(preis), record_text(preis) + record_length(preis)),
            (std::vector<uint8_t>{0x09, 'P', 'r', 'e', 'i', 's', ':', 0x09, 0xE0, '4', '9', ',',
                                  '-', ' ', 'D', 'M', 0xE0}));
  // The index one past the last line leads to the end of the image, so the records fill it with no
  // bytes left over.
  EXPECT_EQ(find_line(header().line_count),
            emu::machine().image.data() + emu::machine().image.size());
}

TEST(RoundTrip, ExtremeLinesAreAccepted) {
  // The widest lines the programs take: 10 TABs and 48 markup characters (80 cells, 128 bytes of
  // plain text), 80 glyphs with two markup characters (82 bytes), and 6144 lines in pageview.
  std::string document;
  document += std::string(10, '\t');
  // Each alpha is two bytes in UTF-8 but one, E0h, once stored, so the line expands to 10 * 8 + 48
  // = 128 bytes.
  for (int i = 0; i < 48; ++i) document += "\xCE\xB1";
  document += "\n\xCE\xB1" + std::string(80, 'x') + "\xCE\xB1\n";
  // Counting starts at 2 because two lines are already in the document.
  for (int i = 2; i < 6144; ++i) document += "z\n";
  ScratchDir ws;
  const std::string doc = ws.write("big.txt", document);
  const RunResult r = run_docbuild({"--program", "pageview", "--target", "image", "--expect-lines",
                                    "6144", "-o", ws.path("big.img"), doc});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<uint8_t> image = ws.read("big.img");
  EXPECT_EQ(image_check::image_fault(image, HOST_RECORDS_START, image_check::Program::pageview),
            std::nullopt);
  emu::machine().reset();
  emu::machine().load_image(image);
  EXPECT_EQ(header().line_count, 6144);
  EXPECT_EQ(expand_line(find_line(0)), 128);
  EXPECT_EQ(expand_line(find_line(1)), 82);
  EXPECT_EQ(expand_buffer()[0], 0xE0);
  EXPECT_EQ(expand_buffer()[81], 0xE0);
}

TEST(RoundTrip, Cp437DocumentKeepsAnchorsAndExportsUnderItsOwnName) {
  ScratchDir ws;
  // The explicit length keeps the leading 00h from ending the string, and it stops after B1h, so
  // the second line has no line end. The literal is split so that the A of "Anker" is not read as
  // a hex digit.
  const std::string doc = ws.write("preisliste 2.txt", std::string("\x00"
                                                                   "Anker\xFF\n\xDB\xB1\n",
                                                                   10));
  for (const char* program : {"pageview", "listview", "listprint"}) {
    const RunResult r = run_docbuild({"--program", program, "--target", "image", "--encoding",
                                      "cp437", "-o", ws.path("out.img"), doc});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<uint8_t> image = ws.read("out.img");
    emu::machine().reset();
    emu::machine().load_image(image);
    // With no --export-name the name comes from the source file, in capitals and with the part
    // before the dot cut to 8 characters.
    EXPECT_EQ(std::string(header().export_name), "PREISLIS.TXT");
    EXPECT_EQ(header().line_count, 2);
    // Both anchors count: 00h, five letters and FFh make 7.
    EXPECT_EQ(record_length(find_line(0)), 7);
    EXPECT_EQ(record_text(find_line(0))[0], 0x00);
    EXPECT_EQ(record_text(find_line(0))[6], 0xFF);
    EXPECT_EQ(record_text(find_line(1))[1], 0xB1);
  }
}

}  // namespace
}  // namespace docbuild
