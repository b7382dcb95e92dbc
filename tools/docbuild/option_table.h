// SPDX-License-Identifier: MIT
// docbuild's options, one row each: its name, the value it takes, what --help says of it, and
// the handler that puts the value into the options. parse_command_line and help_text are both
// driven by this table, so a new option is one row and its handler:
//
//   {"--arch", 0, "ARCH", "the machine of a terminal program: x86_64 or aarch64", apply_arch},
//
// A new value of --target is a target (target.h), which --help lists by itself.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/docbuild/build_options.h"

namespace docbuild {

// What the handlers work on while a command line is read.
struct ParseState {
  explicit ParseState(CommandLine& r) : result(r) {}

  CommandLine& result;
  std::array<bool, 4> markup_seen{};       // --markup pairs given
  std::optional<std::string> export_name;  // --export-name, when given
  bool program_given = false;
};

struct OptionRow {
  std::string_view name;   // "--program"
  char short_name;         // 'o' for -o; 0 for none
  std::string_view value;  // what it takes, as --help names it ("NAME"); empty: a flag
  std::string_view help;   // the lines --help gives it, '\n' between them
  // Takes the option's value (empty for a flag). Throws UsageError for one it cannot take.
  void (*apply)(ParseState& state, std::string_view value);
  bool repeatable = false;  // may be given more than once
  bool alone = false;       // is the whole command line (--help, --version)
  // Whether an argument after the value is one more value of the same option (--markup 1=20,E0
  // 2=50,E2); nullptr: never.
  bool (*takes_more)(std::string_view next) = nullptr;
  // Lines --help adds after help, made from another table (the targets); nullptr: none.
  std::string (*more_help)() = nullptr;
  // The value may be left out (--wrap, --wrap=60): it is given only as --name=value, and apply
  // gets an empty one without it.
  bool optional_value = false;
};

// Every option, in the order --help lists them.
std::span<const OptionRow> option_rows();

// The row of name as given on the command line ("--program", "-o", or a long name cut short
// that begins only one: "--prog"), or nothing. Throws UsageError for a cut that begins several.
const OptionRow* find_option(std::string_view name);

// "--output" for a row, "-o, --output" where it has a short name too.
std::string option_label(const OptionRow& row);

// The label with the value the option takes, as --help shows it: "-o, --output OUT",
// "--wrap[=N]".
std::string option_usage(const OptionRow& row);

}  // namespace docbuild
