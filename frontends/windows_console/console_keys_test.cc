// SPDX-License-Identifier: MIT
#include "frontends/windows_console/console_keys.h"

#include <gtest/gtest.h>

namespace {

using windows_console::ConsoleKey;
using windows_console::dos_bytes;
using windows_console::LEFT_ALT;
using windows_console::LEFT_CTRL;
using windows_console::RIGHT_ALT;
using windows_console::SHIFT;

// Runs a table of console key events through dos_bytes and compares the complete byte sequence of
// each with the one DOS should get. A row holds a label, the event's fields in the order
// ConsoleKey declares them, and the expected bytes; an empty list means that the key must give
// nothing.
struct KeyCase {
  const char* what;
  ConsoleKey key;
  std::vector<uint8_t> bytes;
};

// The events as the console gives them (Windows, and wine in a terminal, which leaves ESC's
// character out), and the bytes a PC keyboard puts into DOS's buffer for the same keys.
TEST(ConsoleKeys, EachKeyGivesThePcsBytes) {
  // The extended codes can be worked out from the scan codes: Alt-F4 has scan 3Eh, three past F1's
  // 3Bh, so it gives 68h + 3 = 6Bh, and F12 gives 85h + 1 = 86h. The 100h in the PgDn row is a
  // state bit that dos_bytes does not test, so it must not change the result.
  const KeyCase cases[] = {
      {"a letter", {true, 1, 0x41, 0x1E, u'a', 0}, {'a'}},
      {"an umlaut", {true, 1, 0xDE, 0x28, u'\u00E4', 0}, {0x84}},
      {"sharp s", {true, 1, 0xDB, 0x0C, u'\u00DF', 0}, {0xE1}},
      {"no such glyph", {true, 1, 0x45, 0x12, u'\u20AC', LEFT_CTRL | RIGHT_ALT}, {}},
      {"AltGr types its character", {true, 1, 0x51, 0x10, u'@', LEFT_CTRL | RIGHT_ALT}, {'@'}},
      {"Enter", {true, 1, 0x0D, 0x1C, u'\r', 0}, {0x0D}},
      {"ESC with its character", {true, 1, 0x1B, 0x01, u'\x1b', 0}, {0x1B}},
      {"ESC without", {true, 1, 0x1B, 0x01, 0, 0}, {0x1B}},
      {"Backspace without", {true, 1, 0x08, 0x0E, 0, 0}, {0x08}},
      {"Ctrl-C", {true, 1, 0x43, 0x2E, u'\x03', LEFT_CTRL}, {0x03}},
      {"F1", {true, 1, 0x70, 0x3B, 0, 0}, {0x00, 0x3B}},
      {"Shift-F1", {true, 1, 0x70, 0x3B, 0, SHIFT}, {0x00, 0x54}},
      {"F12", {true, 1, 0x7B, 0x58, 0, 0}, {0x00, 0x86}},
      {"PgDn", {true, 1, 0x22, 0x51, 0, 0x100}, {0x00, 0x51}},
      {"Home", {true, 1, 0x24, 0x47, 0, 0}, {0x00, 0x47}},
      {"Ctrl-PgDn", {true, 1, 0x22, 0x51, 0, LEFT_CTRL}, {0x00, 0x76}},
      {"Alt-D", {true, 1, 0x44, 0x20, u'd', LEFT_ALT}, {0x00, 0x20}},
      {"Alt-P", {true, 1, 0x50, 0x19, u'p', RIGHT_ALT}, {0x00, 0x19}},
      {"Alt-1", {true, 1, 0x31, 0x02, u'1', LEFT_ALT}, {0x00, 0x78}},
      {"Alt-F4", {true, 1, 0x73, 0x3E, 0, LEFT_ALT}, {0x00, 0x6B}},
      {"the Alt key alone", {true, 1, 0x12, 0x38, 0, LEFT_ALT}, {}},
      {"Shift alone", {true, 1, 0x10, 0x2A, 0, SHIFT}, {}},
      {"a release", {false, 1, 0x41, 0x1E, u'a', 0}, {}},
      {"a key held down", {true, 3, 0x22, 0x51, 0, 0}, {0x00, 0x51, 0x00, 0x51, 0x00, 0x51}},
      {"a key the PC lacks", {true, 1, 0xAD, 0x00, 0, 0}, {}},
  };
  // The label names the failing row, and EXPECT_EQ lets the rows after it run as well.
  for (const KeyCase& c : cases) EXPECT_EQ(dos_bytes(c.key), c.bytes) << c.what;
}

}  // namespace
