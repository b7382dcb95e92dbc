// SPDX-License-Identifier: MIT
// What docbuild warns of: a document it can build, but that would not show as its author meant
// it. A markup character that reads like prose (a lone α, an α inside a word) switches colours
// and shows nothing; characters stored other than as they stand are told once each, with their
// count and first places.
#pragma once

#include <stdint.h>

#include <array>
#include <string>

#include "tools/docbuild/diagnostic.h"
#include "tools/docbuild/line_decoder.h"

namespace docbuild {

// Warns of the markup characters (pairs 1 to 3) of line number that read like prose: a count on
// the line that leaves a colour switched on to its end, or one between two letters.
void check_markup(const std::string& file, int number, const LineBytes& line,
                  const ByteOrigins& origins, const std::array<uint8_t, 3>& markup,
                  DiagnosticList& warnings);

// One warning for each kind of character that report says was stored other than as it stood.
void report_warnings(const std::string& file, const DecodeReport& report, DiagnosticList& warnings);

}  // namespace docbuild
