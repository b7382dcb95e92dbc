// SPDX-License-Identifier: MIT
// What one docbuild run is asked to do, and the command line that says it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docimage/document_image.h"
#include "frontends/runtime/native_slot.h"
#include "image_check/program.h"

namespace docbuild {

// The programs are image_check's, with their names.
using image_check::parse_program;
using image_check::Program;
using image_check::program_name;
using image_check::PROGRAMS;
enum class Encoding { utf8, cp437, latin1, windows1252 };
// What the column of a message counts: display columns as gcc does (a character's cells, a TAB
// to the next stop of 8), or bytes, for editors that count those.
enum class ColumnUnit { display, byte };
// What a TAB of a text document becomes: blanks to the next tab stop of 8 on the screen, as the
// author's editor showed it, or a TAB byte, which the programs show as 8 blanks wherever it stands.
enum class Tabs { expand, keep };

// As --encoding takes it: "utf-8", "cp437", "latin-1", "windows-1252".
std::string_view encoding_name(Encoding encoding);
// The export file name a program's header carries when neither --export-name nor the document's
// file name gives one.
std::string_view default_export_name(Program program);

// The header values of the delivered programs.
constexpr uint8_t DEFAULT_TEXT_ATTR = 0x1F;
constexpr uint8_t DEFAULT_STATUS_ATTR = 0x4E;
constexpr std::array<MarkupPair, 4> DEFAULT_MARKUP_PAIRS = {
    MarkupPair{0x20, 0xE0}, MarkupPair{0x50, 0xE2}, MarkupPair{0x07, 0xE2}, MarkupPair{0x14, 0xF1}};

// How many errors a run shows unless --max-errors says otherwise.
constexpr size_t DEFAULT_MAX_ERRORS = 50;
// The widest line --wrap makes, and the narrowest it takes.
constexpr unsigned MAX_WRAP = 80, MIN_WRAP = 10;

struct BuildOptions {
  Program program = Program::pageview;
  std::string target = "native";
  std::string runtime;  // empty: the runtime installed beside docbuild
  std::string arch;     // the machine of a terminal program; empty: the one docbuild runs on
  std::string export_name;
  // The document's file name gave a DOS device name (con.txt): export_name is the default.
  std::string device_export_name;
  Encoding encoding = Encoding::utf8;
  Tabs tabs = Tabs::expand;  // cp437 keeps every byte, TABs included
  unsigned wrap = 0;         // --wrap: lines wider than this many cells are broken; 0: none
  size_t max_errors = DEFAULT_MAX_ERRORS;  // 0: all
  bool replace = false;  // a character outside code page 437 becomes its plain form
  bool werror = false;   // a warning fails the build as an error does
  ColumnUnit column_unit = ColumnUnit::display;
  std::optional<std::string> title;  // listprint's title in code page 437; nothing: its own
  std::optional<unsigned> expect_lines;
  uint8_t text_attr = DEFAULT_TEXT_ATTR;
  uint8_t status_attr = DEFAULT_STATUS_ATTR;
  std::array<MarkupPair, 4> markup_pairs = DEFAULT_MARKUP_PAIRS;
  std::string output;       // "-": standard output; empty only with check_only
  std::string document;     // "-": standard input
  bool check_only = false;  // --check: everything but the writing
};

// What the command line asks for: a build, or only the help or the version text.
struct CommandLine {
  enum class Action { build, help, version } action = Action::build;
  BuildOptions options;
};

// Reads the arguments after the program name. Throws UsageError for anything it cannot take.
CommandLine parse_command_line(const std::vector<std::string>& args);

std::string help_text();
std::string version_text();

}  // namespace docbuild
