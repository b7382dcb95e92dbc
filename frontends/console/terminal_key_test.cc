// SPDX-License-Identifier: MIT
#include "frontends/console/terminal_key.h"

#include <gtest/gtest.h>

#include "cp437/cp437.h"

namespace {

using console::dos_key_bytes;
using Bytes = std::vector<uint8_t>;

// Passes whole key sequences as strings, so no terminal is needed, and compares the DOS bytes that
// come back. It covers keys that type a character, the upper half of CP437 sent through its glyphs
// and back, and keys that answer with 00h and a second byte.
TEST(TerminalKey, CharacterKeysGiveTheirCp437Byte) {
  EXPECT_EQ(dos_key_bytes("j"), Bytes{'j'});
  EXPECT_EQ(dos_key_bytes("\r"), Bytes{0x0D});
  EXPECT_EQ(dos_key_bytes("\x03"), Bytes{0x03});         // Ctrl-C is a key like any other
  EXPECT_EQ(dos_key_bytes("\x7f"), Bytes{0x08});         // the terminal's Backspace
  EXPECT_EQ(dos_key_bytes("\xc3\xbc"), Bytes{0x81});     // ü
  EXPECT_EQ(dos_key_bytes("\xc3\x9f"), Bytes{0xE1});     // ß
  // The decoder has no byte to give here, and the empty result is turned into '?' so that the
  // waiting program still gets an answer.
  EXPECT_EQ(dos_key_bytes("\xe2\x82\xac"), Bytes{'?'});  // € has no CP437 byte
  EXPECT_EQ(dos_key_bytes("\xe2\x98\xba"),
            Bytes{'?'});  // ☺ is the glyph of 01h, no typed character
  EXPECT_EQ(dos_key_bytes("\xe2\x8c\x82"), Bytes{'?'});   // ⌂, that of 7Fh
  EXPECT_EQ(dos_key_bytes("\xe2\x96\x88"), Bytes{0xDB});  // █
  EXPECT_EQ(dos_key_bytes("\xff"), Bytes{'?'});           // no UTF-8
  EXPECT_EQ(dos_key_bytes("\x1b"), Bytes{0x1B});          // ESC alone
}

// This holds only while no two bytes from 80h on share a glyph. The range starts there because
// lower glyphs such as that of 01h come back as '?'.
TEST(TerminalKey, EveryUpperByteComesBackFromItsGlyph) {
  for (int byte = 0x80; byte < 0x100; ++byte)
    EXPECT_EQ(dos_key_bytes(cp437::utf8(cp437::glyph(static_cast<uint8_t>(byte)))),
              Bytes{static_cast<uint8_t>(byte)})
        << byte;
}

TEST(TerminalKey, KeysWithoutACharacterGiveTheirScanCode) {
  struct Case {
    const char* sequence;
    uint8_t scan;
  };
  // The literal for Alt-D is split because \x1bd would be read as one hex number. The last case is
  // a sequence of no PC key, hence 00h 00h.
  for (const Case& c : {Case{"\x1b[A", 0x48},
                        Case{"\x1b[B", 0x50},
                        Case{"\x1bOA", 0x48},
                        Case{"\x1b[H", 0x47},
                        Case{"\x1b[1~", 0x47},
                        Case{"\x1b[F", 0x4F},
                        Case{"\x1b[4~", 0x4F},
                        Case{"\x1b[5~", 0x49},
                        Case{"\x1b[6~", 0x51},
                        Case{"\x1bOP", 0x3B},
                        Case{"\x1b[13~", 0x3D},
                        Case{"\x1b[21~", 0x44},
                        Case{"\x1b[24~", 0x86},
                        Case{"\x1b[1;3R", 0x6A},  // Alt-F3
                        Case{"\x1b[13;3~", 0x6A},
                        Case{"\x1b[1;5D", 0x73},
                        Case{"\x1bp", 0x19},  // Alt-P
                        Case{"\x1b"
                             "d",
                             0x20},
                        Case{"\x1bJ", 0x24},
                        Case{"\x1b[99~", 0x00}}) {
    // The parentheses keep the macro from splitting its arguments at the comma inside the braces.
    // The + 1 leaves the ESC out of the failure message.
    EXPECT_EQ(dos_key_bytes(c.sequence), (Bytes{0x00, c.scan})) << c.sequence + 1;
  }
}

}  // namespace
