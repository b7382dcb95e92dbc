// SPDX-License-Identifier: MIT
#include "frontends/windows_console/teletype_text.h"

#include <gtest/gtest.h>

namespace {

using windows_console::teletype_text;

// listprint's title: CR LF, 58 characters and 102 blanks (two full rows), then CR LF. DOS moves
// to the next row after the 80th column, so the CR LF after it leaves a row empty.
TEST(TeletypeText, AFullRowEndsAtOnceAndTheCrLfAfterItLeavesAnEmptyRow) {
  const std::string title = "\r\nPreisliste f\x81r WUPPO Programme drucken (eine DIN-A4-Seite)" +
                            std::string(102, ' ') + "\r\n";
  int column = 0;
  const std::wstring text = teletype_text(title, column);
  const std::wstring heading = L"Preisliste f\u00FCr WUPPO Programme drucken (eine DIN-A4-Seite)";
  const std::wstring expected = L"\r\n" + heading + std::wstring(22, L' ') + L"\r\n" +
                                std::wstring(80, L' ') + L"\r\n" + L"\r\n";
  EXPECT_EQ(text, expected);
  EXPECT_EQ(column, 0);
}

TEST(TeletypeText, ControlsActAndTheColumnCarriesOverBetweenPieces) {
  int column = 0;
  EXPECT_EQ(teletype_text("ab\t", column), L"ab      ");
  EXPECT_EQ(column, 8);
  EXPECT_EQ(teletype_text("c\b\x07\x18", column), L"c\b\a\u2191");
  EXPECT_EQ(column, 9);
  EXPECT_EQ(teletype_text(std::string(70, 'x'), column), std::wstring(70, L'x'));
  EXPECT_EQ(teletype_text(std::string("y") + std::string(1, '\0'), column), L"y\r\n ");
  EXPECT_EQ(column, 1);
  EXPECT_EQ(teletype_text("\r", column), L"\r");
  EXPECT_EQ(column, 0);
}

}  // namespace
