// Running pageview on the emulated PC for the spine's scenario tests.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/emu/machine.h"
#include "tests/support/script.h"

namespace spine {

// Resets the machine, loads image, attaches script and runs pageview until it ends or the
// script runs out.
std::optional<emu::ProgramExit> run_pageview(const std::vector<uint8_t>& image, emu::Script& script,
                                             emu::Display display = emu::Display::ega_colour,
                                             bool mouse = true);

// The characters of a row with the trailing cleared cells (00h) and blanks removed.
std::string row_text(int row);

// The line index a numbered fixture line shows in row, or -1 when the row holds no such line.
int line_in_row(int row);

}  // namespace spine
