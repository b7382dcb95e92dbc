// SPDX-License-Identifier: MIT
#include "frontends/runtime/command_line.h"

#include <string_view>

#include "frontends/keys/host_keys.h"
#include "frontends/runtime/licence_lines.h"

namespace runtime {
namespace {

constexpr std::string_view VERSION = LESOMATIK_VERSION;

std::string_view kind(SlotProgram program) { return image_check::program_name(program); }

// What the program does, then the keys it takes (frontends/keys/host_keys: the words its help
// window and status row say in German on the screen) and the mouse.
std::string keys(SlotProgram program) {
  // The leading newline leaves a blank line between the key list and the sentence put before it,
  // which ends its own line.
  const std::string key_list = "\nKeys:\n" + keys::help_key_lines(program);
  switch (program) {
    case SlotProgram::pageview:
      return "It shows its document in this terminal, a page of 24 lines at a time.\n" + key_list +
             "A digit opens the page prompt on the status row with that digit; more digits\n"
             "and Enter jump to that page. Ctrl-C ends at once. Up and Down move nothing,\n"
             "and the PgDn after them shows the same page again, as in the DOS program.\n"
             "The mouse: a left click pages on; a left button still held when the program\n"
             "looks is Up. The wheel pages; the right button ends.\n";
    case SlotProgram::listview:
      return "It shows its document in this terminal, a page of 24 lines at a time.\n" + key_list +
             "Ctrl-C ends at once. Any other key, a digit too, only makes the next PgDn show\n"
             "the same page again, as in the DOS program.\n"
             "The mouse: a left click pages on, a left button still held when the program\n"
             "looks moves a line up; the wheel, and dragging with a button held, move by a\n"
             "line; the right button ends.\n";
    case SlotProgram::listprint:
      return "It asks whether the printer is ready and prints its document when the\n"
             "answer is j.\n" +
             key_list;
  }
  // Reached only by a value that has no case above; help then simply has no key text.
  return "";
}

// name is the file name and the kind comes from program: for preisliste the first line reads
// "preisliste: a document that is its own program (Lesomatik pageview)."
std::string help(SlotProgram program, std::string_view name) {
  std::string text;
  text.append(name).append(": a document that is its own program (Lesomatik ");
  text.append(kind(program)).append(").\n");
  text.append(keys(program));
  text.append("\nThe environment:\n");
  // listview is told nothing of printing, so both variables here are left out of its help.
  if (program != SlotProgram::listview) {
#ifdef _WIN32
    text.append(
        "  LESOMATIK_PRINTER  where printing goes: unset, the default printer; @NAME,\n"
        "                     the printer of that name; a file\n"
        "  LESOMATIK_TEXT     utf-8 (the default) or dos: the DOS program's bytes\n");
#else
    text.append(
        "  LESOMATIK_PRINTER  where printing goes: unset, the spooler (lp); @QUEUE, its\n"
        "                     queue; |COMMAND, its standard input; a file or device\n"
        "  LESOMATIK_TEXT     utf-8 (the default) or dos: the DOS program's bytes\n");
#endif
  }
  // listprint has no full-screen display, so neither the display and mouse variables nor the
  // screen sizes below apply to it.
  if (program != SlotProgram::listprint) {
    text.append(
        "  LESOMATIK_VIDEO    the display: ega-colour (the default), ega-mono, cga, mda\n"
        "  LESOMATIK_MOUSE    off: no mouse; the terminal keeps it; on: the mouse also\n"
        "                     under GNU screen, which holds ESC while it reports it\n");
  }
  if (program != SlotProgram::listprint) {
    text.append(
        "\nThe terminal: 80x25 shows the whole screen, centred in a larger one; in 80x24\n"
        "the status row shows while a prompt is typed on it; in 80x23 (tmux's pane in\n"
        "an 80x24 window) F12 shows the page's last row until the next key");
    // The text before this stops without a full stop or newline so that either ending fits:
    // pageview's sentence runs on about search hits, listview's ends here. An edit to one piece
    // has to keep the other reading well.
    text.append(program == SlotProgram::pageview ? ", and so does\na search hit in it. " : ".\n");
    text.append("Smaller: a notice (in tmux, tmux set status off makes room).\n");
    if (program == SlotProgram::pageview) {
      text.append(
          "Under tmux or GNU screen, where xterm sends Alt-P as U+00F0 and Alt-D as U+00E4\n"
          "(8-bit meta), those characters are Alt while a page is read, and text in a\n"
          "prompt.\n");
    }
  }
  // Both endings leave the line open, and the next append breaks it after "Lesomatik". The longer
  // one then comes to 74 columns, within the 80 the tests allow.
  text.append(program == SlotProgram::listprint
                  ? "\nThe program needs nothing but a terminal, or its input piped. "
                  : "\nThe program needs nothing but a terminal of 80x23 or more. ");
  text.append("Where Lesomatik\nis installed, man lesomatik tells more.\n\n");
  text.append(BUG_REPORT_LINE);
  return text;
}

// The libraries linked into the program beside its own code, with their licences; listprint
// has no full-screen front end and so no terminfo library.
std::string_view built_in(SlotProgram program) {
#ifdef _WIN32
  // The Windows runtimes: MinGW-w64's, and no terminfo library on the console.
  (void)program;
  return "Built in: the MinGW-w64 runtime (ZPL-2.1 and permissive licences) with its\n"
         "winpthreads (MIT), and GCC's libstdc++ and libgcc (GPL-3+ with the GCC Runtime\n"
         "Library Exception).\n";
#else
  if (program == SlotProgram::listprint) {
    return "Built in: the GNU C Library (LGPL-2.1+) and GCC's libstdc++ and libgcc\n"
           "(GPL-3+ with the GCC Runtime Library Exception).\n";
  }
  return "Built in: the GNU C Library (LGPL-2.1+), GCC's libstdc++ and libgcc (GPL-3+\n"
         "with the GCC Runtime Library Exception) and ncurses' libtinfo (X11 licence).\n";
#endif
}

std::string version(SlotProgram program, std::string_view name) {
  std::string text(name);
  text.append(" (Lesomatik ").append(kind(program)).append(") ").append(VERSION).append("\n");
  text.append(COPYRIGHT_LINE).append(LICENCE_LINES);
  text.append("The document it carries is its author's, under its author's terms.\n");
  // The licence files line stays last, as the tests check how the version text ends.
  text.append(built_in(program)).append(LICENCE_FILES_LINE);
  return text;
}

}  // namespace

std::optional<std::string> command_line_answer(SlotProgram program, std::string_view name, int argc,
                                               const char* const* argv) {
  // Starts at 1 because argv[0] is the program's own file: one named --help still runs its
  // document.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // The whole argument has to match, case included, so -h, --Help and --helpme fall through and
    // are ignored.
    if (argument == "--help") return help(program, name);
    if (argument == "--version") return version(program, name);
  }
  return std::nullopt;
}

}  // namespace runtime
