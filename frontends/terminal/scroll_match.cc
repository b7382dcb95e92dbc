// SPDX-License-Identifier: MIT
#include "frontends/terminal/scroll_match.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>

namespace terminal {
namespace {

// Shifts costed in full: the ones that bring the most rows to their place.
constexpr size_t SHIFTS_TRIED = 4;

}  // namespace

int best_shift(const std::vector<RowKey>& shown, const std::vector<RowKey>& wanted,
               const ShiftCosts& costs) {
  const int rows = static_cast<int>(wanted.size());
  const auto same = [&](int w, int s) { return wanted[w] && shown[s] == wanted[w]; };
  // Each row that is wrong now votes for every shift that would bring it a row that is right.
  std::map<int, int> votes;
  for (int w = 0; w < rows; ++w) {
    if (!wanted[w] || same(w, w)) continue;
    for (int s = 0; s < rows; ++s) {
      if (s != w && same(w, s)) ++votes[s - w];
    }
  }
  std::vector<std::pair<int, int>> ranked(votes.begin(), votes.end());
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : std::abs(a.first) < std::abs(b.first);
  });
  if (ranked.size() > SHIFTS_TRIED) ranked.resize(SHIFTS_TRIED);

  if (ranked.empty()) return 0;

  // The bytes left after a shift by k, counted only until they pass bound.
  const auto bytes_left = [&](int k, int bound) {
    int bytes = 0;
    for (int w = 0; w < rows && bytes <= bound; ++w) {
      const int s = w + k;
      if (s < 0 || s >= rows) {
        bytes += costs.row(w, -1);
      } else if (!same(w, s)) {
        bytes += costs.row(w, s);
      }
    }
    return bytes;
  };
  int best = 0;
  int least = std::numeric_limits<int>::max();
  for (const auto& [k, _] : ranked) {
    const std::optional<int> scroll = costs.scroll(k);
    if (!scroll || *scroll >= least) continue;
    const int total = bytes_left(k, least - *scroll) + *scroll;
    if (total < least) {
      least = total;
      best = k;
    }
  }
  // Staying is as good where it costs no more.
  return best != 0 && bytes_left(0, least) > least ? best : 0;
}

}  // namespace terminal
