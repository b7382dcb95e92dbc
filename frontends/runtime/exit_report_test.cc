// SPDX-License-Identifier: MIT
// The exit status and the lines told for each way a run can end.
#include "frontends/runtime/exit_report.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

using image_check::Program;
using Lines = std::vector<std::string>;

// Runs exit_report over a table of run ends and compares the status and the lines told, then
// checks both refusal messages word for word. The table mixes exit codes with failures from the
// devices and the front end to show which status wins: a failure gives 1, a break keeps 130 over
// it, and a fault gives 70. Losing the status does not silence a failure, so its line is still
// expected.
TEST(ExitReport, StatusAndLinesForEachEnd) {
  const struct {
    const char* name;
    // Matters only when the exit code is 1: pageview's line then starts with "DOS Fehler ! ",
    // listprint's does not.
    Program program;
    // Fields left out of the initialisers keep their defaults, so {} is a run with no exit code.
    // Those given have to follow RunEnd's order of declaration.
    RunEnd end;
    int status;
    Lines lines;
  } cases[] = {
      {"the program's own exit", Program::pageview, {.exit_code = 0}, 0, {}},
      {"a break", Program::listview, {.exit_code = 130}, 130, {}},
      {"out of piped input: a no", Program::listprint, {}, 0, {}},
      {"pageview repeats its DOS error and says why",
       Program::pageview,
       {.exit_code = 1, .device_failure = "INFOTXT.TXT: Is a directory"},
       1,
       {"DOS Fehler ! INFOTXT.TXT: Is a directory"}},
      {"listprint showed nothing: only why",
       Program::listprint,
       {.exit_code = 1, .device_failure = "/dev/full: No space left on device"},
       1,
       {"/dev/full: No space left on device"}},
      {"a failed write the devices cannot explain",
       Program::listprint,
       {.exit_code = 1},
       1,
       {"a write to the printer or a file failed"}},
      {"a print job's failure known only at the end",
       Program::pageview,
       {.exit_code = 0, .late_device_failures = {"printer command \"x\" exited with status 3"}},
       1,
       {"printer command \"x\" exited with status 3"}},
      {"a break stays a break, and a late failure is still told",
       Program::pageview,
       {.exit_code = 130, .late_device_failures = {"lp: no queue"}},
       130,
       {"lp: no queue"}},
      {"the front end's failures",
       Program::listprint,
       {.exit_code = 0, .front_end_failures = {"standard output: No space left on device"}},
       1,
       {"standard output: No space left on device"}},
      {"a terminal gone away",
       Program::listview,
       {.front_end_failures = {"the terminal has gone away"}},
       1,
       {"the terminal has gone away"}},
      {"a fault outweighs everything, and everything is still told",
       Program::pageview,
       {.fault = "write outside video memory",
        .late_device_failures = {"lp: no queue"},
        .front_end_failures = {"the terminal has gone away"}},
       70,
       {"lp: no queue", "the terminal has gone away",
        "internal fault: write outside video memory"}},
  };
  for (const auto& c : cases) {
    const ExitReport report = exit_report(c.end, c.program);
    // All cases share one test, so the name tells which failed, and EXPECT lets the rest still
    // run.
    EXPECT_EQ(report.status, c.status) << c.name;
    // Whole vectors are compared: a missing, extra or reordered line fails.
    EXPECT_EQ(report.lines, c.lines) << c.name;
  }
}

TEST(ExitReport, RefusalsSayWhatToDo) {
  EXPECT_EQ(damaged_document_message("line 4 runs past its end"),
            "the document in this program is damaged (line 4 runs past its end); make the "
            "program again with docbuild");
  EXPECT_EQ(no_document_message(),
            "this runtime carries no document; make a program with docbuild");
}

}  // namespace
}  // namespace runtime
