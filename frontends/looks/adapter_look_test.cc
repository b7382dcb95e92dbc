// SPDX-License-Identifier: MIT
#include "frontends/looks/adapter_look.h"

#include <gtest/gtest.h>

namespace looks {
namespace {

TEST(AdapterLook, PcColoursBecomeAnsiColoursWithRedAndBlueSwapped) {
  const uint8_t expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (uint8_t pc = 0; pc < 16; ++pc) EXPECT_EQ(ansi_colour(pc), expected[pc]) << int{pc};
}

TEST(AdapterLook, ColourAttributes) {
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

TEST(AdapterLook, MonochromeAttributes) {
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

}  // namespace
}  // namespace looks
