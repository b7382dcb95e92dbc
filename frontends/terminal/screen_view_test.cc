// SPDX-License-Identifier: MIT
#include "frontends/terminal/screen_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace terminal {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Checks the choice of view over a table of terminal sizes and flags, then the helpers that turn
// screen positions into terminal ones, and last the notice for a terminal that is too small. The
// notice is tested as the raw string of control sequences: its text is searched for key phrases,
// and it is then walked from one cursor position to the next to measure every row.
TEST(ScreenView, TheScreenWholeAndCentredOr24Or23RowsOfIt) {
  const struct {
    TerminalSize size;
    bool cursor_in_last_row, lower_rows;
    std::optional<View> view;
  } cases[] = {
      {{80, 25}, false, false, View{0, 25, 0, 0, true, true}},
      {{80, 25}, true, true, View{0, 25, 0, 0, true, true}},
      {{80, 24}, false, false, View{0, 24, 0, 0, true, true}},  // the page rows
      {{80, 24}, true, false, View{1, 24, 0, 0, true, true}},   // a prompt in row 24
      {{80, 24}, false, true, View{1, 24, 0, 0, true, true}},
      {{100, 30}, false, false, View{0, 25, 2, 10, false, false}},
      {{81, 26}, false, false, View{0, 25, 0, 0, false, false}},
      {{80, 27}, false, false, View{0, 25, 1, 0, true, false}},
      {{120, 24}, true, false, View{1, 24, 0, 20, false, true}},
      // tmux's pane in an 80x24 terminal: the page but its last row, the page's last 23 rows,
      // or the prompt with the 22 page rows above it.
      {{80, 23}, false, false, View{0, 23, 0, 0, true, true}},
      {{80, 23}, false, true, View{1, 23, 0, 0, true, true}},
      {{80, 23}, true, false, View{2, 23, 0, 0, true, true}},
      {{80, 23}, true, true, View{2, 23, 0, 0, true, true}},
      {{90, 23}, false, true, View{1, 23, 0, 5, false, true}},
      {{79, 25}, false, false, std::nullopt},
      {{80, 22}, false, false, std::nullopt},
  };
  for (const auto& c : cases) {
    // Optionals are compared, so a refused size has to match nullopt, and a view has to match in
    // all its fields.
    EXPECT_EQ(view_for(c.size, c.cursor_in_last_row, c.lower_rows), c.view)
        << c.size.columns << "x" << c.size.rows << (c.cursor_in_last_row ? " prompt" : "")
        << (c.lower_rows ? " lower rows" : "");
  }
  // to_bottom_edge is left out and stays true. Row 24 lands on 3 + 24 - 1 = 26, column 79 on 10 +
  // 79 = 89.
  const View prompt{1, 24, 3, 10, false};
  EXPECT_EQ(prompt.terminal_row(24), 26);
  EXPECT_EQ(prompt.terminal_column(79), 89);
  EXPECT_FALSE(prompt.shows_row(0));
  EXPECT_TRUE(prompt.shows_row(24));
  EXPECT_FALSE(prompt.fills_terminal());
  EXPECT_TRUE(view_for({80, 24}, true)->fills_terminal());
  EXPECT_FALSE(view_for({80, 27}, false)->fills_terminal());
  // At 80x27 the spare rows leave the width filled; at 81 columns left is 0 as well, but the last
  // column stays outside the view.
  EXPECT_TRUE(view_for({80, 27}, false)->spans_width());
  EXPECT_FALSE(view_for({81, 25}, false)->spans_width());
}

TEST(SizeNotice, SaysWhatIsNeededAndHowToEndWithinTheTerminal) {
  // At 30 columns the German text takes eight rows and the blank line one, so only the first
  // English row fits in ten: the cut is put to the test too.
  const std::string notice = size_notice(30, 10);
  EXPECT_THAT(notice, HasSubstr("80x23"));
  EXPECT_THAT(notice, HasSubstr("tmux set status off"));
  EXPECT_THAT(notice, HasSubstr("30x10"));
  EXPECT_THAT(notice, HasSubstr("ESC"));
  EXPECT_THAT(notice, HasSubstr("\x1b[?25l"));
  EXPECT_THAT(notice, Not(HasSubstr("\x1b[11;")));  // no row below the tenth
  // Every line fits 30 columns: the text between two positions has at most 30 characters.
  size_t pos = notice.find("\x1b[1;1H");
  // Without a first position the loop below would not run, and the width check would pass on
  // nothing.
  ASSERT_NE(pos, std::string::npos);
  while (pos != std::string::npos) {
    // Only digits and a semicolon stand between the escape and its H, so the first H found ends
    // the position and the text starts after it.
    const size_t start = notice.find('H', pos) + 1;
    const size_t next = notice.find("\x1b[", start);
    const std::string line =
        notice.substr(start, next == std::string::npos ? std::string::npos : next - start);
    size_t characters = 0;
    // UTF-8 continuation bytes (10xxxxxx) are left out, so the two bytes of an ö count as one
    // character.
    for (unsigned char c : line) characters += (c & 0xC0) != 0x80;
    EXPECT_LE(characters, 30u) << line;
    pos = next;
  }
}

}  // namespace
}  // namespace terminal
