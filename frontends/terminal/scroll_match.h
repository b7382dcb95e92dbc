// SPDX-License-Identifier: MIT
// How far the page rows moved against what the terminal shows: the shift of a band of rows that,
// scrolled by the terminal, leaves the fewest bytes to write.
#pragma once

#include <stdint.h>

#include <functional>
#include <optional>
#include <vector>

namespace terminal {

// A row as a key: rows with the same key look the same (almost surely: the keys only say which
// shifts are worth costing). Nothing for a row the terminal may not show as it was told.
using RowKey = std::optional<uint64_t>;

struct ShiftCosts {
  // The cells of wanted row w (an index into the band) that would differ from shown row s; s is
  // -1 for a row that the scroll brings in.
  std::function<int(int wanted, int shown)> row;
  // The bytes that scroll the band by k rows (up for k > 0), or nothing where it cannot.
  std::function<std::optional<int>(int k)> scroll;
};

// The shift k that leaves the fewest bytes, the scroll's own counted in; 0 for none. After a
// shift up by k, row r shows what row r + k showed.
int best_shift(const std::vector<RowKey>& shown, const std::vector<RowKey>& wanted,
               const ShiftCosts& costs);

}  // namespace terminal
