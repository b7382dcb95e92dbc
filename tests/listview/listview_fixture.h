// Running listview on the emulated PC, and what its screen shows.
#pragma once

#include <stdint.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/emu/machine.h"
#include "tests/support/script.h"

namespace listview_test {

// Resets the machine, loads image, lets prepare set up what the screen held before, attaches
// script and runs listview until it ends or the script runs out.
std::optional<emu::ProgramExit> run_listview(
    const std::vector<uint8_t>& image, emu::Script& script,
    emu::Display display = emu::Display::ega_colour, bool mouse = true,
    const std::function<void(emu::Machine&)>& prepare = {});

// The line a numbered fixture line shows in row ("Zeile 12" gives 12), or -1.
int line_in_row(int row);

// The screen shows the page of lines first .. first + count - 1 in rows 0 to count - 1 and the
// rows below as cleared cells (00h in cleared_attr). An empty string when it does, else what
// differs.
std::string page_mismatch(int first, int count, uint8_t cleared_attr = 0x1F);

// The 79 bytes listview's status row shows.
std::string status_text();

}  // namespace listview_test
