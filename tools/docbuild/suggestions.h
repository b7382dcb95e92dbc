// SPDX-License-Identifier: MIT
// What to write instead of a character that code page 437 does not have: the usual German
// typography (€ „ “ – …) gets the plain form an author would choose, an emoji is told to have no
// glyph, and anything else the nearest form that the C library's iconv transliterates it to.
#pragma once

#include <optional>
#include <string>

namespace docbuild {

// A note for c, which has no code page 437 byte, or nothing when none helps.
std::optional<std::string> suggestion_for(char32_t c);

// What --replace puts in place of c, which has no code page 437 byte: the code page 437 bytes of
// the plain form the note names (EUR for €), "?" where there is none (an emoji), nothing for
// the joiners and selectors inside an emoji.
std::string replacement_for(char32_t c);

}  // namespace docbuild
