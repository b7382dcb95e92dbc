// SPDX-License-Identifier: MIT
// A printer or export write that fails or falls short, a failed CR LF, create or close: the DOS
// error message after the question, exit code 1, the screen as it was, and nothing more written.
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
using commands::numbered_output;
using commands::PRINT_QUESTION;
using commands::RecordingDevices;
using commands::text;

const std::string DOS_ERROR = "DOS Fehler !    \r\n";
constexpr int LINES = 30;

struct Failure {
  const char* name;
  uint8_t command;
  std::function<void(RecordingDevices&)> arrange;
  std::string written;  // what reached the printer or the file before the failure
  int writes;           // write calls made, the failing one included
  bool closed;          // the export file was (tried to be) closed
};

TEST(WriteFailure, EndsWithDosErrorAndExitCodeOne) {
  const std::string line0 = "Zeile 0";
  const std::vector<Failure> failures = {
      {"printer fails on the first line", SCAN_ALT_P,
       [](RecordingDevices& d) { d.printer_fail_at = 0; }, "", 1, false},
      {"printer fails on the fourth line", SCAN_ALT_P,
       [](RecordingDevices& d) { d.printer_fail_at = 6; }, numbered_output(3), 7, false},
      {"printer fails on the last line", SCAN_ALT_P,
       [](RecordingDevices& d) { d.printer_fail_at = 2 * (LINES - 1); }, numbered_output(LINES - 1),
       2 * LINES - 1, false},
      {"printer takes two bytes too few", SCAN_ALT_P,
       [](RecordingDevices& d) { d.printer_short_by = 2; }, "Zeile", 1, false},
      {"printer fails the CR LF only", SCAN_ALT_P,
       [](RecordingDevices& d) {
         d.printer_fail_at = 1;
         d.printer_fail_sticky = false;
       },
       line0, 2, false},
      {"export file cannot be created", SCAN_ALT_D,
       [](RecordingDevices& d) { d.create_fails = true; }, "", 0, false},
      {"export fails on the first line", SCAN_ALT_D,
       [](RecordingDevices& d) { d.file_write_fail_at = 0; }, "", 1, false},
      {"export fails on the third line", SCAN_ALT_D,
       [](RecordingDevices& d) { d.file_write_fail_at = 4; }, numbered_output(2), 5, false},
      {"export takes one byte too few", SCAN_ALT_D,
       [](RecordingDevices& d) { d.file_short_at = 2; }, numbered_output(1) + "Zeile ", 3, false},
      {"export fails the CR LF only", SCAN_ALT_D,
       [](RecordingDevices& d) { d.file_write_fail_at = 3; }, numbered_output(1) + "Zeile 1", 4,
       false},
      {"export file cannot be closed", SCAN_ALT_D,
       [](RecordingDevices& d) { d.close_fails = true; }, numbered_output(LINES), 2 * LINES, true},
  };
  const fixture::Header header;
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.name);
    RecordingDevices devices;
    failure.arrange(devices);
    emu::Script script;
    script.key(SCAN_PGDN).key(failure.command).type("j");
    const auto exit = emu::run_program(pageview_main, fixture::numbered_image(LINES, header),
                                       script, {.devices = &devices});
    EXPECT_TRUE(script.finished());
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->code, 1);
    EXPECT_FALSE(exit->by_break);

    const bool print = failure.command == SCAN_ALT_P;
    const std::string& question = print ? PRINT_QUESTION : EXPORT_QUESTION;
    EXPECT_EQ(text(emu::machine().console_output), question + DOS_ERROR);
    if (print) {
      EXPECT_EQ(text(devices.printer), failure.written);
      EXPECT_EQ(devices.printer_writes, failure.writes);
    } else {
      const auto file = devices.files.find("INFOTXT.TXT");
      EXPECT_EQ(file == devices.files.end() ? "" : text(file->second), failure.written);
      EXPECT_EQ(devices.file_writes, failure.writes);
      EXPECT_EQ(devices.closed.size(), failure.closed ? 1u : 0u);
    }

    // The screen is left as the failure found it: the question with the message after it on the
    // cleared text area, the status row, and the cursor in its own shape again.
    const emu::Machine& m = emu::machine();
    const int column = print ? 29 : 5;
    EXPECT_EQ((m.row_chars(10) + m.row_chars(11)).substr(column, question.size() + 12),
              question + "DOS Fehler !");
    EXPECT_EQ(m.cell(0, 0), (emu::Cell{0x00, header.text_attr}));
    EXPECT_EQ(m.cell(23, 79), (emu::Cell{0x00, header.text_attr}));
    EXPECT_EQ(m.cell(24, 1), (emu::Cell{'E', header.status_attr}));
    EXPECT_EQ(m.cursor_start, 6);
    EXPECT_EQ(m.cursor_end, 7);
  }
}

}  // namespace
