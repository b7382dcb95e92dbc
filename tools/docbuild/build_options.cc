// SPDX-License-Identifier: MIT
#include "tools/docbuild/build_options.h"

#include <algorithm>
#include <cctype>

#include "frontends/runtime/licence_lines.h"
#include "tools/docbuild/default_export_name.h"
#include "tools/docbuild/diagnostic.h"
#include "tools/docbuild/option_table.h"
#include "tools/docbuild/runtime_lookup.h"
#include "tools/docbuild/target.h"

#ifndef DOCBUILD_VERSION
// A build that defines no version gets "0". It has to be a string literal, because version_text
// joins it to its neighbours by literal concatenation.
#define DOCBUILD_VERSION "0"
#endif

namespace docbuild {

std::string_view encoding_name(Encoding encoding) {
  switch (encoding) {
    case Encoding::utf8: return "utf-8";
    case Encoding::cp437: return "cp437";
    case Encoding::latin1: return "latin-1";
    case Encoding::windows1252: return "windows-1252";
  }
  // Reached just for a value that is none of the enumerators; the switch has no default, so a
  // compiler can warn when a new encoding lacks its case.
  return "?";
}

std::string_view default_export_name(Program program) {
  switch (program) {
    case Program::pageview: return "INFOTXT.TXT";
    case Program::listview: return "PREISE.TXT";
    case Program::listprint: return "PREISDR.TXT";
  }
  return "";
}

// Works in two passes: the loop hands each option's value to its table row, which stores it
// through state, and the checks after the loop compare options with one another. Those checks must
// wait until the loop is done, since options come in any order: --title may stand before the
// --program that rules it out.
CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine result;
  ParseState state{result};
  // Holds table rows, not the names as typed, so "--prog" and "--program" count as the same option
  // given twice.
  std::vector<const OptionRow*> given;
  std::vector<std::string> positional;
  bool options_done = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "-" alone is the standard input as a document.
    if (options_done || arg.size() < 2 || arg[0] != '-') {
      positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_done = true;
      continue;
    }
    // --name=value, --name value, -xvalue, -x value.
    std::string name = arg;
    // Tells "--name=" (an empty value) from "--name" (no value yet), which may still take the next
    // word.
    std::optional<std::string> value;
    if (arg.rfind("--", 0) == 0) {
      // The first '=' splits, so the value may hold more of them: "--markup=1=20,E0" gives
      // "--markup" and "1=20,E0".
      if (const size_t eq = arg.find('='); eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      }
    } else if (arg.size() > 2) {
      name = arg.substr(0, 2);
      value = arg.substr(2);
    }
    const OptionRow* row = find_option(name);
    if (row == nullptr) throw UsageError("unknown option '" + name + "'");
    if (row->value.empty()) {
      if (value) throw UsageError("option '" + name + "' takes no value");
      value = "";
    } else if (!value && row->optional_value) {
      // The next word is not taken as the value here; for such an option the value has to be
      // joined to the name.
      value = "";
    } else if (!value) {
      if (i + 1 >= args.size()) throw UsageError("option '" + name + "' needs a value");
      // The next word is taken whatever it looks like, even "--" or an option's name, and ++i
      // keeps the loop from reading it again.
      value = args[++i];
    }
    // --help and --version are asked alone: a word beside them may be a mistyped build.
    if (row->alone && args.size() > 1) {
      // Names some other argument than the option itself: "--version --bogus" has i == 0 and names
      // args[1], while a --help further back names args[0]. The size check above guarantees that
      // args[1] exists.
      throw UsageError("option '" + std::string(row->name) + "' takes no other argument ('" +
                       (i == 0 ? args[1] : args[0]) + "')");
    }
    if (!row->repeatable) {
      if (std::find(given.begin(), given.end(), row) != given.end())
        throw UsageError("option '" + std::string(row->name) + "' given twice");
      given.push_back(row);
    }
    row->apply(state, *value);
    // Lets one option take a list: after "--markup 2=20,E0" a following "2=20,E1" goes to the same
    // row. Words taken this way never reach positional.
    while (row->takes_more != nullptr && i + 1 < args.size() && row->takes_more(args[i + 1]))
      row->apply(state, args[++i]);
  }

  // Help and version leave here, so they need no program, output or document.
  if (result.action != CommandLine::Action::build) return result;
  BuildOptions& o = result.options;
  if (!state.program_given)
    throw UsageError("--program is required (pageview, listview or listprint)");
  if (o.output.empty() && !o.check_only) throw UsageError("no output file (-o OUT)");
  if (positional.empty()) throw UsageError("no document given");
  if (positional.size() > 1)
    throw UsageError("more than one document given ('" + positional[1] + "')");
  o.document = positional.front();
  o.export_name =
      state.export_name
          ? *state.export_name
          : export_name_from_file(o.document).value_or(std::string(default_export_name(o.program)));
  if (!state.export_name && o.document != "-") {
    // What the file's name would give, were it not a device's.
    const std::string name = o.document.substr(o.document.rfind('/') + 1);
    if (dos_device_name(name)) o.device_export_name = name;
  }
  // The dereference relies on o.target being a known target: it is "native" by default, and
  // --target refuses an unknown name with a usage error.
  const Target& target = *find_target(o.target);
  if (o.title && o.program != Program::listprint)
    throw UsageError("--title is listprint's: " + std::string(program_name(o.program)) +
                     " has no title line");
  // A bare image is the document alone; the title block travels in a program's image.
  if (o.title && !target.takes_runtime())
    throw UsageError("--title has no use with --target " + o.target);
  if (!o.runtime.empty() && !target.takes_runtime()) {
    throw UsageError("--runtime has no use with --target " + o.target);
  }
  // Only a terminal program is made for a machine; a runtime named is already one machine's.
  if (!o.arch.empty() && !target.takes_arch())
    throw UsageError("--arch has no use with --target " + o.target);
  if (!o.arch.empty() && !o.runtime.empty())
    throw UsageError("--arch has no use with --runtime, whose file is for one machine");
  // Windows runs a program by its .exe name: a program gets its runtime's suffix.
  if (const Arch* arch = find_arch(o.arch);
      arch != nullptr && !arch->runtime_suffix.empty() && o.output != "-" && !o.output.empty()) {
    const std::string_view suffix = arch->runtime_suffix;
    // An output shorter than the suffix gets an empty ending; the subtraction would otherwise wrap
    // below zero.
    std::string ending =
        o.output.size() >= suffix.size() ? o.output.substr(o.output.size() - suffix.size()) : "";
    // Lower case for the comparison alone, so "INFO.EXE" is left as it is and "info" becomes
    // "info.exe". tolower is undefined for negative values, hence the cast to unsigned char.
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ending != suffix) o.output += suffix;
  }
  return result;
}

std::string help_text() {
  constexpr size_t LABEL = 24;  // the column the help of each option starts in
  std::string text =
      "Usage: docbuild --program pageview|listview|listprint [options] -o OUT DOC\n"
      "       docbuild --program NAME --check [options] DOC\n"
      "\n"
      "Compiles the text document DOC (- for standard input) into a Lesomatik program\n"
      "(or its document image).\n"
      "\n"
      "Options:\n";
  for (const OptionRow& row : option_rows()) {
    // Appended rather than "  " + ...: that operator+ makes gcc 12 at -O3 warn of an
    // overlapping memcpy in the string's own code (-Wrestrict, a false positive).
    std::string label = "  ";
    label += option_usage(row);
    label += "  ";
    std::string_view help = row.help;
    bool first = true;
    // The test of first gives an option without help text its label line all the same.
    while (!help.empty() || first) {
      const size_t newline = help.find('\n');
      const std::string_view line = help.substr(0, newline);
      // The label counts its two blanks on either side, so a usage of 20 characters just fits (2 +
      // 20 + 2 = 24); a longer one gets a line of its own and the help starts below it.
      if (first && label.size() > LABEL) {
        text += label + "\n";
        label.clear();
      }
      // Pads a short label to the column; one just cleared becomes 24 blanks.
      label.resize(LABEL, ' ');
      text += (first ? label : std::string(LABEL, ' ')) + std::string(line) + "\n";
      // The last line has no newline and must empty help explicitly to end the loop, since npos +
      // 1 would wrap to 0 and start the text over.
      help = newline == std::string_view::npos ? std::string_view() : help.substr(newline + 1);
      first = false;
    }
    if (row.more_help != nullptr) text += row.more_help();
  }
  text +=
      "\n"
      "The document: one line per text line, ended by LF (a CR before the LF is\n"
      "dropped, a final newline makes no extra line). A TAB goes on to the next tab\n"
      "stop of 8 (--tabs keep: it stays a TAB and shows as 8 blanks).\n"
      "An empty line is stored as one space. A UTF-8 byte order mark at the start is\n"
      "skipped.\n"
      "Every line must fit 80 screen cells (TAB 8, markup characters of pairs 1-3 none)\n"
      "and 128 bytes once TABs are expanded; pageview takes at most 6144 lines; a\n"
      "listprint line may hold no markup character and at most 80 bytes once expanded.\n"
      "The lines with their lengths must fit the program's image: 65234 bytes for a\n"
      "terminal program, less for a DOS program (docbuild says where it runs out).\n"
      "\n"
      "Each fault in the document is reported as FILE:LINE:COL: error: message, with\n"
      "the line and a caret under the column, and nothing is written.\n"
      "\n"
      "Exit status: 0 when OUT was written (with --check: when it would be); 1 for a\n"
      "fault in the document, the runtime or the output; 2 for a fault in the command\n"
      "line.\n"
      "\n";
  text += runtime::BUG_REPORT_LINE;
  return text;
}

std::string version_text() {
  std::string text = "docbuild (Lesomatik) " DOCBUILD_VERSION "\n";
  text += runtime::COPYRIGHT_LINE;
  text += runtime::LICENCE_LINES;
  text +=
      "A program it makes holds its author's document and Lesomatik's runtime, under\n"
      "this licence: it may be given away or sold.\n";
  text += runtime::LICENCE_FILES_LINE;
  return text;
}

}  // namespace docbuild
