// SPDX-License-Identifier: MIT
#include "frontends/keys/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terminal {
namespace {

// Flush is on by default, so ESC alone or ESC O counts as a finished key instead of staying in the
// buffer. Mouse reports are left out of the result; a case that yields one would look like dropped
// input here.
std::vector<uint8_t> decode(std::string_view bytes, bool flush = true) {
  KeyDecoder decoder;
  decoder.feed(bytes);
  return decoder.take(flush).dos;
}

std::vector<uint8_t> extended(uint8_t scan) { return {0x00, scan}; }

// The input is a std::string because Ctrl-@ is a single 00h byte, which a C string would end at.
struct KeyCase {
  const char* name;
  std::string bytes;
  std::vector<uint8_t> dos;
};

TEST(KeyDecoder, TerminalKeysArriveAsTheirDosBytes) {
  // For CSI 1;5A the parameter 5 less 1 leaves bit 4, Ctrl, and the Up row gives 8Dh. CSI 1;7D
  // leaves 6, Alt and Ctrl together; Alt is tested first, so the result is 9Bh. Literals such as
  // ESC d are split in two because a hex escape takes in every hex digit that follows it.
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
      {"Alt with a key of no PC code has none",
       "\x1b\x01\x1b\xC3\xA4"
       "b",
       {'b'}},
      {"several at once", "ab\x1b[6~c\x1bOP", {'a', 'b', 0x00, 0x51, 'c', 0x00, 0x3B}},
      {"ESC O alone is Alt-O", "\x1bO", extended(0x18)},
      {"cut sequence dropped", "\x1b[1;", {}},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(decode(c.bytes), c.dos) << c.name;
}

// Alt arrives as ESC and the key, as the kitty keyboard protocol's CSI code;modifiers u, or as
// xterm's modifyOtherKeys CSI 27;modifiers;code ~: each is the PC's extended code of the key
// with Alt, punctuation and the control keys included.
TEST(KeyDecoder, AltInEveryFormIsThePcsAltCode) {
  // Lock keys must not hide Alt: parameter 67 less 1 is 66, that is 64 for Caps Lock and 2 for
  // Alt, and the mask 3Fh keeps the 2. In 3:2 and 3:3 the number after the colon is the event, so
  // a repeat types again while a release gives nothing. The keypad's * is 57411 - 57399 = 12,
  // kp_multiply, with its own Alt code 37h. ESC [ alone is Alt-[ only because of the flush;
  // without it the decoder waits for the rest of a CSI sequence.
  const KeyCase cases[] = {
      {"ESC d",
       "\x1b"
       "d",
       extended(0x20)},
      {"ESC ]", "\x1b]", extended(0x1B)},
      {"ESC [ alone", "\x1b[", extended(0x1A)},
      {"ESC ;", "\x1b;", extended(0x27)},
      {"ESC '", "\x1b'", extended(0x28)},
      {"ESC `", "\x1b`", extended(0x29)},
      {"ESC backslash", "\x1b\\", extended(0x2B)},
      {"ESC ,", "\x1b,", extended(0x33)},
      {"ESC .", "\x1b.", extended(0x34)},
      {"ESC /", "\x1b/", extended(0x35)},
      {"ESC = ", "\x1b=", extended(0x83)},
      {"ESC { is Alt-[", "\x1b{", extended(0x1A)},
      {"ESC ! is Alt-1", "\x1b!", extended(0x78)},
      {"ESC Enter", "\x1b\r", extended(0x1C)},
      {"ESC Tab", "\x1b\t", extended(0xA5)},
      {"ESC Backspace", "\x1b\x7f", extended(0x0E)},
      {"kitty Alt-d", "\x1b[100;3u", extended(0x20)},
      {"kitty Alt-p", "\x1b[112;3u", extended(0x19)},
      {"kitty Alt-Shift-p", "\x1b[112;4u", extended(0x19)},
      {"kitty Alt-]", "\x1b[93;3u", extended(0x1B)},
      {"kitty Alt-Esc", "\x1b[27;3u", extended(0x01)},
      {"kitty Alt-Enter", "\x1b[13;3u", extended(0x1C)},
      {"kitty Ctrl-Alt-d: Alt wins", "\x1b[100;7u", extended(0x20)},
      {"kitty Meta-d", "\x1b[100;33u", extended(0x20)},
      {"kitty Alt-d, Caps Lock on", "\x1b[100;67u", extended(0x20)},
      {"kitty Alt-d, Num Lock on", "\x1b[100;131u", extended(0x20)},
      {"kitty Alt-d with its alternate keys", "\x1b[100:68;3u", extended(0x20)},
      {"kitty Alt-d repeated", "\x1b[100;3:2u", extended(0x20)},
      {"kitty Alt-d released", "\x1b[100;3:3u", {}},
      {"kitty Alt-keypad-*", "\x1b[57411;3u", extended(0x37)},
      {"modifyOtherKeys Alt-d", "\x1b[27;3;100~", extended(0x20)},
      {"modifyOtherKeys Alt-p", "\x1b[27;3;112~", extended(0x19)},
      {"modifyOtherKeys Alt-]", "\x1b[27;3;93~", extended(0x1B)},
      {"modifyOtherKeys Meta-d", "\x1b[27;9;100~", extended(0x20)},
      // A terminal that sets the eighth bit for Meta types a character: xterm's Meta-d is ä.
      {"8-bit meta is a character", "\xC3\xA4", {0x84}},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(decode(c.bytes), c.dos) << c.name;
}

// Under the keyboard protocols every other key arrives in the same forms: what the PC gives for it.
TEST(KeyDecoder, KeysOfTheKeyboardProtocolsArriveAsTheirDosBytes) {
  // Ctrl with a letter keeps the low five bits: 99 & 1Fh is 03h. Parameter 6 holds Shift and Ctrl,
  // and Ctrl is looked at before Shift, so Ctrl-Shift-C is the break too. Keypad PgDn is 57422 -
  // 57399 = 23, five past kp_left, which picks page_down from KEYPAD_MOVES. 57441 and 57376 lie
  // outside the keypad's range but within E000h-F8FFh, and so are dropped before the character
  // lookup.
  const KeyCase cases[] = {
      {"kitty Ctrl-C is the break", "\x1b[99;5u", {0x03}},
      {"kitty Ctrl-Shift-C too", "\x1b[99;6u", {0x03}},
      {"modifyOtherKeys Ctrl-C", "\x1b[27;5;99~", {0x03}},
      {"kitty Ctrl-Z", "\x1b[122;5u", {0x1A}},
      {"kitty Ctrl-[", "\x1b[91;5u", {0x1B}},
      {"kitty Ctrl-2", "\x1b[50;5u", extended(0x03)},
      {"kitty Ctrl-1 has no PC key", "\x1b[49;5u", {}},
      {"kitty Esc", "\x1b[27u", {0x1B}},
      {"kitty Enter", "\x1b[13u", {0x0D}},
      {"kitty Ctrl-Enter", "\x1b[13;5u", {0x0A}},
      {"kitty Shift-Tab", "\x1b[9;2u", extended(0x0F)},
      {"kitty Ctrl-Backspace", "\x1b[127;5u", {0x7F}},
      {"kitty a", "\x1b[97u", {'a'}},
      {"kitty Shift-a", "\x1b[97;2u", {'A'}},
      {"kitty \u00e4", "\x1b[228u", {0x84}},
      {"kitty euro: no CP437 byte", "\x1b[8364u", {}},
      {"modifyOtherKeys Shift-A", "\x1b[27;2;65~", {'A'}},
      {"kitty keypad PgDn", "\x1b[57422u", extended(0x51)},
      {"kitty keypad Ctrl-Up", "\x1b[57419;5u", extended(0x8D)},
      {"kitty keypad 0", "\x1b[57399u", {'0'}},
      {"kitty keypad 7", "\x1b[57406u", {'7'}},
      {"kitty keypad Enter", "\x1b[57414u", {0x0D}},
      {"kitty keypad -", "\x1b[57412u", {'-'}},
      {"kitty left Shift alone", "\x1b[57441u", {}},
      {"kitty F13", "\x1b[57376u", {}},
      {"kitty F3 as CSI 13~", "\x1b[13~", extended(0x3D)},
      {"kitty's flags answer", "\x1b[?1u", {}},
      {"ESC then Ctrl-C keeps the break", "\x1b\x03", {0x03}},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(decode(c.bytes), c.dos) << c.name;
}

// xterm's 8-bit meta, as tmux and GNU screen pass it on in UTF-8: Alt where the caller asks for
// it, until the terminal shows that it sends Alt in another form; a character otherwise.
TEST(KeyDecoder, EightBitMetaIsAltWhereAskedForUntilAnotherFormIsSeen) {
  const KeyCase as_alt[] = {
      {"U+00F0 is Alt-P", "\xc3\xb0", extended(0x19)},
      {"U+00E4 is Alt-D", "\xc3\xa4", extended(0x20)},
      {"U+00DD is Alt-]", "\xc3\x9d", extended(0x1B)},
      {"U+00D0, capital, is Alt-P too", "\xc3\x90", extended(0x19)},
      {"U+00B1 is Alt-1", "\xc2\xb1", extended(0x78)},
      {"U+00FF is no Alt key: the character", "\xc3\xbf", {0x98}},
      {"U+00A0 neither", "\xc2\xa0", {0xFF}},
      {"plain ASCII stays", "p", {'p'}},
  };
  for (const KeyCase& c : as_alt) {
    KeyDecoder decoder;
    decoder.set_eight_bit_alt(true);
    decoder.feed(c.bytes);
    EXPECT_EQ(decoder.take(true).dos, c.dos) << c.name;
    decoder.set_eight_bit_alt(false);  // a field is typed: text
    decoder.feed(c.bytes);
    EXPECT_EQ(decoder.take(true).dos, decode(c.bytes)) << c.name << " as text";
  }
  EXPECT_EQ(decode("\xc3\xa4"), std::vector<uint8_t>{0x84});  // ä, by default

  // Any sign that Alt comes otherwise turns it off for good: an answer to either query, or a
  // key in either form.
  const std::string signs[] = {"\x1b[?1u", "\x1b[>4;2m", "\x1b[112;3u", "\x1b[27;3;100~"};
  for (const std::string& sign : signs) {
    KeyDecoder decoder;
    decoder.set_eight_bit_alt(true);
    decoder.feed(sign);
    decoder.take(true);
    EXPECT_TRUE(decoder.sends_modified_keys()) << sign.substr(1);
    decoder.feed("\xc3\xa4");
    EXPECT_EQ(decoder.take(true).dos, std::vector<uint8_t>{0x84}) << sign.substr(1);
  }
  // modifyOtherKeys answered as off, and other private answers, are no such sign.
  for (const std::string not_a_sign : {"\x1b[>4;0m", "\x1b[>4m", "\x1b[?1;2c"}) {
    KeyDecoder decoder;
    decoder.feed(not_a_sign);
    EXPECT_TRUE(decoder.take(true).empty()) << not_a_sign.substr(1);
    EXPECT_FALSE(decoder.sends_modified_keys()) << not_a_sign.substr(1);
  }
}

TEST(KeyDecoder, TheBreakIsFoundInEveryForm) {
  // The search has to go key by key: Ctrl-2 gives 00h 03h, and looking for a bare 03h byte would
  // take its scan code for the break. In CSI 99;7u Alt wins over Ctrl, so the key is Alt-C's 00h
  // 2Eh and no break.
  const struct {
    const char* bytes;
    bool holds_break;
  } cases[] = {
      {"\x03", true},       {"ab\x1b[99;5u", true}, {"\x1b[27;5;99~x", true},
      {"\x1b\x03", true},   {"c", false},           {"\x1b[99;7u", false},  // Ctrl-Alt-c
      {"\x1b[1;5P", false}, {"\x1b[50;5u", false},  // Ctrl-2 is 00h 03h, a key
  };
  for (const auto& c : cases) {
    KeyDecoder decoder;
    decoder.feed(c.bytes);
    EXPECT_EQ(decoder.take(/*flush=*/true).holds_break(), c.holds_break) << c.bytes;
  }
}

TEST(KeyDecoder, ALoneEscWaitsForTheDelayThenIsTheEscKey) {
  KeyDecoder decoder;
  // Without flush a single ESC uses no bytes, so take returns nothing and keeps it for the next
  // feed.
  decoder.feed("\x1b");
  EXPECT_TRUE(decoder.take().empty());
  EXPECT_TRUE(decoder.pending());
  // ESC [ is still only the start of a sequence; the ~ that comes later completes it as PgDn.
  decoder.feed("[");
  EXPECT_TRUE(decoder.take().empty());
  decoder.feed("6~");
  EXPECT_EQ(decoder.take().dos, extended(0x51));
  EXPECT_FALSE(decoder.pending());

  // The finished x is handed out at once, and only the ESC behind it stays.
  decoder.feed("x\x1b");
  EXPECT_EQ(decoder.take().dos, std::vector<uint8_t>{'x'});
  EXPECT_TRUE(decoder.pending());
  // The decoder has no clock; the caller waits and then says with flush that nothing more came.
  EXPECT_EQ(decoder.take(/*flush=*/true).dos, std::vector<uint8_t>{0x1B});
  EXPECT_FALSE(decoder.pending());
}

TEST(KeyDecoder, ACharacterCutBetweenReadsIsJoined) {
  KeyDecoder decoder;
  // C3h announces a second byte, so it is kept, not dropped as broken; with A4h it makes ä, 84h in
  // CP437. A flush between the two feeds would drop it.
  decoder.feed("\xC3");
  EXPECT_TRUE(decoder.take().empty());
  decoder.feed("\xA4");
  EXPECT_EQ(decoder.take().dos, std::vector<uint8_t>{0x84});
}

// A sequence that never ends is cut at the same place however the bytes were split, so the key
// typed after it is read either way.
TEST(KeyDecoder, AnEndlessSequenceIsCutAtAFixedLength) {
  // 102 bytes, well past LONGEST_SEQUENCE. The cut takes 65 of them, counted from the ESC, and the
  // other 37 digits are then read as typed characters.
  const std::string noise = "\x1b[" + std::string(100, '1');
  KeyDecoder at_once;
  // x is itself a valid final byte, so without the cut it would end the sequence and be lost with
  // it.
  at_once.feed(noise + "x");
  const std::vector<uint8_t> whole = at_once.take(/*flush=*/true).dos;

  KeyDecoder in_pieces;
  std::vector<uint8_t> pieces;
  // After 30 and 60 bytes the decoder still waits. At 90 it cuts 65 and gives out 25 digits, and
  // the last piece adds 12, which makes the same 37 as above.
  for (size_t i = 0; i < noise.size(); i += 30) {
    in_pieces.feed(noise.substr(i, 30));
    const std::vector<uint8_t> part = in_pieces.take().dos;
    pieces.insert(pieces.end(), part.begin(), part.end());
  }
  in_pieces.feed("x");
  const std::vector<uint8_t> last = in_pieces.take(/*flush=*/true).dos;
  pieces.insert(pieces.end(), last.begin(), last.end());

  EXPECT_EQ(pieces, whole);
  // Two empty results would also be equal, and back() needs at least one byte.
  ASSERT_FALSE(whole.empty());
  EXPECT_EQ(whole.back(), 'x');
}

TEST(KeyDecoder, MouseReports) {
  KeyDecoder decoder;
  // X10 adds 32 to each value: space is button 0 and ! is 1. In the release # is 3, meaning no
  // button, and the quote is column 2. SGR tells a release by its final m alone, so code 35, which
  // is 32 for motion plus 3, is not one. The broken report is used up whole, which leaves q to be
  // read as a key.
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
  // No flush is needed, since every report here is complete: SGR by its final letter, X10 by its
  // three bytes.
  const DecodedInput input = decoder.take();
  // Reports and DOS bytes come back in separate lists, each in its own order; how the two were
  // mixed is not kept.
  const std::vector<MouseReport> expected = {
      {0, 10, 5, false}, {0, 10, 5, true}, {35, 11, 7, false}, {2, 1, 1, false},
      {65, 3, 4, false}, {0, 1, 1, false}, {3, 2, 1, true},
  };
  EXPECT_EQ(input.mouse, expected);
  EXPECT_EQ(input.dos, std::vector<uint8_t>{'q'});
}

}  // namespace
}  // namespace terminal
