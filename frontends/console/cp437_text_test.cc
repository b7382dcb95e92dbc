// SPDX-License-Identifier: MIT
#include "frontends/console/cp437_text.h"

#include <gtest/gtest.h>

namespace {

// Whole UTF-8 strings are compared, so a lost control byte fails as surely as a wrong glyph.
TEST(Cp437Text, ConsoleOutputBecomesUtf8WithTheTeletypeControlsKept) {
  EXPECT_EQ(console::console_text_utf8("f\x81r\r\n"), "f\xc3\xbcr\r\n");
  EXPECT_EQ(console::console_text_utf8("\xC9\xCD\xBB\xB0\xDB"),
            "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\xe2\x96\x91\xe2\x96\x88");  // ╔═╗░█
  // The length 6 keeps the 00h in the string; taken as a plain literal it would end there.
  EXPECT_EQ(console::console_text_utf8(std::string("\x18\x19\x00\x07\x08\t", 6)),
            "\xe2\x86\x91\xe2\x86\x93 \x07\x08\t");
  EXPECT_EQ(console::console_text_utf8("\x7f\xff"), "\xe2\x8c\x82\xc2\xa0");  // ⌂, no-break space
}

}  // namespace
