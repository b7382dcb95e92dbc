// SPDX-License-Identifier: MIT
// The page arithmetic of the page jump: digits to a page number, a page number to its first line.
#include "viewer/page_jump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/emu/machine.h"
#include "tests/support/fixture_image.h"
#include "viewer/viewer_state.h"

namespace {

// A document of line_count one-byte lines, with the page from page_top on screen.
void open_lines(int line_count, uint16_t page_top) {
  emu::machine().reset();
  emu::machine().load_image(fixture::image(std::vector<std::string>(line_count, "x")));
  viewer = VIEWER_START;
  viewer.page_top = page_top;
  viewer.next_line = static_cast<uint16_t>(page_top + PAGE_LINES);
}

struct PageCase {
  int line_count;
  uint16_t page;
  uint16_t line;  // with page 48 (line 48) on screen
};

class PageStartLine : public testing::TestWithParam<PageCase> {};

TEST_P(PageStartLine, WrapsThePageNumberAndKeepsThePageWhenOutOfRange) {
  const PageCase& c = GetParam();
  open_lines(c.line_count, 48);
  EXPECT_EQ(page_start_line(c.page), c.line);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageStartLine,
                         testing::Values(PageCase{528, 1, 0}, PageCase{528, 7, 144},
                                         PageCase{528, 22, 504},
                                         PageCase{528, 23, 48},  // line 528 = line_count
                                         PageCase{528, 0, 48},   // page 256: line 6120
                                         PageCase{6144, 0, 6120}, PageCase{6144, 256, 6120},
                                         PageCase{528, 257, 0},   // page 1 again
                                         PageCase{528, 280, 48},  // line 552
                                         PageCase{6144, 280, 552},
                                         PageCase{6144, 999, 5520}));  // (998 mod 256) x 24

struct FieldCase {
  std::string digits;
  uint16_t line;  // with next_line 72 (page 48 drawn) in a 6144-line document
};

class ParsePageField : public testing::TestWithParam<FieldCase> {};

TEST_P(ParsePageField, ReadsTheDigitsFromTheLast) {
  const FieldCase& c = GetParam();
  open_lines(6144, 48);
  page_field = PAGE_FIELD_START;
  page_field.length = static_cast<uint8_t>(c.digits.size());
  for (size_t i = 0; i < c.digits.size(); ++i)
    page_field.chars[i] = static_cast<uint8_t>(c.digits[i]);
  EXPECT_EQ(parse_page_field(), c.line);
}

INSTANTIATE_TEST_SUITE_P(Digits, ParsePageField,
                         testing::Values(FieldCase{"", 48},  // Enter at once: one page back
                                         FieldCase{"7", 144}, FieldCase{"15", 336},
                                         FieldCase{"015", 336}, FieldCase{"123", 2928},
                                         FieldCase{"000", 6120}, FieldCase{"257", 0},
                                         FieldCase{"999", 5520}));

TEST(OnePageBack, NeverBelowZero) {
  EXPECT_EQ(one_page_back(48), 24);
  EXPECT_EQ(one_page_back(24), 0);
  EXPECT_EQ(one_page_back(23), 0);
  EXPECT_EQ(one_page_back(0), 0);
  EXPECT_EQ(one_page_back(6144), 6120);
}

}  // namespace
