#include "frontends/keys/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terminal {
namespace {

std::vector<uint8_t> decode(std::string_view bytes, bool flush = true) {
  KeyDecoder decoder;
  decoder.feed(bytes);
  return decoder.take(flush).dos;
}

std::vector<uint8_t> extended(uint8_t scan) { return {0x00, scan}; }

struct KeyCase {
  const char* name;
  std::string bytes;
  std::vector<uint8_t> dos;
};

TEST(KeyDecoder, TerminalKeysArriveAsTheirDosBytes) {
  const KeyCase cases[] = {
      // The keys the programs use, in the forms xterm, VTE, konsole, kitty, tmux, screen and the
      // Linux console send them.
      {"F1 SS3", "\x1bOP", extended(0x3B)},
      {"F1 vt220", "\x1b[11~", extended(0x3B)},
      {"F1 linux", "\x1b[[A", extended(0x3B)},
      {"F2 SS3", "\x1bOQ", extended(0x3C)},
      {"F2 linux", "\x1b[[B", extended(0x3C)},
      {"F3 SS3", "\x1bOR", extended(0x3D)},
      {"F4 SS3", "\x1bOS", extended(0x3E)},
      {"F5", "\x1b[15~", extended(0x3F)},
      {"F5 linux", "\x1b[[E", extended(0x3F)},
      {"F6", "\x1b[17~", extended(0x40)},
      {"F7", "\x1b[18~", extended(0x41)},
      {"F8", "\x1b[19~", extended(0x42)},
      {"F9", "\x1b[20~", extended(0x43)},
      {"F10", "\x1b[21~", extended(0x44)},
      {"F11", "\x1b[23~", extended(0x85)},
      {"F12", "\x1b[24~", extended(0x86)},
      {"Home", "\x1b[H", extended(0x47)},
      {"Home SS3", "\x1bOH", extended(0x47)},
      {"Home vt220", "\x1b[1~", extended(0x47)},
      {"Home rxvt", "\x1b[7~", extended(0x47)},
      {"End", "\x1b[F", extended(0x4F)},
      {"End SS3", "\x1bOF", extended(0x4F)},
      {"End vt220", "\x1b[4~", extended(0x4F)},
      {"End rxvt", "\x1b[8~", extended(0x4F)},
      {"PgUp", "\x1b[5~", extended(0x49)},
      {"PgDn", "\x1b[6~", extended(0x51)},
      {"Up", "\x1b[A", extended(0x48)},
      {"Up SS3", "\x1bOA", extended(0x48)},
      {"Down", "\x1b[B", extended(0x50)},
      {"Down SS3", "\x1bOB", extended(0x50)},
      {"Right", "\x1b[C", extended(0x4D)},
      {"Left", "\x1b[D", extended(0x4B)},
      {"Insert", "\x1b[2~", extended(0x52)},
      {"Delete", "\x1b[3~", extended(0x53)},
      {"Shift-Tab", "\x1b[Z", extended(0x0F)},
      // Modifiers: CSI 1;m and n;m~, and the old SS3 m form.
      {"Shift-F1", "\x1b[1;2P", extended(0x54)},
      {"Alt-F1", "\x1b[1;3P", extended(0x68)},
      {"Ctrl-F1", "\x1b[1;5P", extended(0x5E)},
      {"Shift-F5", "\x1b[15;2~", extended(0x58)},
      {"Ctrl-F10", "\x1b[21;5~", extended(0x67)},
      {"Ctrl-Up", "\x1b[1;5A", extended(0x8D)},
      {"Ctrl-Home", "\x1b[1;5H", extended(0x77)},
      {"Ctrl-PgUp", "\x1b[5;5~", extended(0x84)},
      {"Ctrl-PgDn", "\x1b[6;5~", extended(0x76)},
      {"Shift-PgDn", "\x1b[6;2~", extended(0x51)},
      {"Alt-Down", "\x1b[1;3B", extended(0xA0)},
      {"Ctrl-Alt-Left keeps Alt", "\x1b[1;7D", extended(0x9B)},
      {"Shift-F2 SS3", "\x1bO2Q", extended(0x55)},
      {"Alt-Up as ESC ESC [A", "\x1b\x1b[A", extended(0x98)},
      // Alt with letters and digits, in either case.
      {"Alt-P", "\x1bp", extended(0x19)},
      {"Alt-Shift-P", "\x1bP", extended(0x19)},
      {"Alt-D",
       "\x1b"
       "d",
       extended(0x20)},
      {"Alt-A",
       "\x1b"
       "a",
       extended(0x1E)},
      {"Alt-M", "\x1bm", extended(0x32)},
      {"Alt-1",
       "\x1b"
       "1",
       extended(0x78)},
      {"Alt-0",
       "\x1b"
       "0",
       extended(0x81)},
      // Ordinary characters and the control keys.
      {"ESC", "\x1b", {0x1B}},
      {"ESC ESC is one ESC", "\x1b\x1b", {0x1B}},
      {"Enter", "\r", {0x0D}},
      {"Backspace DEL", "\x7f", {0x08}},
      {"Backspace BS", "\x08", {0x08}},
      {"Tab", "\t", {0x09}},
      {"Ctrl-C", "\x03", {0x03}},
      {"Ctrl-@", std::string(1, '\0'), extended(0x03)},
      {"letters", "aZ7#", {'a', 'Z', '7', '#'}},
      {"umlauts", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x84\xC3\x9F", {0x84, 0x94, 0x81, 0x8E, 0xE1}},
      {"box and Greek", "\xE2\x95\x94\xCE\xB1", {0xC9, 0xE0}},
      {"no CP437 byte: ignored",
       "\xE2\x82\xAC"
       "x",
       {'x'}},
      {"emoji ignored",
       "\xF0\x9F\x98\x80"
       "y",
       {'y'}},
      {"broken UTF-8 dropped", "\xFF\xC3x\x80", {'x'}},
      {"unknown sequences dropped",
       "\x1b[99~\x1b[?62;22c\x1b[1;5E\x1bOx"
       "a",
       {'a'}},
      {"Alt with a non-letter has no key",
       "\x1b\r\x1b\xC3\xA4"
       "b",
       {'b'}},
      {"several at once", "ab\x1b[6~c\x1bOP", {'a', 'b', 0x00, 0x51, 'c', 0x00, 0x3B}},
      {"ESC O alone is Alt-O", "\x1bO", extended(0x18)},
      {"cut sequence dropped", "\x1b[1;", {}},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(decode(c.bytes), c.dos) << c.name;
}

TEST(KeyDecoder, ALoneEscWaitsForTheDelayThenIsTheEscKey) {
  KeyDecoder decoder;
  decoder.feed("\x1b");
  EXPECT_TRUE(decoder.take().empty());
  EXPECT_TRUE(decoder.pending());
  decoder.feed("[");
  EXPECT_TRUE(decoder.take().empty());
  decoder.feed("6~");
  EXPECT_EQ(decoder.take().dos, extended(0x51));
  EXPECT_FALSE(decoder.pending());

  decoder.feed("x\x1b");
  EXPECT_EQ(decoder.take().dos, std::vector<uint8_t>{'x'});
  EXPECT_TRUE(decoder.pending());
  EXPECT_EQ(decoder.take(/*flush=*/true).dos, std::vector<uint8_t>{0x1B});
  EXPECT_FALSE(decoder.pending());
}

TEST(KeyDecoder, ACharacterCutBetweenReadsIsJoined) {
  KeyDecoder decoder;
  decoder.feed("\xC3");
  EXPECT_TRUE(decoder.take().empty());
  decoder.feed("\xA4");
  EXPECT_EQ(decoder.take().dos, std::vector<uint8_t>{0x84});
}

// A sequence that never ends is cut at the same place however the bytes were split, so the key
// typed after it is read either way.
TEST(KeyDecoder, AnEndlessSequenceIsCutAtAFixedLength) {
  const std::string noise = "\x1b[" + std::string(100, '1');
  KeyDecoder at_once;
  at_once.feed(noise + "x");
  const std::vector<uint8_t> whole = at_once.take(/*flush=*/true).dos;

  KeyDecoder in_pieces;
  std::vector<uint8_t> pieces;
  for (size_t i = 0; i < noise.size(); i += 30) {
    in_pieces.feed(noise.substr(i, 30));
    const std::vector<uint8_t> part = in_pieces.take().dos;
    pieces.insert(pieces.end(), part.begin(), part.end());
  }
  in_pieces.feed("x");
  const std::vector<uint8_t> last = in_pieces.take(/*flush=*/true).dos;
  pieces.insert(pieces.end(), last.begin(), last.end());

  EXPECT_EQ(pieces, whole);
  ASSERT_FALSE(whole.empty());
  EXPECT_EQ(whole.back(), 'x');
}

TEST(KeyDecoder, MouseReports) {
  KeyDecoder decoder;
  decoder.feed(
      "\x1b[<0;10;5M"   // left press
      "\x1b[<0;10;5m"   // left release
      "\x1b[<35;11;7M"  // motion, no button
      "\x1b[<2;1;1M"    // right press
      "\x1b[<65;3;4M"   // wheel down
      "\x1b[M !!"       // X10: left press at 1,1
      "\x1b[M#\"!"      // X10: a release
      "\x1b[<1;2M"      // broken: dropped
      "q");
  const DecodedInput input = decoder.take();
  const std::vector<MouseReport> expected = {
      {0, 10, 5, false}, {0, 10, 5, true}, {35, 11, 7, false}, {2, 1, 1, false},
      {65, 3, 4, false}, {0, 1, 1, false}, {3, 2, 1, true},
  };
  EXPECT_EQ(input.mouse, expected);
  EXPECT_EQ(input.dos, std::vector<uint8_t>{'q'});
}

}  // namespace
}  // namespace terminal
