// SPDX-License-Identifier: MIT
// Median and spread of a series of measurements, and their wording in the results table.
#pragma once

#include <string>
#include <vector>

namespace ptybench {

struct Spread {
  double median = 0;
  double low = 0;   // first quartile
  double high = 0;  // third quartile
  double min = 0;
  double max = 0;
  size_t count = 0;
};

// REQUIRES: values is not empty. Quartiles by linear interpolation between ranks.
Spread spread_of(std::vector<double> values);

// "12.3 (11.9–13.0)" with the given number of decimals: median (first–third quartile).
std::string median_and_quartiles(const Spread& s, int decimals);

// "1718 (1702–1730)": median (smallest–largest), for counts.
std::string median_and_range(const Spread& s, int decimals);

std::string fixed(double value, int decimals);

}  // namespace ptybench
