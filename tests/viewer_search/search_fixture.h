// Running pageview on the emulated PC for the scenario tests of the page jump and the search.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/emu/machine.h"
#include "tests/support/fixture_image.h"
#include "tests/support/script.h"

namespace search_test {

// Resets the machine, loads image, attaches script and runs pageview until the script runs out.
void run_pageview(const std::vector<uint8_t>& image, emu::Script& script,
                  emu::Display display = emu::Display::ega_colour);

// n numbered lines ("Zeile 0", ...) with some of them replaced.
std::vector<std::string> lines_with(int n, const std::vector<std::pair<int, std::string>>& edits);

// The line index a numbered line shows in row, or -1 when the row holds none.
int line_in_row(int row);

std::string chars(int row, int first, int count);

// The status row exactly as pageview draws it: status_text in status_attr, cursor hidden.
void expect_status_row(uint8_t status_attr = 0x4E);

// Cells of the text area whose attribute is attr, as "row:column" in reading order.
std::vector<std::string> cells_in(uint8_t attr);
std::vector<std::string> cell_run(int row, int first, int count);

}  // namespace search_test
