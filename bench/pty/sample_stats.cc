// SPDX-License-Identifier: MIT
#include "bench/pty/sample_stats.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace ptybench {

namespace {

double rank(const std::vector<double>& sorted, double q) {
  // Four values at q 0.25 give position 0.75: a quarter of the first value plus three quarters of
  // the second. An empty vector would make size() - 1 wrap around, which spread_of rules out.
  const double at = q * static_cast<double>(sorted.size() - 1);
  const size_t below = static_cast<size_t>(at);
  // The last value has no neighbour above it; a single value is its own median and quartiles.
  if (below + 1 >= sorted.size()) return sorted.back();
  const double part = at - static_cast<double>(below);
  return sorted[below] + part * (sorted[below + 1] - sorted[below]);
}

}  // namespace

Spread spread_of(std::vector<double> values) {
  if (values.empty()) throw std::invalid_argument("no measurements");
  std::sort(values.begin(), values.end());
  Spread s;
  s.count = values.size();
  s.median = rank(values, 0.5);
  s.low = rank(values, 0.25);
  s.high = rank(values, 0.75);
  s.min = values.front();
  s.max = values.back();
  return s;
}

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string median_and_quartiles(const Spread& s, int decimals) {
  return fixed(s.median, decimals) + " (" + fixed(s.low, decimals) + "–" + fixed(s.high, decimals) +
         ")";
}

std::string median_and_range(const Spread& s, int decimals) {
  return fixed(s.median, decimals) + " (" + fixed(s.min, decimals) + "–" + fixed(s.max, decimals) +
         ")";
}

}  // namespace ptybench
