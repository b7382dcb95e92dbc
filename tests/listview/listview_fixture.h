// SPDX-License-Identifier: MIT
// What listview's screen shows.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "platform/emu/machine.h"

namespace listview_test {

// The screen shows the page of lines first .. first + count - 1 in rows 0 to count - 1 and the
// rows below as cleared cells (00h in cleared_attr). An empty string when it does, else what
// differs.
std::string page_mismatch(int first, int count, uint8_t cleared_attr = 0x1F);

// The 79 bytes listview's status row shows.
std::string status_text();

}  // namespace listview_test
