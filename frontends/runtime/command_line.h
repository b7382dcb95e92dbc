// SPDX-License-Identifier: MIT
// The two questions a reader can ask a program on its command line, what it is (--help) and
// which version (--version), answered before the document is looked at. Every other argument
// is ignored, as the DOS program ignores its command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontends/runtime/native_slot.h"

namespace runtime {

// The text to print and exit 0 with, for the first --help or --version among the arguments;
// nothing when there is neither and the program is to run. name: the program's file name.
std::optional<std::string> command_line_answer(SlotProgram program, std::string_view name, int argc,
                                               const char* const* argv);

}  // namespace runtime
