// SPDX-License-Identifier: MIT
// The help box's bytes as a box: 14 lines of 39 cells and CR LF, framed by single lines, the
// title row ruled off from the keys below. Which keys it names is tests/key_table's concern.
#include <gtest/gtest.h>

#include <string>

#include "viewer/help_text.h"

namespace {

constexpr size_t LINES = 14, WIDTH = 39;
constexpr char TOP_LEFT = '\xDA', TOP_RIGHT = '\xBF', BOTTOM_LEFT = '\xC0', BOTTOM_RIGHT = '\xD9',
               BAR = '\xB3', TEE_LEFT = '\xC3', TEE_RIGHT = '\xB4', RULE = '\xC4';

TEST(HelpBox, IsAFramedBoxOfFourteenLinesWithCrLfAfterEach) {
  ASSERT_EQ(HELP_BOX_SIZE, static_cast<int>(LINES * (WIDTH + 2)));
  const std::string box(reinterpret_cast<const char*>(help_box), HELP_BOX_SIZE);
  for (size_t n = 0; n < LINES; ++n) {
    SCOPED_TRACE("line " + std::to_string(n));
    const std::string line = box.substr(n * (WIDTH + 2), WIDTH + 2);
    EXPECT_EQ(line.substr(WIDTH), "\r\n");
    const std::string inner = line.substr(1, WIDTH - 2);
    if (n == 0 || n == 2 || n == LINES - 1) {
      // The rules: the top one broken only by its title, which the ESC key closes.
      const char left = n == 0 ? TOP_LEFT : n == 2 ? TEE_LEFT : BOTTOM_LEFT;
      const char right = n == 0 ? TOP_RIGHT : n == 2 ? TEE_RIGHT : BOTTOM_RIGHT;
      EXPECT_EQ(line[0], left);
      EXPECT_EQ(line[WIDTH - 1], right);
      const std::string title = n == 0 ? " ESC: Return " : "";
      const size_t at = title.empty() ? inner.size() : inner.find(title);
      ASSERT_NE(at, std::string::npos);
      EXPECT_EQ(inner.substr(0, at).find_first_not_of(RULE), std::string::npos);
      EXPECT_EQ(inner.substr(at + title.size()).find_first_not_of(RULE), std::string::npos);
    } else {
      EXPECT_EQ(line[0], BAR);
      EXPECT_EQ(line[WIDTH - 1], BAR);
      for (const char ch : inner) EXPECT_TRUE(ch >= 0x18 && ch < 0x7F) << int{ch};
    }
  }
}

}  // namespace
