// SPDX-License-Identifier: MIT
#include "cp437/escaped_text.h"

#include <gtest/gtest.h>

namespace {

TEST(EscapedText, WhatCouldControlTheTerminalIsShownAndTheRestIsKept) {
  struct Case {
    std::string text, shown;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"INFOTXT.TXT", "INFOTXT.TXT"},
           {"Bücher – 5 €", "Bücher – 5 €"},
           {"\x1b]0;owned\a", "<U+001B>]0;owned<U+0007>"},  // OSC: retitles the terminal
           {"a\x1b[2J\x1b[H", "a<U+001B>[2J<U+001B>[H"},    // CSI: clears it
           {"\xc2\x9b"
            "31m",
            "<U+009B>31m"},  // C1 CSI in UTF-8
           {"\x9b"
            "31m",
            "<9Bh>31m"},  // C1 CSI as a lone byte
           {"tab\there\r\n", "tab<U+0009>here<U+000D><U+000A>"},
           {"\x7f", "<U+007F>"},
           {"abc\xe2\x80\xae"
            "cba",
            "abc<U+202E>cba"},                   // turns the text after it
           {"\xc0\xaf", "<C0h><AFh>"},           // overlong '/'
           {"\xed\xa0\x80", "<EDh><A0h><80h>"},  // a surrogate
           {"cut \xe2\x82", "cut <E2h><82h>"},   // a character cut short
           {std::string("nul\0byte", 8), "nul<U+0000>byte"},
       }) {
    const std::string shown = cp437::escaped_text(c.text);
    EXPECT_EQ(shown, c.shown) << c.text;
    EXPECT_EQ(cp437::escaped_text(shown), shown) << "escaped twice";
  }
}

TEST(EscapedText, LinesStayLinesWhenAsked) {
  EXPECT_EQ(cp437::escaped_text("one\x1b\ntwo\n", true), "one<U+001B>\ntwo\n");
}

}  // namespace
