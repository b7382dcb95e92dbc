// SPDX-License-Identifier: MIT
#include "frontends/console/dos_line_wrap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks lay_out() by the text it returns and the column it leaves behind: first a table of single
// writes, then one row split over two writes.
struct WrapCase {
  const char* what;
  std::string in, out;
  // The column after the write; it shows a miscount that the text alone would hide, as after the
  // BS cases.
  int column;
};

TEST(DosLineWrap, WrapsTheMomentARowIsFull) {
  const std::string row(80, 'x');
  const WrapCase cases[] = {
      {"a short line", "ab\r\n", "ab\r\n", 0},
      {"a full row then CR LF leaves an empty row", row + "\r\n", row + "\r\n\r\n", 0},
      {"two rows at once", row + row + "z", row + "\r\n" + row + "\r\nz", 1},
      {"a CR in between starts the count again", std::string(79, 'x') + "\ryz",
       std::string(79, 'x') + "\ryz", 2},
      {"a BS goes back a column, not before the first", "\b\bab\b", "ab\b", 1},
      {"a TAB is the blanks up to the next stop", "abc\td", "abc     d", 9},
      {"a TAB that fills the row wraps", std::string(75, 'x') + "\t",
       std::string(80, ' ').replace(0, 75, std::string(75, 'x')) + "\r\n", 0},
      {"LF and the bell do not move the column", std::string(78, 'x') + "\n\ayz",
       std::string(78, 'x') + "\n\ayz\r\n", 0},
  };
  for (const WrapCase& c : cases) {
    // A new object for each case, since the column of the case before would carry over.
    console::DosLineWrap wrap;
    EXPECT_EQ(wrap.lay_out(c.in), c.out) << c.what;
    EXPECT_EQ(wrap.column(), c.column) << c.what;
  }
}

TEST(DosLineWrap, FollowsTheColumnFromOneWriteToTheNext) {
  console::DosLineWrap wrap;
  EXPECT_EQ(wrap.lay_out(std::string(50, 'a')), std::string(50, 'a'));
  // 50 and 30 characters make 80, so the second write gets the added CR LF before its own. A count
  // begun anew with each write would give only one.
  EXPECT_EQ(wrap.lay_out(std::string(30, 'b') + "\r\n"), std::string(30, 'b') + "\r\n\r\n");
}

}  // namespace
