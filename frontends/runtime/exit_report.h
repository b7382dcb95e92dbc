// SPDX-License-Identifier: MIT
// What a program tells its user, and the status it ends with, when it refuses to start and when
// it has run: one place for every front end. The native shell writes the lines to stderr with
// the program's name in front; a front end without a process shows them its own way.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image_check/image_check.h"

namespace runtime {

// Printing, an export or the terminal failed; also the programs' own exit code after a failed
// write.
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_CANNOT_START = 2;
constexpr int EXIT_INTERNAL_FAULT = 70;
// Ctrl-C: the user ended the program, whatever else went wrong (that is still told).
constexpr int EXIT_BREAK = 130;

// The refusals of a program whose document is missing or broken (exit status 2).
std::string no_document_message();
// fault: what the image check found.
std::string damaged_document_message(std::string_view fault);

// How a run ended, gathered by the shell from the machine, the devices and the front end.
struct RunEnd {
  // The program's exit code (130 after a break); none when the run stopped because the front end
  // had no more input for it (what that means, the front end says in its failures).
  std::optional<int> exit_code{};
  std::string fault{};  // not empty: the program broke a rule of the machine
  // From the devices: failures known only at the end (a print job's status), and why the write
  // failed that made the program end with EXIT_FAILED.
  std::vector<std::string> late_device_failures{};
  std::string device_failure{};
  // From the front end: what the user did not get (output, a terminal that went away).
  std::vector<std::string> front_end_failures{};
};

struct ExitReport {
  int status = 0;
  std::vector<std::string> lines;  // one message each, in the order told
};

ExitReport exit_report(const RunEnd& end, image_check::Program program);

}  // namespace runtime
