#include "tools/docbuild/build_options.h"

#include <algorithm>
#include <cctype>

#include "image_check/export_name.h"
#include "tools/docbuild/diagnostic.h"
#include "tools/docbuild/target.h"

#ifndef DOCBUILD_VERSION
#define DOCBUILD_VERSION "0"
#endif

namespace docbuild {

std::string_view program_name(Program program) {
  switch (program) {
    case Program::pageview: return "pageview";
    case Program::listview: return "listview";
    case Program::listprint: return "listprint";
  }
  return "?";
}

std::string_view encoding_name(Encoding encoding) {
  switch (encoding) {
    case Encoding::utf8: return "utf-8";
    case Encoding::cp437: return "cp437";
    case Encoding::latin1: return "latin-1";
    case Encoding::windows1252: return "windows-1252";
  }
  return "?";
}

std::optional<Program> parse_program(std::string_view name) {
  for (Program p : {Program::pageview, Program::listview, Program::listprint}) {
    if (program_name(p) == name) return p;
  }
  return std::nullopt;
}

SlotProgram slot_program(Program program) {
  switch (program) {
    case Program::pageview: return SlotProgram::pageview;
    case Program::listview: return SlotProgram::listview;
    case Program::listprint: return SlotProgram::listprint;
  }
  return SlotProgram::pageview;
}

std::string_view default_export_name(Program program) {
  switch (program) {
    case Program::pageview: return "INFOTXT.TXT";
    case Program::listview: return "PREISE.TXT";
    case Program::listprint: return "PREISDR.TXT";
  }
  return "";
}

namespace {

// A byte given as 1 or 2 hex digits, optionally written 0x1F or 1Fh.
uint8_t parse_hex_byte(std::string_view option, std::string_view what, std::string_view text) {
  std::string_view digits = text;
  if (digits.size() > 2 && (digits.substr(0, 2) == "0x" || digits.substr(0, 2) == "0X")) {
    digits.remove_prefix(2);
  } else if (digits.size() > 1 && (digits.back() == 'h' || digits.back() == 'H')) {
    digits.remove_suffix(1);
  }
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c));
      })) {
    throw UsageError(std::string(option) + ": " + std::string(what) + " '" + std::string(text) +
                     "' is not a hexadecimal byte (00 to FF)");
  }
  const std::string_view significant =
      digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
  if (significant.size() > 2) {
    throw UsageError(std::string(option) + ": " + std::string(what) + " '" + std::string(text) +
                     "' is out of range (00 to FF)");
  }
  return static_cast<uint8_t>(std::stoul(std::string(digits), nullptr, 16));
}

// "    name    summary", the summary wrapped at word boundaries to fit 80 columns.
std::string target_help_line(const Target& target) {
  constexpr size_t INDENT = 34, WIDTH = 80;
  std::string line = std::string(26, ' ') + std::string(target.name);
  line.resize(std::max(line.size() + 1, INDENT), ' ');
  std::string text;
  size_t column = line.size();
  std::string_view rest = target.summary;
  while (!rest.empty()) {
    const size_t space = rest.find(' ');
    const std::string_view word = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    if (column > INDENT && column + 1 + word.size() > WIDTH) {
      text += line + "\n";
      line = std::string(INDENT, ' ');
      column = INDENT;
    } else if (column > INDENT) {
      line += ' ';
      ++column;
    }
    line += word;
    column += word.size();  // bytes, not cells: summaries are ASCII
  }
  return text + line + "\n";
}

unsigned parse_line_count(std::string_view text) {
  const bool digits =
      !text.empty() && text.size() <= 5 &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  const unsigned long n = digits ? std::stoul(std::string(text)) : 0;
  if (n < 1 || n > 65535) {
    throw UsageError("--expect-lines: '" + std::string(text) +
                     "' is not a line count (1 to 65535)");
  }
  return static_cast<unsigned>(n);
}

// K=AA,CC: pair K (1 to 4) gets attribute AA and character CC.
void parse_markup(std::string_view text, BuildOptions& options, std::array<bool, 4>& seen) {
  const size_t eq = text.find('=');
  const size_t comma = text.find(',', eq == std::string_view::npos ? 0 : eq);
  if (eq != 1 || comma == std::string_view::npos) {
    throw UsageError("--markup: '" + std::string(text) +
                     "' is not of the form K=AA,CC (pair 1 to 4, attribute, character)");
  }
  const char k = text[0];
  if (k < '1' || k > '4') {
    throw UsageError("--markup: pair '" + std::string(1, k) + "' is out of range (1 to 4)");
  }
  const int index = k - '1';
  if (seen[index]) throw UsageError("--markup: pair " + std::string(1, k) + " given twice");
  seen[index] = true;
  const uint8_t attribute =
      parse_hex_byte("--markup", "attribute", text.substr(eq + 1, comma - eq - 1));
  const uint8_t character = parse_hex_byte("--markup", "character", text.substr(comma + 1));
  // Pairs 1 to 3 switch colours inside a line; a TAB there could not be both blanks and markup.
  if (index < 3 && character == TAB) {
    throw UsageError("--markup: pair " + std::string(1, k) +
                     " cannot use 09h as its character: 09h is TAB in a line");
  }
  options.markup_pairs[index] = {attribute, character};
}

bool looks_like_markup(std::string_view arg) {
  return arg.size() >= 4 && arg[0] >= '1' && arg[0] <= '4' && arg[1] == '=' &&
         arg.find(',') != std::string_view::npos;
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine result;
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") {
      result.action = CommandLine::Action::help;
      return result;
    }
    if (arg == "--version") {
      result.action = CommandLine::Action::version;
      return result;
    }
  }

  BuildOptions& o = result.options;
  std::vector<std::string> given;
  std::vector<std::string> positional;
  std::array<bool, 4> markup_seen{};
  bool options_done = false;
  std::optional<std::string> export_name;

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_done || arg.size() < 2 || arg[0] != '-') {
      positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_done = true;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    if (arg.rfind("--", 0) == 0) {
      const size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      }
    } else if (arg.rfind("-o", 0) == 0 && arg.size() > 2) {
      name = "-o";
      value = arg.substr(2);
    }
    if (name == "--output") name = "-o";

    static const char* const kValued[] = {
        "--program",      "--target",    "--runtime",     "--export-name", "--encoding",
        "--expect-lines", "--text-attr", "--status-attr", "--markup",      "-o"};
    if (std::find(std::begin(kValued), std::end(kValued), name) == std::end(kValued)) {
      throw UsageError("unknown option '" + name + "'");
    }
    if (!value) {
      if (i + 1 >= args.size()) throw UsageError("option '" + name + "' needs a value");
      value = args[++i];
    }
    if (name != "--markup") {
      if (std::find(given.begin(), given.end(), name) != given.end()) {
        throw UsageError("option '" + name + "' given twice");
      }
      given.push_back(name);
    }

    const std::string& v = *value;
    if (name == "--program") {
      const auto p = parse_program(v);
      if (!p)
        throw UsageError("--program: '" + v +
                         "' is not a program (pageview, listview or listprint)");
      o.program = *p;
    } else if (name == "--target") {
      if (!find_target(v))
        throw UsageError("--target: '" + v + "' is not a target (" + target_names() + ")");
      o.target = v;
    } else if (name == "--runtime") {
      if (v.empty()) throw UsageError("--runtime: empty file name");
      o.runtime = v;
    } else if (name == "--export-name") {
      if (const auto problem = image_check::export_name_problem(v))
        throw UsageError("--export-name: '" + v + "' " + *problem);
      export_name = v;
    } else if (name == "--encoding") {
      if (v == "utf-8" || v == "UTF-8" || v == "utf8") {
        o.encoding = Encoding::utf8;
      } else if (v == "cp437" || v == "CP437") {
        o.encoding = Encoding::cp437;
      } else if (v == "latin-1" || v == "latin1" || v == "iso-8859-1" || v == "ISO-8859-1") {
        o.encoding = Encoding::latin1;
      } else if (v == "windows-1252" || v == "cp1252" || v == "CP1252") {
        o.encoding = Encoding::windows1252;
      } else {
        throw UsageError("--encoding: '" + v +
                         "' is not an encoding (utf-8, latin-1, windows-1252 or cp437)");
      }
    } else if (name == "--expect-lines") {
      o.expect_lines = parse_line_count(v);
    } else if (name == "--text-attr") {
      o.text_attr = parse_hex_byte(name, "attribute", v);
    } else if (name == "--status-attr") {
      o.status_attr = parse_hex_byte(name, "attribute", v);
    } else if (name == "--markup") {
      parse_markup(v, o, markup_seen);
      // --markup 1=20,E0 2=50,E2: further pairs may follow the first without the option again.
      while (i + 1 < args.size() && looks_like_markup(args[i + 1]))
        parse_markup(args[++i], o, markup_seen);
    } else if (name == "-o") {
      if (v.empty()) throw UsageError("-o: empty file name");
      o.output = v;
    }
  }

  if (std::find(given.begin(), given.end(), "--program") == given.end()) {
    throw UsageError("--program is required (pageview, listview or listprint)");
  }
  if (o.output.empty()) throw UsageError("no output file (-o OUT)");
  if (positional.empty()) throw UsageError("no document given");
  if (positional.size() > 1)
    throw UsageError("more than one document given ('" + positional[1] + "')");
  o.document = positional.front();
  o.export_name = export_name ? *export_name : std::string(default_export_name(o.program));
  if (!o.runtime.empty() && !find_target(o.target)->uses_runtime) {
    throw UsageError("--runtime has no use with --target " + o.target);
  }
  return result;
}

std::string help_text() {
  std::string text =
      "Usage: docbuild --program pageview|listview|listprint [options] -o OUT DOC\n"
      "\n"
      "Compiles the text document DOC into a Lesomatik program (or its document image).\n"
      "\n"
      "Options:\n"
      "  --program NAME        pageview (full viewer), listview (compact viewer) or\n"
      "                        listprint (print-only program); required\n"
      "  --target NAME         what to write (default native):\n";
  for (const Target* t : all_targets()) text += target_help_line(*t);
  text +=
      "  --runtime FILE        the prebuilt program to copy; default: in\n"
      "                        <docbuild's directory>/../lib/lesomatik/, the runtime\n"
      "                        <this machine>/<program> or dos/<program>.bin\n"
      "  --export-name NAME    DOS file name (8.3) of the text export; default\n"
      "                        INFOTXT.TXT (pageview), PREISE.TXT (listview),\n"
      "                        PREISDR.TXT (listprint)\n"
      "  --encoding ENC        utf-8 (default): each character becomes its code page\n"
      "                        437 byte; glyphs of 01h-1Fh and 7Fh (such as \u263a \u2191 \u2193 "
      "\u2302)\n"
      "                        give those bytes, \u03b1 gives the markup byte E0h;\n"
      "                        latin-1, windows-1252: a file saved in that 8-bit\n"
      "                        encoding, each character to its code page 437 byte;\n"
      "                        cp437: the bytes are taken as they are (any byte, the\n"
      "                        anchors 00h and FFh included)\n"
      "  --expect-lines N      fail unless the document has exactly N lines\n"
      "  --text-attr HH        attribute of the page body (default 1F)\n"
      "  --status-attr HH      attribute of the status row (default 4E)\n"
      "  --markup K=AA,CC ...  markup pair K (1-4) gets attribute AA and character CC;\n"
      "                        one or more; default 1=20,E0 2=50,E2 3=07,E2 4=14,F1\n"
      "  -o, --output OUT      the file to write; it appears only if the build succeeds\n"
      "  -h, --help            this text\n"
      "  --version             docbuild's version\n"
      "\n"
      "The document: one line per text line, ended by LF (a CR before the LF is\n"
      "dropped, a final newline makes no extra line). A TAB stays a TAB and shows as\n"
      "8 blanks. An empty line is stored as one space. A UTF-8 byte order mark at the\n"
      "start is skipped.\n"
      "Every line must fit 80 screen cells (TAB 8, markup characters of pairs 1-3 none)\n"
      "and 128 bytes once TABs are expanded; pageview takes at most 6144 lines; a\n"
      "listprint line may hold no markup character and at most 80 bytes once expanded.\n"
      "\n"
      "Each fault in the document is reported as FILE:LINE:COL: error: message, with\n"
      "the line and a caret under the column, and nothing is written.\n"
      "\n"
      "Exit status: 0 when OUT was written; 1 for a fault in the document, the runtime\n"
      "or the output; 2 for a fault in the command line.\n";
  return text;
}

std::string version_text() { return std::string("docbuild ") + DOCBUILD_VERSION + "\n"; }

}  // namespace docbuild
