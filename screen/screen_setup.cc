// SPDX-License-Identifier: MIT
// Where video memory lies, and the whole-screen and text-area clears.
#include "platform/platform.h"
#include "screen/screen.h"

namespace {

constexpr uint8_t EQUIPMENT_VIDEO_SHIFT = 4;
constexpr uint8_t EQUIPMENT_VIDEO_MASK = 0x03;
constexpr uint8_t EQUIPMENT_MONO_80X25 = 3;
constexpr uint8_t EGA_COLOUR = 0x00;  // the colour/monochrome flag of a colour EGA
// The text area is cleared with this character; it shows as a blank.
constexpr uint8_t CLEAR_CHAR = 0x00;
constexpr uint8_t RETRACE_BIT = 0x08;
// Preset answer bytes: an EGA-class BIOS overwrites both, any other leaves them.
constexpr EgaInfo EGA_PRESET{0x00, 0x10};

uint16_t cell(uint8_t ch, uint8_t attr) { return static_cast<uint16_t>(attr << 8 | ch); }

}  // namespace

void detect_video_segment() {
  const EgaInfo answer = bios_ega_info(EGA_PRESET);
  if (answer.mono_flag != EGA_PRESET.mono_flag || answer.memory_size != EGA_PRESET.memory_size) {
    screen.video_segment = answer.mono_flag == EGA_COLOUR ? VIDEO_COLOUR : VIDEO_MONO;
    return;
  }
  const uint8_t mode = (bios_equipment() >> EQUIPMENT_VIDEO_SHIFT) & EQUIPMENT_VIDEO_MASK;
  screen.video_segment = mode == EQUIPMENT_MONO_80X25 ? VIDEO_MONO : VIDEO_COLOUR;
}

void setup_screen() {
  if (colour_screen()) {
    screen.base_attr = header().text_attr;
    clear_screen();
  } else if (screen.profile->mono_setup_clears_text_area) {
    clear_text_area();
  } else {
    erase_screen();
  }
  draw_status_row();
}

void wait_retrace() {
  while ((port_read(PORT_CGA_STATUS) & RETRACE_BIT) == 0) {
  }
}

void clear_screen() {
  if (screen.profile->wait_retrace_before_clear) wait_retrace();
  video_fill(screen.video_segment, 0, cell(' ', screen.base_attr), CLEAR_SCREEN_CELLS);
  // The border and the mode-control value are set whatever the adapter is.
  bios_set_border(static_cast<uint8_t>(screen.base_attr >> 4));
  port_write(PORT_CGA_MODE_CONTROL, MODE_CONTROL_TEXT_NO_BLINK);
}

void erase_screen() {
  bios_scroll_up(0, screen.base_attr, 0, 0, SCREEN_ROWS - 1, SCREEN_COLUMNS - 1);
}

void clear_text_area() {
  const uint8_t attr =
      screen.profile->clear_text_area_in_base_attr ? screen.base_attr : header().text_attr;
  video_fill(screen.video_segment, 0, cell(CLEAR_CHAR, attr), TEXT_AREA_CELLS);
}
