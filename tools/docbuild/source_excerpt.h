// SPDX-License-Identifier: MIT
// The source line shown under a message about a place in the document, made safe to print on
// any terminal, with a caret under the column:
//
//      12 | Preis: 10 € pro Stück
//         |           ^
//
// A TAB shows as 8 blanks (as the programs show it); a control character, a character that takes
// no cell or turns the direction of text, shows as <U+001B>; a byte that is no character as <FCh>;
// a long line is cut to the part around the column, with "..." where it goes on.
#pragma once

#include <string>
#include <string_view>

#include "tools/docbuild/build_options.h"

namespace docbuild {

// Columns of the source line shown at most.
constexpr int EXCERPT_WIDTH = 70;

// The two lines (each ended by a newline) for column (1-based, one past the end allowed) of line
// number line_number, whose bytes in encoding are text.
std::string source_excerpt(std::string_view text, int line_number, int column, Encoding encoding);

// c as it may be printed inside a message: itself where it is a visible character, else nothing.
bool printable(char32_t c);

}  // namespace docbuild
