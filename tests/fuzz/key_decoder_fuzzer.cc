// SPDX-License-Identifier: MIT
// The terminal front end's key and mouse decoder on arbitrary byte streams. Every DOS byte it
// gives is a character or 00h with the scan code of a PC key; every mouse report becomes a
// change of the PC mouse driver's counts and nothing else; and it decodes the same whether the
// terminal's bytes arrive at once or in pieces.
//
// Input: one byte that seeds how the stream is cut into pieces, then the stream.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <set>
#include <string>
#include <string_view>

#include "frontends/keys/key_decoder.h"
#include "frontends/terminal/mouse_tracker.h"
#include "platform/emu/machine.h"

namespace {

using terminal::DecodedInput;

[[noreturn]] void fail(const std::string& what) {
  fprintf(stderr, "key decoder fuzzer: %s\n", what.c_str());
  abort();
}

// Scan codes of PC keys: the cursor block, F1 to F12 alone and with Shift, Ctrl and Alt, Alt with
// a letter, digit or punctuation key, with ESC, Backspace, Enter, Tab and the keypad's operators,
// Shift-Tab, Ctrl-Tab, and Ctrl-@ (03h).
const std::set<uint8_t>& pc_scan_codes() {
  static const std::set<uint8_t> codes = [] {
    std::set<uint8_t> s = {0x01, 0x03, 0x0E, 0x0F, 0x1A, 0x1B, 0x1C, 0x27, 0x28, 0x29,
                           0x2B, 0x33, 0x34, 0x35, 0x37, 0x4A, 0x4E, 0xA4, 0xA5, 0xA6};
    for (unsigned c = 0x10; c <= 0x19; ++c) s.insert(static_cast<uint8_t>(c));  // Alt Q-P
    for (unsigned c = 0x1E; c <= 0x26; ++c) s.insert(static_cast<uint8_t>(c));  // Alt A-L
    for (unsigned c = 0x2C; c <= 0x32; ++c) s.insert(static_cast<uint8_t>(c));  // Alt Z-M
    for (unsigned c = 0x3B; c <= 0x44; ++c) s.insert(static_cast<uint8_t>(c));  // F1-F10
    for (unsigned c : {0x47, 0x48, 0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51, 0x52, 0x53})
      s.insert(static_cast<uint8_t>(c));
    for (unsigned c = 0x54; c <= 0x71; ++c) s.insert(static_cast<uint8_t>(c));  // F1-F10 shifted
    for (unsigned c = 0x73; c <= 0x77; ++c) s.insert(static_cast<uint8_t>(c));  // Ctrl cursor keys
    for (unsigned c = 0x78; c <= 0x83; ++c) s.insert(static_cast<uint8_t>(c));  // Alt 1-0 - =
    for (unsigned c = 0x84; c <= 0xA3; ++c)
      s.insert(static_cast<uint8_t>(c));  // F11, F12, Ctrl/Alt keys
    return s;
  }();
  return codes;
}

void check_dos_bytes(const std::vector<uint8_t>& dos) {
  for (size_t i = 0; i < dos.size(); ++i) {
    if (dos[i] != 0x00) continue;
    if (i + 1 == dos.size()) fail("00h without its scan code");
    if (!pc_scan_codes().count(dos[i + 1]))
      fail("scan code " + std::to_string(dos[i + 1]) + " of no PC key");
    ++i;
  }
}

// A report changes the mouse driver's counts by one press or release at most and some motion,
// and touches nothing else of the machine.
void check_mouse(const std::vector<terminal::MouseReport>& reports) {
  emu::Machine& m = emu::machine();
  m.reset();
  terminal::MouseTracker tracker;
  for (const terminal::MouseReport& report : reports) {
    const auto before = m.buttons;
    tracker.apply(report, m);
    for (int b = 0; b < 2; ++b) {
      if (m.buttons[b].presses != before[b].presses &&
          m.buttons[b].presses != before[b].presses + 1) {
        fail("one report gave more than one press");
      }
    }
    if (m.buttons[0].presses != before[0].presses && m.buttons[1].presses != before[1].presses) {
      fail("one report pressed both buttons");
    }
    if (!m.keyboard.empty() || !m.console_output.empty())
      fail("a mouse report reached the keyboard or screen");
    // The program reads and clears the counts at every poll; here they add up to a bounded sum.
    m.motion_horizontal = m.motion_vertical = 0;
  }
}

void append(DecodedInput& all, const DecodedInput& part) {
  check_dos_bytes(part.dos);
  all.dos.insert(all.dos.end(), part.dos.begin(), part.dos.end());
  all.mouse.insert(all.mouse.end(), part.mouse.begin(), part.mouse.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);

  terminal::KeyDecoder whole;
  whole.feed(stream);
  DecodedInput at_once;
  append(at_once, whole.take(/*flush=*/true));
  if (whole.pending()) fail("bytes left after a flush");
  check_mouse(at_once.mouse);

  // The same bytes in pieces of 1 to 8 bytes, decoded after each piece as they come.
  terminal::KeyDecoder cut;
  DecodedInput in_pieces;
  uint32_t state = data[0] * 2654435761u + 1;
  for (size_t pos = 0; pos < stream.size();) {
    state = state * 1103515245u + 12345u;
    const size_t piece = std::min<size_t>(1 + (state >> 16) % 8, stream.size() - pos);
    cut.feed(stream.substr(pos, piece));
    append(in_pieces, cut.take());
    pos += piece;
  }
  append(in_pieces, cut.take(/*flush=*/true));
  check_mouse(in_pieces.mouse);
  if (in_pieces.dos != at_once.dos) fail("keys differ when the bytes arrive in pieces");
  if (in_pieces.mouse != at_once.mouse)
    fail("mouse reports differ when the bytes arrive in pieces");
  return 0;
}
