// SPDX-License-Identifier: MIT
#include "tests/viewer_search/search_fixture.h"

#include <gtest/gtest.h>

#include "tests/support/screen_rows.h"

namespace search_test {

namespace {
// Exactly 79 characters, with the arrows in columns 75 and 76; expect_status_row reads 79 bytes
// from it, so the two blanks at the end must stay.
constexpr char STATUS_TEXT[] =
    " ESC:Ende   F1:Hilfe  S:Suche  W:Wiederhole Suche  #:Seite  Pos1  End  Bild\x18\x19  ";
}

std::vector<std::string> lines_with(int n, const std::vector<std::pair<int, std::string>>& edits) {
  std::vector<std::string> lines = fixture::numbered_lines(n);
  // at() throws on an index outside 0 to n - 1; of two edits to one line the later wins.
  for (const auto& [index, text] : edits) lines.at(index) = text;
  return lines;
}

void expect_status_row(uint8_t status_attr) {
  const emu::Machine& m = emu::machine();
  EXPECT_EQ(emu::row_chars(24, 0, 79), std::string(STATUS_TEXT, 79));
  EXPECT_EQ(emu::row_attributes(m, 24).substr(0, 79),
            std::string(79, static_cast<char>(status_attr)));
  EXPECT_FALSE(m.cursor_visible());
  EXPECT_EQ(m.cursor_row, 24);
  // At the first wait the cursor is in column 78 instead, so this check fits only after a key.
  EXPECT_EQ(m.cursor_column, 34);
}

std::vector<std::string> cells_in(uint8_t attr) {
  std::vector<std::string> out;
  // Row 24 is left out because its own 4Eh would mix with the search highlight.
  for (int row = 0; row < 24; ++row)
    for (int c = 0; c < 80; ++c)
      if (emu::machine().cell(row, c).attr == attr)
        out.push_back(std::to_string(row) + ":" + std::to_string(c));
  return out;
}

std::vector<std::string> cell_run(int row, int first, int count) {
  std::vector<std::string> out;
  // Same format and order as cells_in, so the two compare directly: (14, 35, 7) gives 14:35 to
  // 14:41.
  for (int c = first; c < first + count; ++c)
    out.push_back(std::to_string(row) + ":" + std::to_string(c));
  return out;
}

}  // namespace search_test
