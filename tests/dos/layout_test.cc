// SPDX-License-Identifier: MIT
// The six delivered .EXE files, byte by byte: the 64-byte MZ header, the entry jump, the
// document header at image bytes 3 to 44, the program's code from byte 45 to records_start, and
// the line records up to the end of the file.
#include <gtest/gtest.h>

#include "platform/dos/code_image.h"
#include "tests/delivered.h"
#include "tests/dos/dos_pc.h"
#include "tests/dos/dos_programs.h"
#include "tests/support/fixture_image.h"
#include "tools/docbuild/diagnostic.h"

namespace {

using docbuild::Program;

// The six, from the documents folder's table.
using Delivery = delivered::Document;

uint16_t u16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

class DeliveredExe : public testing::TestWithParam<Delivery> {};

TEST_P(DeliveredExe, HeaderLoadsTheImageAtOffset100hOfOneWholeSegment) {
  const std::vector<uint8_t> exe = dostest::delivery(GetParam().dos_name);
  ASSERT_GT(exe.size(), 64u + 45u);
  const size_t image_size = exe.size() - 64;
  const uint16_t rest = static_cast<uint16_t>(0xFF0 - (image_size + 15) / 16);
  const std::vector<uint16_t> words = {
      0x5A4D,                                           // "MZ"
      static_cast<uint16_t>(exe.size() % 512),          // bytes in the last page
      static_cast<uint16_t>((exe.size() + 511) / 512),  // pages
      0,                                                // no relocations
      4,                                                // 4 header paragraphs: 64 bytes
      rest,
      rest,  // min and max: the rest of the segment
      0xFFF0,
      0xFFFE,  // SS relative: wraps to the prefix, SP
      0,       // checksum
      0x0100,
      0xFFF0,  // IP, CS relative
      0x001C,
      0};  // empty relocation table, overlay 0
  for (size_t i = 0; i < words.size(); ++i)
    EXPECT_EQ(u16(exe, 2 * i), words[i]) << "header word " << i;
  for (size_t i = 28; i < 64; ++i) EXPECT_EQ(exe[i], 0) << "header byte " << i;
}

TEST_P(DeliveredExe, ImageIsEntryJumpHeaderCodeAndRecordsToTheEnd) {
  const Delivery& d = GetParam();
  const std::vector<uint8_t> exe = dostest::delivery(d.dos_name);
  const std::vector<uint8_t> image(exe.begin() + 64, exe.end());
  const docbuild::DosCodeImage code = dostest::code_image(d.program);

  // Entry jump to the start-up at byte 45.
  if (d.program == Program::listprint) {
    EXPECT_EQ(image[0], 0xEB);
    EXPECT_EQ(2 + static_cast<int8_t>(image[1]), 45);
    EXPECT_EQ(image[2], 0x00);
  } else {
    EXPECT_EQ(image[0], 0xE9);
    EXPECT_EQ(3 + static_cast<int16_t>(u16(image, 1)), 45);
  }

  // The document header, field by field.
  EXPECT_EQ(u16(image, 3), d.lines);
  EXPECT_EQ(image[5], 0x1F);
  EXPECT_EQ(image[6], 0x4E);
  const std::vector<uint8_t> pairs = {0x20, 0xE0, 0x50, 0xE2, 0x07, 0xE2, 0x14, 0xF1};
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + 7, image.begin() + 15), pairs);
  std::vector<uint8_t> reserved = {0x0D, 0x0A};
  reserved.resize(16, 0x20);
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + 15, image.begin() + 31), reserved);
  std::vector<uint8_t> name(d.export_name, d.export_name + strlen(d.export_name));
  name.resize(14, 0x00);
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + 31, image.begin() + 45), name);

  // The program's code and data, as the build linked them.
  ASSERT_LE(code.records_start, image.size());
  EXPECT_TRUE(std::equal(code.bytes.begin(), code.bytes.begin() + 3, image.begin()));
  EXPECT_TRUE(std::equal(code.bytes.begin() + 45, code.bytes.end(), image.begin() + 45));

  // line_count records from records_start, ending exactly at the end of the file, and the same
  // records as the image the native programs carry.
  size_t pos = code.records_start;
  for (uint16_t i = 0; i < d.lines; ++i) {
    ASSERT_LT(pos, image.size()) << "record " << i;
    pos += 1 + image[pos];
  }
  EXPECT_EQ(pos, image.size());
  const std::vector<uint8_t> native = fixture::delivered(d.name);
  EXPECT_TRUE(std::equal(native.begin() + 3, native.begin() + 45, image.begin() + 3));
  EXPECT_EQ(std::vector<uint8_t>(native.begin() + 45, native.end()),
            std::vector<uint8_t>(image.begin() + code.records_start, image.end()));

  // Below .bss and the stack.
  EXPECT_LE(image.size(), code.image_limit);
}

INSTANTIATE_TEST_SUITE_P(Six, DeliveredExe, testing::ValuesIn(delivered::DOCUMENTS),
                         [](const testing::TestParamInfo<Delivery>& info) {
                           std::string name = info.param.dos_name;
                           return name.substr(0, name.find('.'));
                         });

TEST(DeliveredExe, PageviewCodeIsTheSameInAllFour) {
  const docbuild::DosCodeImage code = dostest::code_image(Program::pageview);
  for (const char* file : {"INFO.EXE", "HANDBUCH.EXE", "SHARE.EXE", "BESTELL.EXE"}) {
    const std::vector<uint8_t> exe = dostest::delivery(file);
    const std::vector<uint8_t> image(exe.begin() + 64, exe.end());
    ASSERT_GE(image.size(), code.records_start) << file;
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 3, code.bytes.begin())) << file;
    EXPECT_TRUE(
        std::equal(image.begin() + 45, image.begin() + code.records_start, code.bytes.begin() + 45))
        << file;
  }
}

TEST(DosCodeImage, EachProgramCarriesItsLayout) {
  for (Program program : docbuild::PROGRAMS) {
    SCOPED_TRACE(std::string(docbuild::program_name(program)));
    const docbuild::DosCodeImage code = dostest::code_image(program);
    EXPECT_EQ(code.program, static_cast<uint16_t>(program));
    EXPECT_EQ(code.bytes.size(), code.records_start);
    const uint16_t stack_bottom = u16(code.bytes, dos_image::STACK_BOTTOM_OFFSET);
    // .bss from image_limit, then the stack to the top of the segment.
    EXPECT_GE(stack_bottom, dos_image::LOAD_OFFSET + code.image_limit);
    EXPECT_GE(0x10000 - stack_bottom, 512);
  }
}

}  // namespace

namespace {

// A document of one record per 81 bytes, of record_bytes bytes in all (the last record shorter).
docbuild::CompiledDocument document_of(size_t record_bytes) {
  docbuild::CompiledDocument d;
  const std::vector<uint8_t> host = fixture::numbered_image(1);
  std::copy(host.begin() + 3, host.begin() + 45, d.header.begin());
  while (d.records.size() < record_bytes) {
    const size_t length = std::min<size_t>(80, record_bytes - d.records.size() - 1);
    d.records.push_back(static_cast<uint8_t>(length));
    d.records.insert(d.records.end(), length, 'x');
    ++d.line_count;
  }
  d.header[0] = static_cast<uint8_t>(d.line_count);
  d.header[1] = static_cast<uint8_t>(d.line_count >> 8);
  return d;
}

TEST(DosCodeImage, DocbuildTakesTheLargestDocumentAndRefusesOneByteMore) {
  for (Program program : docbuild::PROGRAMS) {
    SCOPED_TRACE(std::string(docbuild::program_name(program)));
    const docbuild::DosCodeImage code = dostest::code_image(program);
    const size_t room = code.image_limit - code.records_start;
    // Lines of 80 bytes: pageview's limit of 6144 lines is not reached in 64 KB.
    EXPECT_EQ(docbuild::dos_executable(code, document_of(room), program, "doc.txt").size(),
              64 + code.image_limit);
    EXPECT_THROW(docbuild::dos_executable(code, document_of(room + 1), program, "doc.txt"),
                 docbuild::BuildError);
  }
}

}  // namespace
