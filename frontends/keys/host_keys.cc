// SPDX-License-Identifier: MIT
#include "frontends/keys/host_keys.h"

#include <algorithm>
#include <vector>

namespace keys {
namespace {

// Makes two texts from one constant table of keys: the key lines of --help and the key list of the
// manual. Both get their rows through commands(), which picks those of one program and gathers
// rows with equal words into one command, and both string the key names together with joined().
// The order of the table therefore sets the order of the commands and of the keys within each. No
// state is kept between calls.
constexpr uint8_t VIEWERS = PAGEVIEW | LISTVIEW;

// Rows are grouped by comparing these words, so the keys of one command share a constant; a
// different spelling in one row would split the command in two.
constexpr std::string_view PAGING = "page";
constexpr std::string_view SEARCH = "searches";
constexpr std::string_view SEARCH_AGAIN = "searches again";
constexpr std::string_view MARKS = "jump to the marks";
constexpr std::string_view LINES = "move by a line";

// In the order of the page's buttons. The screen words are code page 437 (18h and 19h are the
// arrows up and down).
constexpr ProgramKey PROGRAM_KEYS[] = {
    {PAGEVIEW, "F1", true, scan_code(Key::f1), 0, "", "F1", "F1 Hilfe", "shows the help",
     "Shows the help window."},
    {PAGEVIEW, "S", false, 'S', 0, "", "S", "", SEARCH,
     "Asks for a text to search (up to 12 characters) and shows the page of its next hit, the hit\n"
     "highlighted. The text may hold umlauts and the other letters of code page 437; the search\n"
     "ignores the case of A to Z, Ä, Ö, Ü, É, Å, Æ, Ç and Ñ (ß finds only ß) and wraps once to "
     "the\n"
     "top."},
    {PAGEVIEW, "F7", true, scan_code(Key::f7), 0, "", "F7", "F7 Suche", SEARCH, ""},
    {PAGEVIEW, "W", false, 'W', 0, "", "W", "", SEARCH_AGAIN,
     "Repeats the search from the hit on."},
    {PAGEVIEW, "F8", true, scan_code(Key::f8), 0, "", "F8", "F8 Weiter", SEARCH_AGAIN, ""},
    // The marks are the author's: neither the help box nor the status row names them.
    {PAGEVIEW, "F2", true, scan_code(Key::f2), 0, "", "", "F2", MARKS,
     "Jump to the document's two marks."},
    {PAGEVIEW, "F3", true, scan_code(Key::f3), 0, "", "", "F3", MARKS, ""},
    {PAGEVIEW, "Alt-P", true, alt_scan_code('p'), 0, "", "Alt-P", "Alt-P Drucken",
     "prints the document",
     "Prints the whole document, once the printer question is answered with *j*."},
    {PAGEVIEW, "Alt-D", true, alt_scan_code('d'), 0, "", "Alt-D", "Alt-D Datei",
     "writes it as a text file into the current directory",
     "Writes the document as a text file into the current directory, under the name its author\n"
     "gave it (such as _INFOTXT.TXT_), once the question is answered with *j*."},
    {VIEWERS, "Home", true, scan_code(Key::home), 0, "Pos1", "Pos1", "Pos1", PAGING,
     "The first, the previous, the next and the last page."},
    {LISTVIEW, "Up", true, scan_code(Key::up), 0, "", "\x18\x19", "\u2191", LINES,
     "Move by one line."},
    {LISTVIEW, "Down", true, scan_code(Key::down), 0, "", "\x18\x19", "\u2193", LINES, ""},
    {VIEWERS, "PgUp", true, scan_code(Key::page_up), 0, "Bild\u2191", "Bild\x18", "Bild\u2191",
     PAGING, ""},
    {VIEWERS, "PgDn", true, scan_code(Key::page_down), 0, "Bild\u2193", "Bild\x19", "Bild\u2193",
     PAGING, ""},
    {VIEWERS, "End", true, scan_code(Key::end), 0, "", "End", "End", PAGING, ""},
    {PAGEVIEW, "0-9", false, '0', '9', "", "0-9", "", "open the page prompt",
     "Type a page number; *Enter* jumps to that page."},
    {VIEWERS, "ESC", false, 0x1B, 0, "", "ESC", "ESC", "ends", "Ends the program."},
    {LISTPRINT, "J", false, 'J', 0, "", "", "J", "prints the document, once asked",
     "Prints the document, once the question is asked."},
    {LISTPRINT, "N", false, 'N', 0, "", "", "N", "or any other key ends without printing",
     "Like any other key, ends the program without printing."},
};

// The programs byte is a set of bits, so one row, such as Home, can serve both viewers.
bool takes(const ProgramKey& key, Program program) {
  return (key.programs & program_bit(program)) != 0;
}

// The program's commands in the order of their first key, each with its keys.
struct Command {
  std::string_view does;
  // Taken from the command's first row; the text of a later row is not used.
  std::string_view manual;
  // Points into PROGRAM_KEYS, which lives as long as the program, so the list can be returned.
  std::vector<const ProgramKey*> keys;
};
// The whole list is searched for each row, so keys of a command need not be neighbours: for
// listview Up and Down stand between Home and PgUp, yet the paging keys end up together.
std::vector<Command> commands(Program program) {
  std::vector<Command> list;
  for (const ProgramKey& key : PROGRAM_KEYS) {
    if (!takes(key, program)) continue;
    Command* command = nullptr;
    for (Command& c : list) {
      // No break is needed, as the words of each command are in the list only once.
      if (c.does == key.does) command = &c;
    }
    // emplace_back may move the commands, so the pointer is good only for this row and is looked
    // up again for the next.
    if (command == nullptr) command = &list.emplace_back(Command{key.does, key.manual, {}});
    command->keys.push_back(&key);
  }
  return list;
}

// "a, b and c" (or "a or b").
template <typename Name>
std::string joined(const std::vector<const ProgramKey*>& keys, std::string_view last, Name name) {
  std::string text;
  for (size_t i = 0; i < keys.size(); ++i) {
    // The last separator stands before the final name only: three names with " or " give "a, b or
    // c", and a single name gets none.
    if (i > 0) text += i + 1 == keys.size() ? last : std::string_view(", ");
    text += name(*keys[i]);
  }
  return text;
}

}  // namespace

std::span<const ProgramKey> program_keys() { return PROGRAM_KEYS; }

std::string help_key_lines(Program program) {
  const auto name = [](const ProgramKey& k) { return std::string(k.name); };
  // The words start in one column, two blanks after the longest keys (as the environment's do).
  size_t column = 21;
  for (const Command& command : commands(program))
    column = std::max(column, 2 + joined(command.keys, ", ", name).size() + 2);
  std::string text;
  for (const Command& command : commands(program)) {
    std::string line = "  " + joined(command.keys, ", ", name);
    // This only pads and never cuts, because the column is at least two more than the longest line
    // start.
    line.resize(column, ' ');
    text += line + std::string(command.does) + "\n";
  }
  return text;
}

// For the viewers' paging command the first line is "*Home* (Pos1), *PgUp* (Bild↑), *PgDn* (Bild↓)
// or *End*", followed by the manual's words, each line after a tab.
std::string manual_key_list(Program program) {
  std::string text;
  for (const Command& command : commands(program)) {
    // The text so far ends in a line end, so this one makes an empty line between commands and
    // none before the first.
    if (!text.empty()) text += "\n";
    // Appended, not operator+: gcc 12 at -O3 warns of an overlapping memcpy there (-Wrestrict,
    // a false positive of its own string code).
    text += joined(command.keys, " or ", [](const ProgramKey& k) {
      std::string name = "*";
      name.append(k.name).append("*");
      if (!k.keycap.empty()) name.append(" (").append(k.keycap).append(")");
      return name;
    });
    text += "\n";
    std::string_view manual = command.manual;
    // Empty words add no line at all, and a line end at the very end of the words adds no empty
    // one.
    while (!manual.empty()) {
      const size_t newline = manual.find('\n');
      text.append("\t").append(manual.substr(0, newline)).append("\n");
      // Without the test for npos, npos + 1 would wrap to 0, and substr would give the same last
      // line again without end.
      manual = newline == std::string_view::npos ? std::string_view() : manual.substr(newline + 1);
    }
  }
  return text;
}

}  // namespace keys
