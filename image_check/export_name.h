// SPDX-License-Identifier: MIT
// The export file name a document header carries: a plain DOS file name that pageview creates in
// the current directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace image_check {

// Why name is not a plain DOS file name (1 to 8 characters, optionally a dot and 1 to 3 more, no
// drive, no path), or nothing when it is one.
std::optional<std::string> export_name_problem(std::string_view name);

}  // namespace image_check
