// SPDX-License-Identifier: MIT
// The programs that carry a document: the one list of them on the host side, and their names.
#pragma once

#include <stdint.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace image_check {

// Numbered as the runtimes' slots and the DOS code images store them.
enum class Program : uint16_t { pageview = 1, listview = 2, listprint = 3 };

inline constexpr std::array<Program, 3> PROGRAMS = {Program::pageview, Program::listview,
                                                    Program::listprint};

// "pageview", as docbuild --program, the runtimes' files and the messages name it.
std::string_view program_name(Program program);
// The program of that name, or nothing.
std::optional<Program> parse_program(std::string_view name);
// The program a slot or code image stores as value, or nothing.
std::optional<Program> program_of(uint16_t value);
// Its name, or "an unknown program (7)".
std::string stored_program_name(uint16_t value);

}  // namespace image_check
