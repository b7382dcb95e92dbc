// SPDX-License-Identifier: MIT
#include "frontends/terminal/cell_style.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

// With sixteen colours each has its code; with eight (the Linux console) a bright foreground is
// bold, backgrounds are the dark eight, and bold goes off (22) where a dark foreground follows.
TEST(CellStyle, StyleChangesNameOnlyWhatChanged) {
  const CellStyle page{15, 4, false, false};
  const CellStyle status{11, 1, false, false};
  const bool sixteen = true, eight = false;
  const struct {
    bool bright_colours;
    std::optional<CellStyle> from;
    CellStyle to;
    std::string sgr;
  } cases[] = {
      {sixteen, std::nullopt, page, "\x1b[0;97;44m"},
      {sixteen, std::nullopt, CellStyle{7, 0, true, true}, "\x1b[0;37;40;4;5m"},
      {sixteen, page, page, ""},
      {sixteen, page, status, "\x1b[93;41m"},
      {sixteen, page, CellStyle{0, 4, false, false}, "\x1b[30m"},
      {sixteen, page, CellStyle{15, 12, false, false}, "\x1b[104m"},
      {sixteen, page, CellStyle{15, 4, true, true}, "\x1b[4;5m"},
      {sixteen, CellStyle{15, 4, true, true}, page, "\x1b[24;25m"},
      {eight, std::nullopt, page, "\x1b[0;1;37;44m"},
      {eight, std::nullopt, CellStyle{7, 0, false, false}, "\x1b[0;37;40m"},
      {eight, page, status, "\x1b[33;41m"},
      {eight, page, CellStyle{7, 4, false, false}, "\x1b[22m"},
      {eight, CellStyle{7, 4, false, false}, page, "\x1b[1m"},
      {eight, page, CellStyle{15, 12, false, false}, ""},  // a bright background shows dark
      {eight, page, CellStyle{15, 14, false, false}, "\x1b[46m"},
      // A reset where it is shorter than naming each change.
      {eight, CellStyle{15, 4, true, true}, CellStyle{7, 0, false, false}, "\x1b[0;37;40m"},
  };
  for (const auto& c : cases) {
    std::string out;
    append_style_change(out, c.from, c.to, c.bright_colours);
    EXPECT_EQ(out, c.sgr) << (c.bright_colours ? "sixteen colours" : "eight colours");
  }
}

}  // namespace
}  // namespace terminal
