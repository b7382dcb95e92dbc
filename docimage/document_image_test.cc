// SPDX-License-Identifier: MIT
// find_line and expand_line on images the emulated PC loads.
#include "docimage/document_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/emu/machine.h"
#include "tests/support/fixture_image.h"

namespace {

std::vector<uint8_t> load(const std::vector<std::string>& lines, uint16_t records_start = 45) {
  std::vector<uint8_t> image = fixture::image(lines);
  // Room for code between the header and the records, as in a DOS image.
  image.insert(image.begin() + 45, records_start - 45, 0x90);
  emu::machine().reset();
  emu::machine().load_image(image, records_start);
  return image;
}

const uint8_t* image_end() { return emu::machine().image.data() + emu::machine().image.size(); }

std::string expanded(uint16_t index) {
  const uint8_t n = expand_line(find_line(index));
  return std::string(reinterpret_cast<const char*>(expand_buffer()), n);
}

TEST(FindLine, FirstLastAndPastTheEnd) {
  load({"eins", "zwei", "drei"}, 60);
  EXPECT_EQ(find_line(0), program_image() + 60);
  EXPECT_EQ(first_record(), find_line(0));
  EXPECT_EQ(record_length(find_line(0)), 4);
  const LineRecord last = find_line(header().line_count - 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record_text(last)), record_length(last)),
            "drei");
  EXPECT_EQ(next_record(last), image_end());
  EXPECT_EQ(find_line(header().line_count), image_end());
}

TEST(FindLine, EmptyRecordsTakeOneByte) {
  load({"", "abc", ""});
  EXPECT_EQ(find_line(1), find_line(0) + 1);
  EXPECT_EQ(find_line(2), find_line(1) + 4);
  EXPECT_EQ(find_line(3), image_end());
  EXPECT_EQ(find_line(3), find_line(2) + 1);
}

TEST(ExpandLine, EmptyRecordWritesNothing) {
  load({"", "x"});
  std::fill(expand_buffer(), expand_buffer() + EXPAND_BUFFER_SIZE, 0xAA);
  EXPECT_EQ(expand_line(find_line(0)), 0);
  for (int i = 0; i < EXPAND_BUFFER_SIZE; ++i) ASSERT_EQ(expand_buffer()[i], 0xAA) << i;
}

TEST(ExpandLine, TabIsEightSpacesAndOtherBytesStay) {
  // Markup (E0h, E2h), anchors (00h, FFh) and the pair 4 byte F1h all pass unchanged.
  load({"abc\td", std::string("\tx\t", 3),
        std::string("\xE0"
                    "a\xE2\x00\xFF\xF1",
                    6)});
  EXPECT_EQ(expanded(0), "abc        d");
  EXPECT_EQ(expanded(1), std::string(8, ' ') + "x" + std::string(8, ' '));
  EXPECT_EQ(expanded(2), std::string("\xE0"
                                     "a\xE2\x00\xFF\xF1",
                                     6));
}

TEST(ExpandLine, WidestLinesFillTheBuffer) {
  // 10 TABs and 48 markup characters: 80 cells, 128 bytes of plain text.
  // 80 glyphs and two markup characters: 80 cells, 82 bytes with both where they stood.
  load({std::string(10, '\t') + std::string(48, '\xE0'), "\xE0" + std::string(80, 'g') + "\xE0"});
  const std::string widest = expanded(0);
  EXPECT_EQ(widest, std::string(80, ' ') + std::string(48, '\xE0'));
  EXPECT_EQ(widest.size(), EXPAND_BUFFER_SIZE);
  const std::string marked = expanded(1);
  EXPECT_EQ(marked.size(), 82u);
  EXPECT_EQ(marked, "\xE0" + std::string(80, 'g') + "\xE0");
}

TEST(ExpandLine, BrokenLineIsCutAtTheBuffer) {
  // Outside the format (17 TABs make 136 bytes), but nothing past the buffer may be written.
  load({std::string(17, '\t'), "z"});
  const std::vector<uint8_t> before(emu::machine().image);
  EXPECT_EQ(expand_line(find_line(0)), EXPAND_BUFFER_SIZE);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(expand_buffer()), EXPAND_BUFFER_SIZE),
            std::string(128, ' '));
  EXPECT_EQ(emu::machine().image, before);
}

}  // namespace
