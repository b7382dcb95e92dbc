// SPDX-License-Identifier: MIT
// Alt-P and Alt-D on the emulated PC: the questions, the answers, the bytes written and the page
// that comes back.
#include <gtest/gtest.h>

#include <functional>

#include "input/key_event.h"
#include "tests/support/fixture_image.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_rows.h"
#include "tests/viewer_commands/commands_fixture.h"
#include "viewer/pageview.h"

namespace {

using commands::EXPORT_QUESTION;
using commands::PRINT_QUESTION;
using commands::snapshot;
using commands::text;
using emu::line_in_row;

// Drives the print and export commands through scripted key presses and compares what reached the
// printer or the file, the console and the screen. A Command record holds what differs between the
// two, so most tests loop over both with one script, and written() picks the matching output.
// Scripts are built first and run inside run_program; device contents are checked after it
// returns, while screen checks sit in the script because they depend on the moment.
struct Command {
  const char* name;
  uint8_t scan;
  const std::string* question;
  int column;
};
// The last number is the column where the question starts on row 10. The 22 characters of the
// print question fill columns 29 to 50, the 68 of the export question columns 5 to 72.
const Command PRINT{"print", SCAN_ALT_P, &PRINT_QUESTION, 29};
const Command EXPORT{"export", SCAN_ALT_D, &EXPORT_QUESTION, 5};

// What a command wrote: the printer's bytes, or the export file's.
std::optional<std::string> written(const Command& command,
                                   const commands::RecordingDevices& devices,
                                   const std::string& name = "INFOTXT.TXT") {
  if (command.scan == SCAN_ALT_P) {
    // The printer keeps only bytes, so an empty one means nothing was written. An export file that
    // was created but left empty gives an empty string instead, which tells it apart from no file.
    if (devices.printer.empty()) return std::nullopt;
    return text(devices.printer);
  }
  const auto file = devices.files.find(name);
  if (file == devices.files.end()) return std::nullopt;
  return text(file->second);
}

TEST(PrintAndExport, WriteEachLineExpandedWithMarkupKeptAndOneCrLf) {
  // "fett" is a separate literal because its f would otherwise be read as part of the hex escape.
  // The string with a NUL needs its length of 5, or it would end after the x.
  const std::vector<std::string> lines = {
      "A\tB",
      "\xE0"
      "fett"
      "\xE0"
      " \xE2x\xE2 \xF1",
      "",
      "\t\t\t\t\t\t\t\t\t\t",
      std::string("x\0y\xFFz", 5),
      "Ende",
  };
  // A tab becomes eight spaces wherever it stands, not a jump to the next multiple of eight, which
  // after "A" would be seven. Ten tabs therefore give 80 spaces. The length 7 is the five bytes
  // plus CR LF.
  const std::string expected =
      "A        B\r\n"
      "\xE0"
      "fett"
      "\xE0"
      " \xE2x\xE2 \xF1\r\n"
      "\r\n" +
      std::string(80, ' ') + "\r\n" + std::string("x\0y\xFFz\r\n", 7) + "Ende\r\n";
  for (const Command& command : {PRINT, EXPORT}) {
    SCOPED_TRACE(command.name);
    commands::RecordingDevices devices;
    emu::Script script;
    script.key(command.scan).type("j").type("\x1b");
    const auto exit =
        emu::run_program(pageview_main, fixture::image(lines), script, {.devices = &devices});
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->code, 0);
    EXPECT_EQ(written(command, devices), expected);
  }
}

TEST(PrintAndExport, DocumentOfNLinesGivesExactlyNCrLfPairs) {
  for (const Command& command : {PRINT, EXPORT}) {
    SCOPED_TRACE(command.name);
    commands::RecordingDevices devices;
    emu::Script script;
    script.key(command.scan).type("J").type("\x1b");
    emu::run_program(pageview_main, fixture::numbered_image(530), script, {.devices = &devices});
    // Comparing the whole text catches a missing line as well as an extra CR LF or a form feed at
    // a page boundary.
    EXPECT_EQ(written(command, devices), commands::numbered_output(530));
  }
}

// Each answer, at each question: a yes writes the whole document, anything else nothing; either
// way the page that was shown comes back and the program goes on.
TEST(PrintAndExport, AnswersAtTheQuestion) {
  struct Answer {
    const char* name;
    // Appends the answer to the script, so it has to be called after the command key is queued and
    // before the steps that check the result.
    std::function<void(emu::Script&)> give;
    bool yes;
  };
  // 0x4A is also the character code of J, which is why that extended key counts as a yes. PgDn is
  // used up as a no and must not page as well.
  const std::vector<Answer> answers = {
      {"j", [](emu::Script& s) { s.type("j"); }, true},
      {"J", [](emu::Script& s) { s.type("J"); }, true},
      {"extended 4Ah", [](emu::Script& s) { s.key(0x4A); }, true},  // extended is not looked at
      {"n", [](emu::Script& s) { s.type("n"); }, false},
      {"N", [](emu::Script& s) { s.type("N"); }, false},
      {"ESC", [](emu::Script& s) { s.type("\x1b"); }, false},
      {"right click", [](emu::Script& s) { s.click(1); }, false},
      {"left click", [](emu::Script& s) { s.click(0); }, false},
      {"PgDn", [](emu::Script& s) { s.key(SCAN_PGDN); }, false},
      {"digit", [](emu::Script& s) { s.type("5"); }, false},
      {"Enter", [](emu::Script& s) { s.type("\r"); }, false},
      {"k", [](emu::Script& s) { s.type("k"); }, false},
  };
  for (const Command& command : {PRINT, EXPORT}) {
    for (const Answer& answer : answers) {
      SCOPED_TRACE(std::string(command.name) + " answered " + answer.name);
      commands::RecordingDevices devices;
      std::vector<emu::Cell> page;
      emu::Script script;
      // Starting from the second page makes a wrong return to the top visible.
      script.key(SCAN_PGDN).expect([&] { page = snapshot(); }).key(command.scan);
      answer.give(script);
      script
          .expect([&] {
            EXPECT_EQ(snapshot(), page) << emu::screen_text(emu::machine());
            EXPECT_EQ(line_in_row(0), 24);
          })
          .key(SCAN_PGDN)
          .expect([] { EXPECT_EQ(line_in_row(0), 48); })
          .type("\x1b");
      const auto exit = emu::run_program(pageview_main, fixture::numbered_image(100), script,
                                         {.devices = &devices});
      EXPECT_TRUE(script.finished());
      ASSERT_TRUE(exit);
      EXPECT_EQ(exit->code, 0);
      if (answer.yes) {
        EXPECT_EQ(written(command, devices), commands::numbered_output(100));
      } else {
        // For export this means more than an empty file: a no must come before the file is created
        // at all.
        EXPECT_EQ(written(command, devices), std::nullopt);
        EXPECT_TRUE(devices.created.empty());
      }
      // The answer itself is not echoed, so the question is the entire console output.
      EXPECT_EQ(text(emu::machine().console_output), *command.question);
    }
  }
}

// While a question waits: the text area is cleared, the question stands at its place in the
// attribute of the cleared cells, and the status row is untouched.
TEST(PrintAndExport, QuestionOnClearedTextArea) {
  const fixture::Header header;
  for (const Command& command : {PRINT, EXPORT}) {
    SCOPED_TRACE(command.name);
    commands::RecordingDevices devices;
    std::vector<emu::Cell> before;
    emu::Script script;
    script.expect([&] { before = snapshot(); })
        .key(command.scan)
        .expect([&] {
          const std::vector<emu::Cell> now = snapshot();
          const std::string& question = *command.question;
          for (int row = 0; row < 24; ++row) {
            for (int column = 0; column < 80; ++column) {
              // Negative to the left of the question. For print, column 29 gives offset 0, the
              // leading space, and column 30 gives the D.
              const int offset = column - command.column;
              const bool in_question =
                  row == 10 && offset >= 0 && offset < static_cast<int>(question.size());
              // Cleared cells hold 0, not a space, so the blanks inside the question can be told
              // from the area around it.
              const emu::Cell expected{
                  in_question ? static_cast<uint8_t>(question[offset]) : uint8_t{0},
                  header.text_attr};
              // Stops at the first wrong cell instead of reporting up to 1920 of them; it leaves
              // only this lambda, and the script goes on.
              ASSERT_EQ(now[row * 80 + column], expected) << "row " << row << " column " << column;
            }
          }
          for (int column = 0; column < 80; ++column) {
            EXPECT_EQ(now[24 * 80 + column], before[24 * 80 + column])
                << "status column " << column;
          }
        })
        .type("n")
        .type("\x1b");
    emu::run_program(pageview_main, fixture::numbered_image(30, header), script,
                     {.devices = &devices});
    EXPECT_TRUE(script.finished());
  }
}

TEST(Export, ReplacesAnExistingFileNamedByTheHeaderAndClosesIt) {
  fixture::Header header;
  header.export_name = "SHARETXT.TXT";
  commands::RecordingDevices devices;
  // The 40 lines come to 390 bytes, so any x left over from the 5000 would show that the old
  // content was not cut off.
  devices.files["SHARETXT.TXT"].assign(5000, 'x');
  emu::Script script;
  script.key(SCAN_ALT_D).type("j").type("\x1b");
  const auto exit = emu::run_program(pageview_main, fixture::numbered_image(40, header), script,
                                     {.devices = &devices});
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->code, 0);
  ASSERT_EQ(devices.created.size(), 1u);
  EXPECT_EQ(devices.created[0].name, "SHARETXT.TXT");
  EXPECT_EQ(devices.created[0].attributes, 0);
  // Exactly one close, and on the handle that the create returned.
  EXPECT_EQ(devices.closed, std::vector<uint16_t>{devices.created[0].handle});
  // Rules out a second file under the default name.
  EXPECT_EQ(devices.files.size(), 1u);
  EXPECT_EQ(written(EXPORT, devices, "SHARETXT.TXT"), commands::numbered_output(40));
  // No message tells that the file was written: only the question went to the console.
  EXPECT_EQ(text(emu::machine().console_output), EXPORT_QUESTION);
}

}  // namespace
