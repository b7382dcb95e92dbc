// SPDX-License-Identifier: MIT
// Lines of docbuild --help made from a table (the targets, the machines): wrapped at word
// boundaries to fit 80 columns, in the columns of the option list.
#pragma once

#include <string>
#include <string_view>

namespace docbuild {

// The column an option's help starts in.
inline constexpr size_t HELP_COLUMN = 24;

// "                          name    summary", the summary wrapped under itself.
std::string listed_help_line(std::string_view name, std::string_view summary);

// text as lines of an option's help, wrapped to start in HELP_COLUMN.
std::string wrapped_help(std::string_view text);

}  // namespace docbuild
