// Turns the bytes an xterm-compatible terminal sends into what a PC keyboard and mouse would
// give: DOS bytes (an extended key as 00h and its scan code) and mouse reports.
//
// The decoder knows CSI sequences with their modifiers, SS3 sequences, the Linux console's
// F1-F5 and SGR and X10 mouse reports. ESC followed by a letter or digit is that key with Alt.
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
};

class KeyDecoder {
 public:
  void feed(std::string_view bytes) { buffer_.append(bytes); }
  // Decodes every complete key in the buffer. With flush, what is left incomplete is taken as it
  // stands: ESC (or ESC ESC) as the ESC key, a cut sequence or character dropped.
  DecodedInput take(bool flush = false);
  // Bytes wait for the rest of a sequence.
  bool pending() const { return !buffer_.empty(); }

 private:
  std::string buffer_;
};

}  // namespace terminal
