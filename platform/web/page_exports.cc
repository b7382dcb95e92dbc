// SPDX-License-Identifier: MIT
// The machine as the page sees it: what the module exports for the page's JavaScript to start a
// run, hand over input and read the screen, the console and the bell.
#include <stddef.h>
#include <stdint.h>

#include "platform/emu/machine.h"
#include "platform/web/page_devices.h"

#define LESOMATIK_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

web::PageDevices page_devices;

// Where Asyncify keeps the program's frames while it waits: the two words that binaryen's
// asyncify_start_unwind reads (the start and the end of the room), then the room.
struct AsyncBuffer {
  uint32_t start;
  uint32_t end;
  uint8_t room[16384];
} async_buffer;

}  // namespace

// A new machine for a run: display is an emu::Display, the devices are the page's.
LESOMATIK_EXPORT(machine_reset) void machine_reset(int display, int mouse) {
  emu::Machine& m = emu::machine();
  m.reset(static_cast<emu::Display>(display), mouse != 0);
  m.devices = &page_devices;
}

// The room for the document image of size bytes, which the page copies in before the run.
LESOMATIK_EXPORT(machine_image) uint8_t* machine_image(uint32_t size, uint32_t records_start) {
  emu::Machine& m = emu::machine();
  m.image.assign(size, 0);
  m.records_start = static_cast<uint16_t>(records_start);
  return m.image.data();
}

LESOMATIK_EXPORT(machine_key) void machine_key(uint32_t byte) {
  emu::machine().keyboard.push_back(static_cast<uint8_t>(byte));
}

LESOMATIK_EXPORT(machine_mouse_press) void machine_mouse_press(int button) {
  emu::Machine& m = emu::machine();
  if (m.mouse_installed) m.mouse_press(button);
}

LESOMATIK_EXPORT(machine_mouse_release) void machine_mouse_release(int button) {
  emu::Machine& m = emu::machine();
  if (m.mouse_installed) m.mouse_release(button);
}

LESOMATIK_EXPORT(machine_mouse_move) void machine_mouse_move(int horizontal, int vertical) {
  emu::Machine& m = emu::machine();
  if (m.mouse_installed) m.mouse_move(horizontal, vertical);
}

// Whether the program, waiting, has something to read now.
LESOMATIK_EXPORT(machine_input_pending) int machine_input_pending() {
  const emu::Machine& m = emu::machine();
  return !m.keyboard.empty() || m.mouse_pending() ? 1 : 0;
}

// The 4000 bytes of the screen the adapter shows (character, attribute per cell).
LESOMATIK_EXPORT(machine_video) const uint8_t* machine_video() {
  emu::Machine& m = emu::machine();
  return m.video_bytes(m.active_segment());
}

LESOMATIK_EXPORT(machine_display) int machine_display() {
  return static_cast<int>(emu::machine().display);
}

LESOMATIK_EXPORT(machine_monochrome) int machine_monochrome() {
  return emu::machine().active_segment() == VIDEO_MONO ? 1 : 0;
}

// Row, column, start line and end line of the BIOS cursor, one byte each from the lowest.
LESOMATIK_EXPORT(machine_cursor) uint32_t machine_cursor() {
  const emu::Machine& m = emu::machine();
  return static_cast<uint32_t>(m.cursor_row) | static_cast<uint32_t>(m.cursor_column) << 8 |
         static_cast<uint32_t>(m.cursor_start) << 16 | static_cast<uint32_t>(m.cursor_end) << 24;
}

LESOMATIK_EXPORT(machine_blink_enabled) int machine_blink_enabled() {
  return emu::machine().blink_disabled() ? 0 : 1;
}

// The last value written to the colour adapter's mode-control port, or -1 before any.
LESOMATIK_EXPORT(machine_mode_control) int machine_mode_control() {
  const std::optional<uint8_t>& value = emu::machine().mode_control;
  return value ? *value : -1;
}

LESOMATIK_EXPORT(machine_border) int machine_border() { return emu::machine().border_colour; }

LESOMATIK_EXPORT(machine_bells) int machine_bells() { return emu::machine().bells; }

// The bytes written to the console since the last machine_console_clear.
LESOMATIK_EXPORT(machine_console) const uint8_t* machine_console() {
  return emu::machine().console_output.data();
}
LESOMATIK_EXPORT(machine_console_size) uint32_t machine_console_size() {
  return static_cast<uint32_t>(emu::machine().console_output.size());
}
LESOMATIK_EXPORT(machine_console_clear) void machine_console_clear() {
  emu::machine().console_output.clear();
}

LESOMATIK_EXPORT(machine_async_buffer) AsyncBuffer* machine_async_buffer() {
  async_buffer.start = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(async_buffer.room));
  async_buffer.end = async_buffer.start + sizeof async_buffer.room;
  return &async_buffer;
}
