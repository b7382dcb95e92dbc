// SPDX-License-Identifier: MIT
#include "frontends/runtime/command_line.h"

#include <string_view>

namespace runtime {
namespace {

constexpr std::string_view VERSION = LESOMATIK_VERSION;

std::string_view kind(SlotProgram program) {
  switch (program) {
    case SlotProgram::pageview: return "pageview";
    case SlotProgram::listview: return "listview";
    case SlotProgram::listprint: return "listprint";
  }
  return "";
}

// What the program does and which keys it takes, as its help window and status row say it in
// German on the screen.
std::string_view keys(SlotProgram program) {
  switch (program) {
    case SlotProgram::pageview:
      return "It shows its document in this terminal, a page of 24 lines at a time.\n"
             "\n"
             "Keys: PgDn, PgUp, Home and End page; a page number and Enter jump to that\n"
             "page; S or F7 searches, W or F8 searches again; F2 and F3 jump to the marks;\n"
             "F1 shows the help; Alt-P prints the document; Alt-D writes it as a text file\n"
             "into the current directory; ESC ends, Ctrl-C at once. The mouse: the right\n"
             "button ends, a left click pages on, the wheel moves.\n";
    case SlotProgram::listview:
      return "It shows its document in this terminal, a page of 24 lines at a time.\n"
             "\n"
             "Keys: Up and Down move by a line; PgDn, PgUp, Home and End page; ESC ends,\n"
             "Ctrl-C at once. The mouse: the right button ends, the wheel moves by a line.\n";
    case SlotProgram::listprint:
      return "It asks whether the printer is ready and prints its document when the\n"
             "answer is j; any other key ends it without printing.\n";
  }
  return "";
}

std::string help(SlotProgram program, std::string_view name) {
  std::string text;
  text.append(name).append(": a document that is its own program (Lesomatik ");
  text.append(kind(program)).append(").\n");
  text.append(keys(program));
  text.append("\nThe environment:\n");
  if (program != SlotProgram::listview) {
    text.append(
        "  LESOMATIK_PRINTER  where printing goes: unset, the spooler (lp); @QUEUE, its\n"
        "                     queue; |COMMAND, its standard input; a file or device\n"
        "  LESOMATIK_TEXT     utf-8 (the default) or dos: the DOS program's bytes\n");
  }
  if (program != SlotProgram::listprint) {
    text.append(
        "  LESOMATIK_VIDEO    the display: ega-colour (the default), ega-mono, cga, mda\n"
        "  LESOMATIK_MOUSE    off: no mouse; the terminal keeps it\n");
  }
  text.append(program == SlotProgram::listprint
                  ? "\nThe program needs nothing but a terminal, or its input piped. "
                  : "\nThe program needs nothing but a terminal of 80x24 or more. ");
  text.append("Where Lesomatik\nis installed, man lesomatik tells more.\n");
  return text;
}

}  // namespace

std::optional<std::string> command_line_answer(SlotProgram program, std::string_view name, int argc,
                                               const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") return help(program, name);
    if (argument == "--version") {
      std::string text(name);
      text.append(" (Lesomatik ").append(kind(program)).append(") ").append(VERSION).append("\n");
      return text;
    }
  }
  return std::nullopt;
}

}  // namespace runtime
