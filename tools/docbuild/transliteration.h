// SPDX-License-Identifier: MIT
// Text in the nearest form another character set has, as the C library's iconv transliterates it
// (its full table, that of the UTF-8 locale, whatever locale docbuild runs in).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace docbuild {

// utf8 in the character set to_code ("ASCII", "IBM437"): each character as itself or its
// nearest form there, '?' where it has none; nothing when iconv has no such conversion. Bytes
// that are no UTF-8 are left out.
std::optional<std::string> transliterate(std::string_view utf8, const char* to_code);

}  // namespace docbuild
