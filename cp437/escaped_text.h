// SPDX-License-Identifier: MIT
// Text from outside (a program's name, a variable's value, a file name, what a command said, a
// document's line) made safe to print on a terminal, in one style wherever the programs and
// docbuild print it: a control character (C0, DEL, C1) or one that turns the direction of the
// text after it shows as <U+001B>, a byte that is no UTF-8 character as <FCh>. So no escape
// sequence of the user's can retitle, recolour or move the terminal. Escaping twice changes
// nothing more.
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>

namespace cp437 {

// c may be printed as it is, as far as the terminal's control goes: not a control character
// and not one that turns the direction of text.
bool harmless(char32_t c);

// The escapes themselves: "<U+001B>", "<FCh>".
std::string escaped_character(char32_t c);
std::string escaped_byte(uint8_t byte);

// text (UTF-8, or bytes that are not) with every character that is not harmless, and every
// byte that is no character, escaped. keep_newlines leaves LF as it is, for text of several
// lines.
std::string escaped_text(std::string_view text, bool keep_newlines = false);

}  // namespace cp437
