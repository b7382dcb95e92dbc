// SPDX-License-Identifier: MIT
#include "frontends/runtime/exit_report.h"

namespace runtime {
namespace {

// The devices' part of the report. pageview has shown "DOS Fehler !" on its screen when a write
// failed; its line repeats those words and adds why.
void add_device_failures(const RunEnd& end, image_check::Program program, ExitReport& report) {
  for (const std::string& line : end.late_device_failures) {
    report.lines.push_back(line);
    report.status = EXIT_FAILED;
  }
  if (end.exit_code == EXIT_FAILED) {
    const std::string why =
        end.device_failure.empty() ? "a write to the printer or a file failed" : end.device_failure;
    report.lines.push_back((program == image_check::Program::pageview ? "DOS Fehler ! " : "") +
                           why);
  }
}

}  // namespace

std::string no_document_message() {
  return "this runtime carries no document; make a program with docbuild";
}

std::string damaged_document_message(std::string_view fault) {
  return "the document in this program is damaged (" + std::string(fault) +
         "); make the program again with docbuild";
}

ExitReport exit_report(const RunEnd& end, image_check::Program program) {
  ExitReport report;
  report.status = end.exit_code.value_or(0);
  add_device_failures(end, program, report);
  for (const std::string& line : end.front_end_failures) {
    report.lines.push_back(line);
    report.status = EXIT_FAILED;
  }
  if (end.exit_code == EXIT_BREAK) report.status = EXIT_BREAK;
  if (!end.fault.empty()) {
    report.lines.push_back("internal fault: " + end.fault);
    report.status = EXIT_INTERNAL_FAULT;
  }
  return report;
}

}  // namespace runtime
