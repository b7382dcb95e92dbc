// SPDX-License-Identifier: MIT
// The image slot of a terminal program, read from the program's own file. The slot lies in a
// section that the kernel does not load (.lesomatik_slot, after every loaded segment), so that
// a file cut short inside its document (a download broken off) still starts: the program then
// finds that its file ends before its parts do, and says so, instead of the kernel ending it
// with a segmentation fault.
#pragma once

#include <string>

#include "frontends/runtime/native_slot.h"

namespace runtime {

// The name of the section that holds the slot.
inline constexpr char SLOT_SECTION[] = ".lesomatik_slot";

// Reads the slot from the file this process runs (/proc/self/exe, or where /proc is not mounted
// the path it was started by, AT_EXECFN). False with refusal set (one line, the program's name
// not in it) when the file cannot be read, is cut short, or has no slot section.
bool read_own_slot(NativeSlot& slot, std::string& refusal);

// The same for the ELF file open as fd; exposed for the tests.
bool read_slot_section(int fd, NativeSlot& slot, std::string& refusal);

}  // namespace runtime
