// SPDX-License-Identifier: MIT
#include "tools/docbuild/option_table.h"

#include <algorithm>
#include <cctype>

#include "cp437/cp437.h"
#include "image_check/export_name.h"
#include "listprint/title_block.h"
#include "tools/docbuild/default_export_name.h"
#include "tools/docbuild/diagnostic.h"
#include "tools/docbuild/help_lines.h"
#include "tools/docbuild/runtime_lookup.h"
#include "tools/docbuild/target.h"

namespace docbuild {
namespace {

// A byte given as 1 or 2 hex digits, optionally written 0x1F or 1Fh.
uint8_t parse_hex_byte(std::string_view option, std::string_view what, std::string_view text) {
  // Only digits is trimmed; text stays whole so that a message quotes what the user typed.
  std::string_view digits = text;
  // Only one of the two notations is removed. "0x1Fh" loses its prefix, keeps the h and is then
  // refused as no hex digit; a bare "0x" is too short to be trimmed and fails on its x.
  if (digits.size() > 2 && (digits.substr(0, 2) == "0x" || digits.substr(0, 2) == "0X")) {
    digits.remove_prefix(2);
  } else if (digits.size() > 1 && (digits.back() == 'h' || digits.back() == 'H')) {
    digits.remove_suffix(1);
  }
  // Empty text needs its own test because all_of is true for an empty range. The cast is needed
  // because isxdigit is undefined for negative char values, which bytes from 80h up can be.
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c));
      })) {
    throw UsageError(std::string(option) + ": " + std::string(what) + " '" + std::string(text) +
                     "' is not a hexadecimal byte (00 to FF)");
  }
  // Leading zeros do not count towards the range: "001F" has the two significant digits 1F and
  // passes, "1FF" has three and fails. For "000" the search finds nothing, and min turns npos into
  // the length, which gives an empty rest instead of an exception from substr.
  const std::string_view significant =
      digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
  if (significant.size() > 2) {
    throw UsageError(std::string(option) + ": " + std::string(what) + " '" + std::string(text) +
                     "' is out of range (00 to FF)");
  }
  // At most two significant digits remain, so the value is at most 255 and the cast keeps all of
  // it, however many zeros stand in front.
  return static_cast<uint8_t>(std::stoul(std::string(digits), nullptr, 16));
}

void apply_program(ParseState& s, std::string_view v) {
  const auto p = parse_program(v);
  if (!p) {
    throw UsageError("--program: '" + std::string(v) +
                     "' is not a program (pageview, listview or listprint)");
  }
  s.result.options.program = *p;
  // The option is required, so that it was given is recorded beside its value.
  s.program_given = true;
}

void apply_target(ParseState& s, std::string_view v) {
  // The lookup serves only as a check here; what is stored is the name, not the target found.
  if (!find_target(v))
    throw UsageError("--target: '" + std::string(v) + "' is not a target (" + target_names() + ")");
  s.result.options.target = std::string(v);
}

void apply_runtime(ParseState& s, std::string_view v) {
  if (v.empty()) throw UsageError("--runtime: empty file name");
  s.result.options.runtime = std::string(v);
}

void apply_arch(ParseState& s, std::string_view v) {
  // As with --target, an unknown name is refused while the option can still be named in the
  // message, and the name itself is stored.
  if (find_arch(v) == nullptr)
    throw UsageError("--arch: '" + std::string(v) + "' is not a machine (" + arch_names() + ")");
  s.result.options.arch = std::string(v);
}

void apply_export_name(ParseState& s, std::string_view v) {
  // The text of problem continues the sentence after the quoted name. The form of the name is
  // checked first, so the device test below sees only names that passed it.
  if (const auto problem = image_check::export_name_problem(v))
    throw UsageError("--export-name: '" + std::string(v) + "' " + *problem);
  if (dos_device_name(v)) {
    throw UsageError("--export-name: '" + std::string(v) +
                     "' is a DOS device name: DOS would write to the device, not to a file");
  }
  // Kept in the parse state and not in result.options, unlike the values of most other options.
  s.export_name = std::string(v);
}

// Every name --encoding takes; the first of each encoding is the one messages use.
struct EncodingName {
  std::string_view name;
  Encoding encoding;
};
// Names are compared exactly, so upper and lower case count: "UTF-8" and "utf-8" are both listed,
// "Utf-8" is refused. A new spelling goes after the first row of its encoding, or the name shown
// in messages changes.
constexpr EncodingName ENCODING_NAMES[] = {
    {"utf-8", Encoding::utf8},         {"UTF-8", Encoding::utf8},
    {"utf8", Encoding::utf8},          {"latin-1", Encoding::latin1},
    {"latin1", Encoding::latin1},      {"iso-8859-1", Encoding::latin1},
    {"ISO-8859-1", Encoding::latin1},  {"windows-1252", Encoding::windows1252},
    {"cp1252", Encoding::windows1252}, {"CP1252", Encoding::windows1252},
    {"cp437", Encoding::cp437},        {"CP437", Encoding::cp437},
};

void apply_encoding(ParseState& s, std::string_view v) {
  for (const EncodingName& e : ENCODING_NAMES) {
    if (e.name == v) {
      s.result.options.encoding = e.encoding;
      return;
    }
  }
  throw UsageError("--encoding: '" + std::string(v) +
                   "' is not an encoding (utf-8, latin-1, windows-1252 or cp437)");
}

void apply_tabs(ParseState& s, std::string_view v) {
  if (v == "expand") {
    s.result.options.tabs = Tabs::expand;
  } else if (v == "keep") {
    s.result.options.tabs = Tabs::keep;
  } else {
    throw UsageError("--tabs: '" + std::string(v) + "' is not a way with TABs (expand or keep)");
  }
}

// A whole number of at most 5 digits from low to high, or nothing.
std::optional<unsigned> number_in(std::string_view v, unsigned low, unsigned high) {
  // The limit of 5 digits keeps stoul from throwing on a huge number, and it counts leading zeros:
  // "00080" is 80, "000080" is refused. Testing each character also refuses the sign and leading
  // blanks that stoul would accept.
  if (v.empty() || v.size() > 5 ||
      !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const unsigned long n = std::stoul(std::string(v));
  // Both ends belong to the range.
  if (n < low || n > high) return std::nullopt;
  return static_cast<unsigned>(n);
}

void apply_wrap(ParseState& s, std::string_view v) {
  // An empty value is no error here, since the row of --wrap marks its value as optional; it
  // selects the widest line allowed.
  if (v.empty()) {
    s.result.options.wrap = MAX_WRAP;
    return;
  }
  const auto n = number_in(v, MIN_WRAP, MAX_WRAP);
  if (!n) {
    throw UsageError("--wrap: '" + std::string(v) + "' is not a line width (" +
                     std::to_string(MIN_WRAP) + " to " + std::to_string(MAX_WRAP) + ")");
  }
  s.result.options.wrap = *n;
}

void apply_max_errors(ParseState& s, std::string_view v) {
  // The range starts at 0 because 0 is a request of its own, to show all errors, and not a missing
  // value.
  const auto n = number_in(v, 0, 65535);
  if (!n) {
    throw UsageError("--max-errors: '" + std::string(v) +
                     "' is not a count of errors (0 for all, up to 65535)");
  }
  s.result.options.max_errors = *n;
}

void apply_expect_lines(ParseState& s, std::string_view v) {
  const bool digits = !v.empty() && v.size() <= 5 &&
                      std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
  // Text that is not a number becomes 0, which the range test refuses anyway, so one message
  // covers "abc", "0" and "70000". The length limit above keeps stoul within its range.
  const unsigned long n = digits ? std::stoul(std::string(v)) : 0;
  if (n < 1 || n > 65535) {
    throw UsageError("--expect-lines: '" + std::string(v) + "' is not a line count (1 to 65535)");
  }
  s.result.options.expect_lines = static_cast<unsigned>(n);
}

void apply_text_attr(ParseState& s, std::string_view v) {
  // Any byte from 00 to FF is taken; there is no further check of the colours it gives.
  s.result.options.text_attr = parse_hex_byte("--text-attr", "attribute", v);
}

void apply_status_attr(ParseState& s, std::string_view v) {
  s.result.options.status_attr = parse_hex_byte("--status-attr", "attribute", v);
}

// K=AA,CC: pair K (1 to 4) gets attribute AA and character CC.
void apply_markup(ParseState& s, std::string_view text) {
  const size_t eq = text.find('=');
  // The comma is looked for behind the equals sign. Without an equals sign the search starts at 0,
  // only to have a valid position, as the test below then fails in any case.
  const size_t comma = text.find(',', eq == std::string_view::npos ? 0 : eq);
  // The equals sign must be the second character, which leaves exactly one character for the pair
  // number. In "2=50,E2" it is at 1 and the comma at 4, so the attribute is the two characters
  // from 2 on and the character is the rest from 5 on.
  if (eq != 1 || comma == std::string_view::npos) {
    throw UsageError("--markup: '" + std::string(text) +
                     "' is not of the form K=AA,CC (pair 1 to 4, attribute, character)");
  }
  const char k = text[0];
  if (k < '1' || k > '4') {
    throw UsageError("--markup: pair '" + std::string(1, k) + "' is out of range (1 to 4)");
  }
  const int index = k - '1';
  // Index is 0 to 3 here, thanks to the range check above. The flags live in the parse state, so a
  // pair repeated in a later argument is caught as well.
  if (s.markup_seen[index])
    throw UsageError("--markup: pair " + std::string(1, k) + " given twice");
  s.markup_seen[index] = true;
  const uint8_t attribute =
      parse_hex_byte("--markup", "attribute", text.substr(eq + 1, comma - eq - 1));
  // Takes everything behind the first comma, so a second comma ends up in this text and is refused
  // as no hex digit.
  const uint8_t character = parse_hex_byte("--markup", "character", text.substr(comma + 1));
  // Pairs 1 to 3 switch colours inside a line; a TAB there could not be both blanks and markup.
  if (index < 3 && character == TAB) {
    throw UsageError("--markup: pair " + std::string(1, k) +
                     " cannot use 09h as its character: 09h is TAB in a line");
  }
  // Stored only when both bytes are valid; pairs that are not named keep the values they had.
  s.result.options.markup_pairs[index] = {attribute, character};
}

// Judges only the shape of an argument, so that further pairs can follow a single --markup.
// "1=zz,E0" passes here and is left for apply_markup to refuse with a message, while "5=20,E0" or
// a name like "notes.txt" does not pass.
bool looks_like_markup(std::string_view arg) {
  return arg.size() >= 4 && arg[0] >= '1' && arg[0] <= '4' && arg[1] == '=' &&
         arg.find(',') != std::string_view::npos;
}

// Options without a value have the same signature as the others, so that one table can hold all
// handlers; the second argument is ignored.
void apply_check(ParseState& s, std::string_view) { s.result.options.check_only = true; }

void apply_column_unit(ParseState& s, std::string_view v) {
  if (v == "display") {
    s.result.options.column_unit = ColumnUnit::display;
  } else if (v == "byte") {
    s.result.options.column_unit = ColumnUnit::byte;
  } else {
    throw UsageError("--diagnostics-column-unit: '" + std::string(v) +
                     "' is not a unit (display or byte)");
  }
}

// The title in code page 437 bytes: every character must have one, and it must fit the block.
void apply_title(ParseState& s, std::string_view v) {
  std::string bytes;
  // The step is at the end of the body, because a character takes as many bytes as decode_utf8
  // reports.
  for (size_t pos = 0; pos < v.size();) {
    const cp437::Utf8Char ch = cp437::decode_utf8(v, pos);
    // Bytes that do not decode give no code point, and control characters below 20h and 7Fh are
    // ruled out before the lookup, so all of these end in the same message as a character the code
    // page lacks.
    const auto b = ch.code_point && *ch.code_point >= 0x20 && *ch.code_point != 0x7F
                       ? cp437::byte_of(*ch.code_point)
                       : std::nullopt;
    // FFh is refused even when the code page has it for the character, so it cannot get into the
    // title.
    if (!b || *b == 0xFF) {
      throw UsageError("--title: '" + std::string(v.substr(pos, ch.length)) +
                       "' is not a character of code page 437");
    }
    bytes += static_cast<char>(*b);
    pos += ch.length;
  }
  if (bytes.size() > TITLE_ROOM) {
    throw UsageError("--title: " + std::to_string(bytes.size()) +
                     " characters; the title block holds at most " + std::to_string(TITLE_ROOM));
  }
  s.result.options.title = bytes;
}

void apply_replace(ParseState& s, std::string_view) { s.result.options.replace = true; }

void apply_werror(ParseState& s, std::string_view) { s.result.options.werror = true; }

void apply_output(ParseState& s, std::string_view v) {
  // Only an empty name is refused here; "-" for standard output is stored like any other name.
  if (v.empty()) throw UsageError("-o: empty file name");
  s.result.options.output = std::string(v);
}

// Prints nothing itself; it only sets the action that is to be carried out in place of a build.
void apply_help(ParseState& s, std::string_view) { s.result.action = CommandLine::Action::help; }

void apply_version(ParseState& s, std::string_view) {
  s.result.action = CommandLine::Action::version;
}

// Made from the list of targets when the help is asked for, so a new target shows up there without
// a change to the option table.
std::string target_lines() {
  std::string text;
  for (const Target* t : all_targets()) text += listed_help_line(t->name, t->summary);
  return text;
}

std::string runtime_lines() { return wrapped_help(runtime_homes()); }

// Each row starts with the long name, the one-letter form or 0, the name of the value (empty when
// there is none), the help text and the handler. Rows that stop there take the defaults for the
// remaining members, which are positional: a flag set for one option must stand in its exact
// place. Ranges and defaults named in the help are plain text and have to be changed together with
// the handlers. The order of the rows is also the order in which find_option lists candidates.
const OptionRow OPTIONS[] = {
    {"--program", 0, "NAME",
     "pageview (full viewer), listview (compact viewer) or\n"
     "listprint (print-only program); required",
     apply_program},
    {"--target", 0, "NAME", "what to write (default native):", apply_target, false, false, nullptr,
     target_lines},
    {"--runtime", 0, "FILE",
     "the prebuilt program to copy; default: in\n"
     "<docbuild's directory>/../lib/lesomatik/, the runtime",
     apply_runtime, false, false, nullptr, runtime_lines},
    {"--arch", 0, "ARCH",
     "the machine a terminal program runs on (default: the\n"
     "one docbuild runs on):",
     apply_arch, false, false, nullptr, arch_help_lines},
    {"--export-name", 0, "NAME",
     "DOS file name (8.3) of the text export; default: the\n"
     "document's own name as 8.3 (meindokument.txt gives\n"
     "MEINDOKU.TXT); for standard input INFOTXT.TXT\n"
     "(pageview), PREISE.TXT (listview), PREISDR.TXT\n"
     "(listprint)",
     apply_export_name},
    {"--encoding", 0, "ENC",
     "utf-8 (default): each character becomes its code page\n"
     "437 byte; glyphs of 01h-1Fh and 7Fh (such as \u263a \u2191 \u2193 \u2302)\n"
     "give those bytes, \u03b1 gives the markup byte E0h;\n"
     "latin-1, windows-1252: a file saved in that 8-bit\n"
     "encoding, each character to its code page 437 byte;\n"
     "cp437: the bytes are taken as they are (any byte, the\n"
     "anchors 00h and FFh included)",
     apply_encoding},
    {"--tabs", 0, "HOW",
     "expand (default): a TAB becomes blanks up to the next\n"
     "tab stop of 8, as an editor shows it; keep: a TAB is\n"
     "stored as it is and shows as 8 blanks wherever it\n"
     "stands (--encoding cp437 always keeps it)",
     apply_tabs},
    {"--wrap", 0, "N",
     "break lines wider than N cells (default and at most 80)\n"
     "at word boundaries, each continuation indented as its\n"
     "line; a word longer than a line is cut",
     apply_wrap, false, false, nullptr, nullptr, true},
    {"--replace", 0, "",
     "write the plain form of each character that code page\n"
     "437 lacks (EUR for \u20ac, - for \u2013, \" for \u201e), told in one\n"
     "warning",
     apply_replace},
    {"--werror", 0, "", "a warning fails the build as an error does", apply_werror},
    {"--diagnostics-column-unit", 0, "UNIT",
     "what the column of a message counts: display (default:\n"
     "cells, a TAB to the next stop of 8, as gcc) or byte",
     apply_column_unit},
    {"--title", 0, "TEXT",
     "listprint's title line (at most 160 characters of code\n"
     "page 437); default: the delivered program's",
     apply_title},
    {"--max-errors", 0, "N", "show at most N errors (default 50; 0: all of them)",
     apply_max_errors},
    {"--expect-lines", 0, "N", "fail unless the document has exactly N lines", apply_expect_lines},
    {"--text-attr", 0, "HH", "attribute of the page body (default 1F)", apply_text_attr},
    {"--status-attr", 0, "HH", "attribute of the status row (default 4E)", apply_status_attr},
    {"--markup", 0, "K=AA,CC ...",
     "markup pair K (1-4) gets attribute AA and character CC;\n"
     "pairs 1-3 colour the text, pair 4 is only kept in the\n"
     "header (no program reads it, F1h is a plain character);\n"
     "one or more; default 1=20,E0 2=50,E2 3=07,E2 4=14,F1",
     apply_markup, true, false, looks_like_markup},
    {"--check", 0, "",
     "check the document only and write nothing: the same\n"
     "messages and exit status as a build (-o may be left out)",
     apply_check},
    {"--output", 'o', "OUT",
     "the file to write (- for standard output); it appears\n"
     "only if the build succeeds, a device or FIFO is written",
     apply_output},
    {"--help", 'h', "", "this text (given alone)", apply_help, false, true},
    {"--version", 0, "", "docbuild's version and licence (given alone)", apply_version, false,
     true},
};

}  // namespace

// The table has static storage, so the span, and the row pointers find_option returns, stay valid
// for the whole run.
std::span<const OptionRow> option_rows() { return OPTIONS; }

// Looks for an exact name in the whole table first and only then for a shortened one. An unknown
// name gives a null pointer, an ambiguous one throws.
const OptionRow* find_option(std::string_view name) {
  for (const OptionRow& row : OPTIONS) {
    // Returning at once means that a full name is never ambiguous, even if another option's name
    // were to begin with it.
    if (row.name == name) return &row;
    // Matches the dash and the letter alone; "-oFILE" with its value attached is not recognised
    // here.
    if (row.short_name != 0 && name.size() == 2 && name[0] == '-' && name[1] == row.short_name)
      return &row;
  }
  // As getopt_long takes them: a long name may be cut short while it names one option only.
  if (name.size() <= 2 || name.substr(0, 2) != "--") return nullptr;
  // A bare "--" was turned away above, as it would be the beginning of every name. "--tar" leaves
  // only --target, while "--ex" fits both --export-name and --expect-lines.
  const OptionRow* found = nullptr;
  std::string candidates;
  int matches = 0;
  for (const OptionRow& row : OPTIONS) {
    if (row.name.substr(0, name.size()) != name) continue;
    // The counter goes up inside the condition, so the first candidate gets no comma in front of
    // it and the later ones do.
    candidates.append(matches++ == 0 ? "" : ", ").append(row.name);
    found = &row;
  }
  // Decided after the whole table has been searched, so that the message can name every option
  // that fits.
  if (matches > 1) {
    throw UsageError("option '" + std::string(name) + "' is ambiguous: it could be " + candidates);
  }
  // Still null when no row matched.
  return found;
}

std::string option_label(const OptionRow& row) {
  // Gives "-o, --output" for a row with a letter and just "--check" for one without.
  std::string label = row.short_name != 0 ? std::string("-") + row.short_name + ", " : "";
  return label + std::string(row.name);
}

// The form shows how a value is given: "--wrap[=N]" when it may be left out, since it must then be
// attached, "-o, --output OUT" when it is needed, and the bare label when the option takes none.
std::string option_usage(const OptionRow& row) {
  std::string usage = option_label(row);
  // Appended, not operator+: gcc 12 at -O3 warns of an overlapping memcpy there (-Wrestrict,
  // a false positive of its own string code).
  if (row.optional_value) return usage.append("[=").append(row.value).append("]");
  if (!row.value.empty()) usage.append(" ").append(row.value);
  return usage;
}

}  // namespace docbuild
