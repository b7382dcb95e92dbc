// SPDX-License-Identifier: MIT
// Turns the bytes an xterm-compatible terminal sends into what a PC keyboard and mouse would
// give: DOS bytes (an extended key as 00h and its scan code) and mouse reports.
//
// The decoder knows CSI sequences with their modifiers, SS3 sequences, the Linux console's
// F1-F5 and SGR and X10 mouse reports. Alt comes in three forms: ESC before the key, the kitty
// keyboard protocol's CSI code;modifiers u, and xterm's modifyOtherKeys CSI 27;modifiers;code ~;
// each gives the PC's extended code of that key with Alt, where the PC has one. A character with
// the eighth bit set is a character (an umlaut), except where the caller asks for xterm's fourth
// form, 8-bit meta (set_eight_bit_alt).
// A lone ESC cannot be told from the start of a sequence until the terminal has had time to send
// the rest: the caller waits ESC_DELAY_MS for more bytes, then decodes with flush. Unknown keys,
// broken sequences and characters that CP437 lacks are dropped.
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

namespace terminal {

constexpr int ESC_DELAY_MS = 25;

// Asks the terminal whether it sends keys in the kitty protocol's form (its flags: CSI ? flags u)
// and in modifyOtherKeys' (xterm's XTQMODKEYS: CSI > 4 ; mode m). Terminals that know neither,
// tmux and GNU screen among them, answer nothing.
constexpr std::string_view KEYBOARD_QUERY = "\x1b[?u\x1b[?4m";

// Ctrl-C as DOS gives it, however the terminal sent it (03h, CSI 99;5u, CSI 27;5;99~): DOS's
// break check ends the program with it.
constexpr uint8_t BREAK_BYTE = 0x03;

// One mouse report as the terminal sent it: xterm's button code (bits 0-1 the button, 3 none;
// 32 motion; 64 wheel; 4, 8, 16 the modifiers) and the cell, 1-based.
struct MouseReport {
  unsigned code = 0;
  int column = 1;
  int row = 1;
  bool release = false;  // SGR's final 'm'
  bool operator==(const MouseReport&) const = default;
};

struct DecodedInput {
  std::vector<uint8_t> dos;        // DOS keyboard bytes in order
  std::vector<MouseReport> mouse;  // in order
  bool empty() const { return dos.empty() && mouse.empty(); }
  // Ctrl-C was typed: an ordinary BREAK_BYTE among the DOS bytes (not the scan code of an
  // extended key).
  bool holds_break() const;
};

// Walks DOS keyboard bytes key by key: an ordinary character, or 00h and a scan code.
struct DosKey {
  bool extended;
  uint8_t code;
};
std::vector<DosKey> dos_keys(const std::vector<uint8_t>& dos);

class KeyDecoder {
 public:
  void feed(std::string_view bytes) { buffer_.append(bytes); }
  // Decodes every complete key in the buffer. With flush, what is left incomplete is taken as it
  // stands: ESC (or ESC ESC) as the ESC key, a cut sequence or character dropped.
  DecodedInput take(bool flush = false);
  // Bytes wait for the rest of a sequence.
  bool pending() const { return !buffer_.empty(); }

  // Where on: the characters U+00A1-U+00FE are Alt with the ASCII key of their code less 80h
  // (U+00F0 Alt-P, U+00E4 Alt-D, U+00DD Alt-]), as xterm sends Alt by default when the
  // terminal between (tmux, GNU screen) does not pass its modifyOtherKeys request on. Off again
  // for good once the terminal has shown that it sends Alt otherwise: a key in the kitty
  // protocol's or modifyOtherKeys' form, or an answer to KEYBOARD_QUERY.
  void set_eight_bit_alt(bool on) { eight_bit_alt_ = on; }
  bool sends_modified_keys() const { return modified_keys_; }

 private:
  std::string buffer_;
  bool eight_bit_alt_ = false;
  bool modified_keys_ = false;
};

}  // namespace terminal
