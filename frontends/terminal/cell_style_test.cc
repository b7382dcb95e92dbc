// SPDX-License-Identifier: MIT
#include "frontends/terminal/cell_style.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

TEST(CellStyle, PcColoursBecomeAnsiColoursWithRedAndBlueSwapped) {
  const uint8_t expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (uint8_t pc = 0; pc < 16; ++pc) EXPECT_EQ(ansi_colour(pc), expected[pc]) << int{pc};
}

TEST(CellStyle, ColourAttributes) {
  const struct {
    uint8_t attribute;
    bool blink_enabled;
    uint8_t foreground, background;
    bool blink;
  } cases[] = {
      {0x07, false, 7, 0, false},   // light grey on black
      {0x1F, false, 15, 4, false},  // bright white on blue: the page body
      {0x4E, false, 11, 1, false},  // yellow on red: the status row
      {0xE0, false, 0, 11, false},  // bit 7 a bright background once blinking is off
      {0xE0, true, 0, 3, true},     // ... and blinking while it is on
      {0xF1, false, 4, 15, false}, {0x71, true, 4, 7, false},
  };
  for (const auto& c : cases) {
    const CellLook look = colour_look(c.attribute, c.blink_enabled);
    EXPECT_EQ(look.style.foreground, c.foreground) << std::hex << int{c.attribute};
    EXPECT_EQ(look.style.background, c.background) << std::hex << int{c.attribute};
    EXPECT_EQ(look.style.blink, c.blink) << std::hex << int{c.attribute};
    EXPECT_FALSE(look.style.underline);
    EXPECT_TRUE(look.visible);
  }
}

TEST(CellStyle, MonochromeAttributes) {
  const struct {
    uint8_t attribute;
    bool blink_enabled;
    uint8_t foreground, background;
    bool underline, blink, visible;
  } cases[] = {
      {0x07, false, 7, 0, false, false, true},   // normal
      {0x0F, false, 15, 0, false, false, true},  // bright
      {0x01, false, 7, 0, true, false, true},    // underline
      {0x09, false, 15, 0, true, false, true},   // bright underline
      {0x70, false, 0, 7, false, false, true},   // reverse
      {0x78, false, 0, 7, false, false, true},   // reverse is not brightened
      {0x00, false, 0, 0, false, false, false},  // invisible
      {0x08, false, 0, 0, false, false, false}, {0x88, false, 0, 0, false, false, false},
      {0x1F, false, 15, 0, false, false, true},  // a colour background shows black
      {0x87, true, 7, 0, false, true, true},     // bit 7 blinks while blinking is on
      {0x87, false, 7, 0, false, false, true},   // ... and does nothing once it is off
      {0xF0, false, 0, 7, false, false, true},
  };
  for (const auto& c : cases) {
    const CellLook look = mono_look(c.attribute, c.blink_enabled);
    EXPECT_EQ(look.style.foreground, c.foreground) << std::hex << int{c.attribute};
    EXPECT_EQ(look.style.background, c.background) << std::hex << int{c.attribute};
    EXPECT_EQ(look.style.underline, c.underline) << std::hex << int{c.attribute};
    EXPECT_EQ(look.style.blink, c.blink) << std::hex << int{c.attribute};
    EXPECT_EQ(look.visible, c.visible) << std::hex << int{c.attribute};
  }
}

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
