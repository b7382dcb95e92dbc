// SPDX-License-Identifier: MIT
// The scenarios that every runner of the programs plays (the native program on the emulated PC,
// its .EXE under the Unicorn PC, its page in a browser) and the documents they are played on:
// the six deliveries and test documents.
#include "tests/scenarios/scenario_table.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "input/key_event.h"
#include "tests/delivered.h"
#include "tests/dos/dos_programs.h"
#include "tests/support/fixture_image.h"

namespace scenarios {
namespace {

using docbuild::Program;

// Exactly 79 characters, the two arrow codes and the two closing blanks included. StartAndEnd
// compares 79 cells of row 24 with it and leaves column 79 out, so a change of length here needs
// the same change there.
constexpr char STATUS_TEXT[] =
    " ESC:Ende   F1:Hilfe  S:Suche  W:Wiederhole Suche  #:Seite  Pos1  End  Bild\x18\x19  ";
constexpr uint8_t ESC = 0x1B;
// Compared byte for byte with the end of the console output: the four blanks after the exclamation
// mark and the CR LF count too.
const std::string DOS_ERROR = "DOS Fehler !    \r\n";

uint8_t text_attr(const Subject& s) { return fixture::header_of(s.host_image).text_attr; }
uint8_t status_attr(const Subject& s) { return fixture::header_of(s.host_image).status_attr; }
// Reads from byte 31 of the image up to the first zero byte, so the name must be zero-terminated
// there. The Export scenario uses the result as the key into Outcome::files.
std::string export_name(const Subject& s) {
  return reinterpret_cast<const char*>(s.host_image.data() + 31);
}

// The size is tested first, since stepping back by tail.size() from the end of a shorter vector
// would leave it. Bytes are compared with chars as integers, so tail should stay ASCII where char
// is signed.
bool ends_with(const std::vector<uint8_t>& v, const std::string& tail) {
  return v.size() >= tail.size() &&
         std::equal(tail.begin(), tail.end(), v.end() - static_cast<long>(tail.size()));
}

// A word of 5 to 12 letters from the first line at or after line 24 that has one.
std::string search_word(const Subject& s) {
  for (uint16_t i = 24; i < scenarios::line_count(s); ++i) {
    std::string word;
    for (uint8_t b : scenarios::line_bytes(s, i)) {
      const bool letter = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
      // A thirteenth letter counts as the end of the word, so a long word is cut, not skipped:
      // "Donaudampfschiff" gives "Donaudampfsc". Bytes outside A to Z and a to z, umlauts among
      // them, end a word as well.
      if (letter && word.size() < 12) {
        word += static_cast<char>(b);
      } else {
        if (word.size() >= 5) return word;
        word.clear();
      }
    }
    // A word that runs to the end of its line meets no separator and would be lost without this
    // second test.
    if (word.size() >= 5) return word;
  }
  return "Zeile";
}

// Some cells of rows 0 to 23 in status_attr show word, ignoring the case of A to Z.
bool highlighted(const scenarios::Snapshot& shot, const Subject& s, const std::string& word) {
  // Umlauts stay as they are here, so they must match exactly; the folding of umlauts has its own
  // scenario with fixed cells.
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  for (int row = 0; row < 24; ++row) {
    const std::string chars = scenarios::row_chars(shot, row);
    // The last start tried is the one where the word still ends in column 79: column 75 for five
    // letters. An empty word would match at once, but search_word returns at least five letters.
    for (size_t column = 0; column + word.size() <= 80; ++column) {
      bool all = true;
      for (size_t k = 0; k < word.size() && all; ++k) {
        all = scenarios::attr_at(shot, row, static_cast<int>(column + k)) == status_attr(s) &&
              lower(chars[column + k]) == lower(word[k]);
      }
      if (all) return true;
    }
  }
  return false;
}

// Looks at the snapshot taken after the run: each cell must be a blank in attribute 0x07. The
// ASSERTs leave at the first wrong cell, so one uncleared screen does not give 2000 failures, but
// the border, mode and cursor are then not examined.
void expect_clean_end(const Outcome& o) {
  EXPECT_EQ(o.exit_code, 0);
  const scenarios::Snapshot& last = o.snapshots.back();
  for (size_t i = 0; i < last.screen.size(); i += 2) {
    ASSERT_EQ(last.screen[i], 0x20) << "cell " << i / 2;
    ASSERT_EQ(last.screen[i + 1], 0x07) << "cell " << i / 2;
  }
  EXPECT_EQ(o.border_colour, 0);
  EXPECT_EQ(o.mode_control, 0x09);
  EXPECT_EQ(last.cursor_start, 6);  // the machine's cursor before the start
  EXPECT_EQ(last.cursor_end, 7);
}

// The ASSERT guards the index below, yet it leaves only this helper; the calling check goes on. A
// negative top would wrap in the cast, -4 to 65532, so a check that passes n - 48 needs a document
// of at least 48 lines.
void expect_page(const Outcome& o, size_t snapshot, const Subject& s, int top) {
  ASSERT_LT(snapshot, o.snapshots.size());
  EXPECT_TRUE(scenarios::shows_page(o.snapshots[snapshot], s, static_cast<uint16_t>(top)))
      << "snapshot " << snapshot << " should show the page from line " << top;
}

std::vector<Scenario> pageview_scenarios() {
  using namespace scenarios;
  // The word depends on the document, so it is found when the step is played. The check calls
  // search_word again and gets the same word, as the subject does not change.
  const Step search_for_word = [](emu::Script& script, const Subject& s) {
    script.type(search_word(s) + "\r");
  };
  return {
      {"StartAndEnd",
       {type("\x1b")},
       emu::Display::ega_colour,
       true,
       {},
       [](const Outcome& o, const Subject& s) {
         expect_page(o, 0, s, 0);
         const Snapshot& first = o.snapshots[0];
         EXPECT_EQ(row_chars(first, 24).substr(0, 79), std::string(STATUS_TEXT, 79));
         for (int column = 0; column < 79; ++column)
           EXPECT_EQ(attr_at(first, 24, column), status_attr(s));
         EXPECT_EQ(attr_at(first, 0, 0), text_attr(s));
         EXPECT_NE(first.cursor_start & 0x20, 0) << "the cursor is hidden";
         expect_clean_end(o);
         EXPECT_EQ(o.snapshots.back().cursor_row, 24);
         EXPECT_EQ(o.snapshots.back().cursor_column, 34);
       }},
      {"Paging",
       {key(SCAN_PGDN), key(SCAN_PGDN), key(SCAN_END), key(SCAN_PGUP), key(SCAN_HOME),
        type("\x1b")},
       emu::Display::ega_colour,
       true,
       {},
       [](const Outcome& o, const Subject& s) {
         const int n = line_count(s);
         expect_page(o, 1, s, 24);
         expect_page(o, 2, s, 48);
         expect_page(o, 3, s, n - 24);
         expect_page(o, 4, s, n - 48);
         expect_page(o, 5, s, 0);
         expect_clean_end(o);
       }},
      {"PageJump",
       {type("3"), type("2\r"), type("\x1b")},
       emu::Display::ega_colour,
       true,
       {},
       [](const Outcome& o, const Subject& s) { expect_page(o, 2, s, 24); }},
      {"Search",
       {type("S"), search_for_word, type("\x1b")},
       emu::Display::ega_colour,
       true,
       {},
       [](const Outcome& o, const Subject& s) {
         EXPECT_TRUE(highlighted(o.snapshots[2], s, search_word(s)))
             << "no highlighted " << search_word(s);
       }},
      {"Help",
       {key(SCAN_F1), type("\x1b"), type("\x1b")},
       emu::Display::ega_colour,
       true,
       {},
       [](const Outcome& o, const Subject& s) {
         // The help box must span rows 0 to 13 and columns 0 to 38: its corners are the code page
         // 437 characters 0xDA, top left, and 0xD9, bottom right. The casts are needed because a
         // signed char would compare as a negative number.
         const Snapshot& help = o.snapshots[1];
         EXPECT_EQ(static_cast<uint8_t>(row_chars(help, 0)[0]), 0xDA);
         EXPECT_EQ(static_cast<uint8_t>(row_chars(help, 13)[38]), 0xD9);
         EXPECT_NE(row_chars(help, 1).find("Lesomatik"), std::string::npos);
         expect_page(o, 2, s, 0);
       }},
      {"Print",
       {key(SCAN_ALT_P), type("j"), type("\x1b")},
       emu::Display::ega_colour,
       true,
       {},
       [](const Outcome& o, const Subject& s) {
         // The printer must get the text and nothing more; listprint, in contrast, adds two form
         // feeds. Snapshot 2 shows that the page is back once the question is answered.
         EXPECT_EQ(o.printer, plain_text(s));
         expect_page(o, 2, s, 0);
         expect_clean_end(o);
       }},
      {"Export",
       {key(SCAN_ALT_D), type("j"), type("\x1b")},
       emu::Display::ega_colour,
       true,
       {},
       [](const Outcome& o, const Subject& s) {
         // An ASSERT, because at() below throws when the file is missing.
         ASSERT_EQ(o.files.count(export_name(s)), 1u) << export_name(s);
         EXPECT_EQ(o.files.at(export_name(s)), plain_text(s));
         expect_page(o, 2, s, 0);
         expect_clean_end(o);
       }},
      {"Mouse",
       {click(0), move(11), click(1)},
       emu::Display::ega_colour,
       true,
       {},
       [](const Outcome& o, const Subject& s) {
         expect_page(o, 1, s, 24);  // a click seen after its release is PgDn
         expect_page(o, 2, s, 24);  // motion is cursor down: no paging key
         expect_clean_end(o);       // the right button ends the program
       }},
      {"NoMouseDriver",
       {click(1), type("\x1b")},
       emu::Display::ega_colour,
       false,
       {},
       [](const Outcome& o, const Subject& s) {
         expect_page(o, 1, s, 0);
         expect_clean_end(o);
       }},
      {"Monochrome",
       {key(SCAN_PGDN), type("\x1b")},
       emu::Display::ega_mono,
       true,
       {},
       [](const Outcome& o, const Subject& s) {
         expect_page(o, 1, s, 24);
         EXPECT_EQ(attr_at(o.snapshots[0], 24, 0), status_attr(s));
         expect_clean_end(o);
       }},
      {"ExportCannotBeCreated",
       {key(SCAN_ALT_D), type("j")},
       emu::Display::ega_colour,
       true,
       [](emu::MemoryDevices& d) { d.create_fails = true; },
       [](const Outcome& o, const Subject&) {
         // No Esc is scripted, so the program has to end by itself after the error. If it asked
         // for another key, the script would run out and the exit code would be -1.
         EXPECT_EQ(o.exit_code, 1);
         EXPECT_TRUE(ends_with(o.console, DOS_ERROR));
         EXPECT_TRUE(o.files.empty());
       }},
      {"ShortPrinterWrite",
       {key(SCAN_ALT_P), type("j")},
       emu::Display::ega_colour,
       true,
       [](emu::MemoryDevices& d) { d.printer_short_by = 1; },
       [](const Outcome& o, const Subject&) {
         EXPECT_EQ(o.exit_code, 1);
         EXPECT_TRUE(ends_with(o.console, DOS_ERROR));
       }},
      {"ExportWriteFails",
       {key(SCAN_ALT_D), type("j")},
       emu::Display::ega_colour,
       true,
       [](emu::MemoryDevices& d) { d.file_write_fail_at = 3; },
       [](const Outcome& o, const Subject&) {
         // The files are not examined here, unlike where the file cannot be created: this check
         // covers only the exit code and the message.
         EXPECT_EQ(o.exit_code, 1);
         EXPECT_TRUE(ends_with(o.console, DOS_ERROR));
       }},
  };
}

// These checks look at the exit code and the cursor in place of expect_clean_end. Snapshots 2 and
// 4 of Paging, after the single line moves, have no check of their own; they count when the two
// runs are compared.
std::vector<Scenario> listview_scenarios() {
  using namespace scenarios;
  return {
      {"Paging",
       {key(SCAN_PGDN), key(SCAN_DOWN), key(SCAN_END), key(SCAN_UP), key(SCAN_HOME), type("\x1b")},
       emu::Display::ega_colour,
       true,
       {},
       [](const Outcome& o, const Subject& s) {
         expect_page(o, 0, s, 0);
         expect_page(o, 1, s, 24);
         expect_page(o, 3, s, line_count(s) - 24);
         expect_page(o, 5, s, 0);
         EXPECT_EQ(o.exit_code, 0);
         EXPECT_EQ(o.snapshots.back().cursor_row, 24);
         EXPECT_EQ(o.snapshots.back().cursor_column, 78);
       }},
      {"Mouse",
       {move(11), click(0), click(1)},
       emu::Display::ega_colour,
       true,
       {},
       [](const Outcome& o, const Subject& s) {
         expect_page(o, 1, s, 1);  // motion towards the user scrolls one line down
         // The click pages on from where the motion left the view: 1 + 24 = 25.
         expect_page(o, 2, s, 25);
         EXPECT_EQ(o.exit_code, 0);
       }},
      {"Monochrome",
       {key(SCAN_PGDN), type("\x1b")},
       emu::Display::mda,
       false,
       {},
       [](const Outcome& o, const Subject& s) {
         expect_page(o, 1, s, 24);
         EXPECT_EQ(o.exit_code, 0);
       }},
  };
}

// The console must have the same length for yes, no and a failing printer, so neither the answer
// nor the failure may change how much is written. The exit code is left open: anything but -1
// shows that the program ended before the script ran out.
std::vector<Scenario> listprint_scenarios() {
  using namespace scenarios;
  return {
      {"Yes",
       {type("j")},
       emu::Display::ega_colour,
       true,
       {},
       [](const Outcome& o, const Subject& s) {
         // The expected bytes are the whole text and then two form feeds.
         std::vector<uint8_t> expected = plain_text(s);
         expected.push_back(0x0C);
         expected.push_back(0x0C);
         EXPECT_EQ(o.printer, expected);
         EXPECT_EQ(o.console.size(), 164u + 24u);
         EXPECT_NE(o.exit_code, -1);
       }},
      {"No",
       {type("n")},
       emu::Display::ega_colour,
       true,
       {},
       [](const Outcome& o, const Subject&) {
         EXPECT_TRUE(o.printer.empty());
         EXPECT_EQ(o.console.size(), 164u + 24u);
         EXPECT_NE(o.exit_code, -1);
       }},
      {"FailingPrinter",
       {type("J")},
       emu::Display::ega_colour,
       true,
       [](emu::MemoryDevices& d) { d.printer_fail_at = 0; },
       [](const Outcome& o, const Subject&) {
         EXPECT_TRUE(o.printer.empty());
         EXPECT_NE(o.exit_code, -1);  // a failed write neither stops it nor shows a message
         EXPECT_EQ(o.console.size(), 164u + 24u);
       }},
  };
}

// A German document for the search, each hit after a line that must not match it.
const std::vector<std::string> UMLAUT_LINES = {
    "Umlaute",  // line 0, which a search from the first page never examines
    "Antrag fur Amter",
    "Antrag f\x81r \x8Emter",
    "Die GR\x99SSE",
    "Die GR\x99\xE1"
    "E",
};

// The cells of rows 0 to 23 in attr are exactly count cells of row from column on.
void expect_only_highlight(const Snapshot& shot, uint8_t attr, int row, int column, int count) {
  for (int r = 0; r < 24; ++r) {
    for (int c = 0; c < 80; ++c) {
      // Tested in both directions: a cell inside must have the attribute and a cell outside must
      // not. Row 2, column 7, count 3 means columns 7, 8 and 9.
      const bool inside = r == row && c >= column && c < column + count;
      EXPECT_EQ(attr_at(shot, r, c) == attr, inside) << "row " << r << ", column " << c;
    }
  }
}

// The umlaut document's own: the search folds the umlauts as it folds A to Z.
std::vector<Scenario> umlaut_scenarios() {
  // The literals are split after \xE1 because a hex escape takes every hex digit that follows, and
  // the next letter, e, is one.
  return {
      {"SearchFoldsUmlauts",
       {type("S"), type("F\x9AR\r"), type("S"),
        type("gr\x94\xE1"
             "e\r"),
        type("\x1b")},
       emu::Display::ega_colour,
       true,
       {},
       [](const Outcome& o, const Subject& s) {
         // Five steps and the end of the run make six snapshots; the fixed indices below rely on
         // it.
         ASSERT_EQ(o.snapshots.size(), 6u);
         const uint8_t highlight = static_cast<uint8_t>(status_attr(s) | 0x08);
         // FUeR finds fuer, not fur: line 2, behind "Antrag ".
         EXPECT_EQ(row_chars(o.snapshots[2], 2).substr(7, 3), "f\x81r");
         expect_only_highlight(o.snapshots[2], highlight, 2, 7, 3);
         // groesse with sharp s finds GROesSE with sharp s, not GROeSSE: line 4.
         expect_only_highlight(o.snapshots[4], highlight, 4, 4, 5);
         // Two prompts of 20 bytes, then the three and five characters typed, 48 in all. The Enter
         // keys add nothing, and a bell for a failed search would make it 49.
         EXPECT_EQ(o.console.size(), 2 * 20u + 3u + 5u) << "both prompts and echoes, no bell";
         expect_clean_end(o);
       }},
  };
}

// Lines of 80 letters and one shorter line, exactly as many record bytes as the program holds.
std::vector<std::string> largest_document(Program program) {
  const docbuild::DosCodeImage code = dostest::code_image(program);
  // The bytes from the first record up to the limit of the image; the loop uses them up to the
  // last one.
  size_t room = code.image_limit - code.records_start;
  std::vector<std::string> lines;
  for (char letter = 'a'; room > 0; letter = letter == 'z' ? 'a' : static_cast<char>(letter + 1)) {
    // One byte of room is kept for the record's length byte. With 200 bytes of room the lines have
    // 80, 80 and 37 letters: 81 + 81 + 38 = 200. If a single byte remains, the last line is empty,
    // so room reaches 0 exactly and never wraps.
    const size_t length = std::min<size_t>(80, room - 1);
    lines.push_back(std::string(length, letter));
    room -= length + 1;
  }
  return lines;
}

}  // namespace

// The map is built on the first call and never changed, so the references stay valid. The tests
// name a scenario by its index in the vector, so the order must be the same on every call.
const std::vector<Scenario>& scenarios_of(Program program) {
  static const std::map<Program, std::vector<Scenario>> all = {
      {Program::pageview, pageview_scenarios()},
      {Program::listview, listview_scenarios()},
      {Program::listprint, listprint_scenarios()}};
  return all.at(program);
}

// After the deliveries (documents/CMakeLists.txt's table, tests/delivered.h), these.
const SubjectSource TEST_SUBJECTS[] = {
    {"Numbered100", Program::pageview, nullptr},
    {"Numbered55", Program::listview, nullptr},
    {"TabsAndEmptyLines", Program::listprint, nullptr},
    {"Umlauts", Program::pageview, nullptr, &UMLAUT_LINES, umlaut_scenarios},
    // Documents that fill the segment up to .bss: the stack and .bss are right above them.
    {"LargestPageview", Program::pageview, nullptr},
    {"LargestListview", Program::listview, nullptr},
    {"LargestListprint", Program::listprint, nullptr},
};

// The vector is static because callers keep pointers to its elements. The span and those pointers
// hold as long as nothing is added after the first call.
std::span<const SubjectSource> subject_sources() {
  static const std::vector<SubjectSource> all = [] {
    std::vector<SubjectSource> subjects;
    for (const delivered::Document& d : delivered::DOCUMENTS)
      subjects.push_back({d.dos_name, d.program, d.name});
    subjects.insert(subjects.end(), std::begin(TEST_SUBJECTS), std::end(TEST_SUBJECTS));
    return subjects;
  }();
  return all;
}

// Own scenarios are made once and kept under the source's name, so two sources with own scenarios
// need different names. Map nodes do not move, and the returned reference survives later
// insertions.
const std::vector<Scenario>& scenarios_of(const SubjectSource& source) {
  if (source.own_scenarios == nullptr) return scenarios_of(source.program);
  static std::map<std::string, std::vector<Scenario>> own;
  auto [slot, added] = own.try_emplace(source.name);
  if (added) slot->second = source.own_scenarios();
  return slot->second;
}

// Made on first use and kept by name, so names must be unique among all sources. The order of the
// branches matters: the sources with lines and the "Largest" ones have no document either, and
// would get the small default document of their program if those branches came first.
const Subject& subject(const SubjectSource& source) {
  static std::map<std::string, std::unique_ptr<Subject>> loaded;
  auto& slot = loaded[source.name];
  if (!slot) {
    if (source.lines != nullptr) {
      slot = std::make_unique<Subject>(
          scenarios::made(source.name, source.program, fixture::image(*source.lines)));
    } else if (std::string(source.name).rfind("Largest", 0) == 0) {
      slot = std::make_unique<Subject>(scenarios::made(
          source.name, source.program, fixture::image(largest_document(source.program))));
    } else if (source.document != nullptr) {
      slot = std::make_unique<Subject>(
          scenarios::delivered(source.name, source.program, source.document));
    } else if (source.program == Program::pageview) {
      slot = std::make_unique<Subject>(
          scenarios::made(source.name, source.program, fixture::numbered_image(100)));
    } else if (source.program == Program::listview) {
      slot = std::make_unique<Subject>(
          scenarios::made(source.name, source.program, fixture::numbered_image(55)));
    } else {
      // Covers what the printing must get right: a TAB between letters, an empty line, a line of
      // one TAB, and bytes above 0x7F.
      slot = std::make_unique<Subject>(scenarios::made(
          source.name, source.program, fixture::image({"a\tb", "", "\t", "\xC4\xC4 Zeile \xB3"})));
    }
  }
  return *slot;
}

}  // namespace scenarios
