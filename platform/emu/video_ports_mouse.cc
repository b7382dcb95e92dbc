// SPDX-License-Identifier: MIT
// Text video memory, the colour adapter's ports and the mouse driver (interrupt 33h) on the
// machine. Bad video writes and unknown ports are faults of the program: the fuzzers catch them.
#include <stdint.h>

#include <algorithm>
#include <string>

#include "platform/emu/machine.h"

using emu::machine;
using emu::Machine;

namespace {

uint8_t* checked_video(Machine& m, uint16_t segment, uint16_t offset, uint32_t bytes) {
  uint8_t* video = m.video_bytes(segment);
  if (static_cast<uint32_t>(offset) + bytes > Machine::VIDEO_BYTES) {
    emu::raise_fault("video write of " + std::to_string(bytes) + " bytes at offset " +
                     std::to_string(offset) + " leaves the 16 KB of video memory");
  }
  return video + offset;
}

int16_t saturate(int32_t value) {
  return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

}  // namespace

void video_write_byte(uint16_t segment, uint16_t offset, uint8_t value) {
  Machine& m = machine();
  *checked_video(m, segment, offset, 1) = value;
  ++m.counters.video_writes;
}

void video_write_word(uint16_t segment, uint16_t offset, uint16_t value) {
  Machine& m = machine();
  // The page is drawn a word at a time: the colour memory's way first, without the checks' calls.
  uint8_t* cell = segment == VIDEO_COLOUR && offset <= Machine::VIDEO_BYTES - 2
                      ? m.colour_memory.data() + offset
                      : checked_video(m, segment, offset, 2);
  cell[0] = static_cast<uint8_t>(value & 0xFF);
  cell[1] = static_cast<uint8_t>(value >> 8);
  ++m.counters.video_writes;
}

void video_fill(uint16_t segment, uint16_t offset, uint16_t value, uint16_t count) {
  Machine& m = machine();
  uint8_t* cells = checked_video(m, segment, offset, static_cast<uint32_t>(count) * 2);
  for (uint16_t i = 0; i < count; ++i) {
    cells[2 * i] = static_cast<uint8_t>(value & 0xFF);
    cells[2 * i + 1] = static_cast<uint8_t>(value >> 8);
  }
  m.counters.video_writes += count;
}

uint8_t port_read(uint16_t port) {
  Machine& m = machine();
  if (port != PORT_CGA_STATUS) emu::raise_fault("read of port " + std::to_string(port));
  ++m.counters.retrace_polls;
  // A monochrome adapter has no colour status port: the bus reads FFh, so a retrace wait ends
  // at once, as on such a PC.
  if (m.active_segment() == VIDEO_MONO) return 0xFF;
  // Retrace comes and goes between reads, so a wait for it ends after a read or two.
  ++m.retrace_phase;
  return (m.retrace_phase & 1) != 0 ? 0x08 : 0x00;
}

void port_write(uint16_t port, uint8_t value) {
  Machine& m = machine();
  if (port != PORT_CGA_MODE_CONTROL) emu::raise_fault("write to port " + std::to_string(port));
  m.mode_control = value;
}

uint16_t mouse_reset() {
  Machine& m = machine();
  if (!m.mouse_installed) return 0x0000;
  for (auto& button : m.buttons) button.presses = 0;
  m.motion_horizontal = m.motion_vertical = 0;
  return 0xFFFF;
}

MousePress mouse_press_info(uint16_t button) {
  Machine& m = machine();
  if (!m.mouse_installed) return {0, 0, 0, 0};
  const uint16_t state =
      static_cast<uint16_t>((m.buttons[0].down ? 1 : 0) | (m.buttons[1].down ? 2 : 0));
  if (button >= m.buttons.size()) return {state, 0, 0, 0};
  const uint16_t count = m.buttons[button].presses;
  m.buttons[button].presses = 0;
  return {state, count, 0, 0};
}

MouseMotion mouse_motion() {
  Machine& m = machine();
  if (!m.mouse_installed) return {0, 0};
  const MouseMotion motion{saturate(m.motion_horizontal), saturate(m.motion_vertical)};
  m.motion_horizontal = m.motion_vertical = 0;
  return motion;
}
