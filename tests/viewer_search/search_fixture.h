// SPDX-License-Identifier: MIT
// What the scenario tests of the page jump and the search look for on the screen.
#pragma once

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/emu/machine.h"
#include "tests/support/fixture_image.h"

namespace search_test {

// n numbered lines ("Zeile 0", ...) with some of them replaced.
std::vector<std::string> lines_with(int n, const std::vector<std::pair<int, std::string>>& edits);

// The status row exactly as pageview draws it: status_text in status_attr, cursor hidden.
void expect_status_row(uint8_t status_attr = 0x4E);

// Cells of the text area whose attribute is attr, as "row:column" in reading order.
std::vector<std::string> cells_in(uint8_t attr);
std::vector<std::string> cell_run(int row, int first, int count);

}  // namespace search_test
