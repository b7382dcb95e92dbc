// SPDX-License-Identifier: MIT
// The help box bytes against the box as its author drew it, in Unicode.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "viewer/help_text.h"

namespace {

// The help box as drawn; lines 6 and 7 carry the CP437 arrows 18h and 19h as raw bytes.
const char* const DRAWN[] = {
    "┌───────────── ESC: Return ───────────┐",    "│     Lesomatik               Hilfe   │",
    "├─────────────────────────────────────┤",    "│ S, F7 :  Suche Ausdruck             │",
    "│ W, F8 :  Wiederhole Suche           │",    "│                                     │",
    "│ Bild\x18 :  Bild herauf                │", "│ Bild\x19 :  Bild herab                 │",
    "│                                     │",    "│ Alt-P :  Sende ASCIIFile -> Printer │",
    "│ Alt-D :  Sende ASCIIFile -> Disk    │",    "│                                     │",
    "│ (0-9) : Springe zu Seite :#         │",    "└─────────────────────────────────────┘",
};

// UTF-8 to CP437 for ASCII and the single-line box drawing characters; anything else fails.
std::string to_cp437(const std::string& utf8) {
  static const std::map<char32_t, uint8_t> box = {
      {U'┌', 0xDA}, {U'┐', 0xBF}, {U'└', 0xC0}, {U'┘', 0xD9},
      {U'─', 0xC4}, {U'│', 0xB3}, {U'├', 0xC3}, {U'┤', 0xB4},
  };
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    // The box characters are all three-byte sequences (U+2500 block).
    EXPECT_EQ(lead & 0xF0, 0xE0) << "unexpected UTF-8 at byte " << i;
    const char32_t code = (lead & 0x0F) << 12 | (static_cast<uint8_t>(utf8[i + 1]) & 0x3F) << 6 |
                          (static_cast<uint8_t>(utf8[i + 2]) & 0x3F);
    const auto found = box.find(code);
    EXPECT_NE(found, box.end()) << "no CP437 byte for U+" << std::hex
                                << static_cast<uint32_t>(code);
    if (found != box.end()) out.push_back(static_cast<char>(found->second));
    i += 3;
  }
  return out;
}

TEST(HelpBox, IsTheDrawnBoxInCp437WithCrLfAfterEachLine) {
  std::string expected;
  for (const char* line : DRAWN) {
    const std::string cp437 = to_cp437(line);
    EXPECT_EQ(cp437.size(), 39u) << line;
    expected += cp437 + "\r\n";
  }
  ASSERT_EQ(expected.size(), 574u);
  ASSERT_EQ(HELP_BOX_SIZE, 574);
  const std::string actual(reinterpret_cast<const char*>(help_box), HELP_BOX_SIZE);
  for (size_t line = 0; line < 14; ++line) {
    EXPECT_EQ(actual.substr(line * 41, 41), expected.substr(line * 41, 41)) << "line " << line;
  }
}

}  // namespace
