// SPDX-License-Identifier: MIT
// The machine's state: reset, the image, the screens as tests read them, keyboard and mouse
// input, and the few rules the services share (waiting for input, terminating).
#include "platform/emu/machine.h"

#include <algorithm>
#include <string>

namespace emu {

std::optional<Display> parse_display(std::string_view name) {
  if (name == "ega-colour") return Display::ega_colour;
  if (name == "ega-mono") return Display::ega_mono;
  if (name == "cga") return Display::cga;
  if (name == "mda") return Display::mda;
  return std::nullopt;
}

void Machine::reset(Display new_display, bool with_mouse) {
  // A fresh object gives every field its declared start value, including fields added later.
  *this = Machine{};
  display = new_display;
  mouse_installed = with_mouse;
  for (size_t i = 0; i < VIDEO_BYTES; i += 2) {
    colour_memory[i] = mono_memory[i] = 0x20;
    colour_memory[i + 1] = mono_memory[i + 1] = 0x07;
  }
  devices = &memory;
}

void Machine::load_image(std::vector<uint8_t> new_image, uint16_t new_records_start) {
  image = std::move(new_image);
  records_start = new_records_start;
}

uint16_t Machine::active_segment() const {
  return display == Display::ega_mono || display == Display::mda ? VIDEO_MONO : VIDEO_COLOUR;
}

Cell Machine::cell(int row, int column) const { return cell_at(active_segment(), row, column); }

Cell Machine::cell_at(uint16_t segment, int row, int column) const {
  if (row < 0 || row > 24 || column < 0 || column > 79)
    raise_fault("cell outside the 80x25 screen");
  if (segment != VIDEO_MONO && segment != VIDEO_COLOUR) raise_fault("not a video segment");
  const auto& bytes = segment == VIDEO_MONO ? mono_memory : colour_memory;
  const size_t offset = static_cast<size_t>(row * 80 + column) * 2;
  return Cell{bytes[offset], bytes[offset + 1]};
}

std::string Machine::row_chars(int row) const {
  std::string chars;
  for (int column = 0; column < 80; ++column)
    chars.push_back(static_cast<char>(cell(row, column).ch));
  return chars;
}

void Machine::type(std::string_view chars) {
  for (char ch : chars) keyboard.push_back(static_cast<uint8_t>(ch));
}

void Machine::press(uint8_t scan_code) {
  keyboard.push_back(0x00);
  keyboard.push_back(scan_code);
}

void Machine::mouse_press(int button) {
  Button& b = buttons.at(static_cast<size_t>(button));
  ++b.presses;
  b.down = true;
}

void Machine::mouse_release(int button) { buttons.at(static_cast<size_t>(button)).down = false; }

void Machine::mouse_move(int horizontal, int vertical) {
  motion_horizontal += horizontal;
  motion_vertical += vertical;
}

bool Machine::mouse_pending() const {
  if (!mouse_installed) return false;
  return buttons[0].presses > 0 || buttons[1].presses > 0 || motion_horizontal != 0 ||
         motion_vertical != 0;
}

uint8_t* Machine::video_bytes(uint16_t segment) {
  if (segment == VIDEO_COLOUR) return colour_memory.data();
  if (segment == VIDEO_MONO) return mono_memory.data();
  raise_fault("video write to segment " + std::to_string(segment) + ", not B800h or B000h");
}

uint16_t Machine::equipment() const {
  // Bit 0: diskette drives present, as on every PC of the time; bits 4-5: initial video mode.
  const uint16_t mode = display == Display::ega_mono || display == Display::mda ? 3 : 2;
  return static_cast<uint16_t>(0x0001 | (mode << 4));
}

bool Machine::ega_present() const {
  return display == Display::ega_colour || display == Display::ega_mono;
}

namespace {

// The one machine, new on first use. A single guarded construction keeps machine() cheap: the
// seam calls it for every service.
struct FreshMachine {
  Machine machine;
  FreshMachine() { machine.reset(); }
};

}  // namespace

Machine& first_machine() {
  static FreshMachine instance;
  the_machine = &instance.machine;
  return instance.machine;
}

}  // namespace emu
