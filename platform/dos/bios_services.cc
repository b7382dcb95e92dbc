// The video BIOS (interrupt 10h, display page 0) and the equipment list (interrupt 11h) for the
// real-mode programs. AX is taken as lost in every video call: BIOSes differ in what they leave
// there.
#include "platform/platform.h"

namespace {

constexpr uint16_t ah(uint8_t function, uint8_t al = 0) {
  return static_cast<uint16_t>(function << 8 | al);
}
constexpr uint16_t pair(uint8_t high, uint8_t low) { return static_cast<uint16_t>(high << 8 | low); }

}  // namespace

void bios_set_cursor_shape(uint8_t start_line, uint8_t end_line) {
  uint16_t ax = ah(0x01);
  asm volatile("int $0x10" : "+a"(ax) : "c"(pair(start_line, end_line)));
}

void bios_set_cursor(uint8_t row, uint8_t column) {
  uint16_t ax = ah(0x02);
  asm volatile("int $0x10" : "+a"(ax) : "b"(static_cast<uint16_t>(0)), "d"(pair(row, column)));
}

BiosCursor bios_read_cursor() {
  uint16_t ax = ah(0x03), shape, position;
  asm volatile("int $0x10" : "+a"(ax), "=c"(shape), "=d"(position) : "b"(static_cast<uint16_t>(0)));
  return {static_cast<uint8_t>(position >> 8), static_cast<uint8_t>(position),
          static_cast<uint8_t>(shape >> 8), static_cast<uint8_t>(shape)};
}

void bios_scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                    uint8_t right) {
  uint16_t ax = ah(0x06, lines);
  // Some BIOSes lose BP and DS in this function.
  asm volatile("pushw %%bp\n\tpushw %%ds\n\tint $0x10\n\tpopw %%ds\n\tpopw %%bp"
               : "+a"(ax)
               : "b"(pair(attribute, 0)), "c"(pair(top, left)), "d"(pair(bottom, right)));
}

void bios_write_char_attr(uint8_t ch, uint8_t attribute, uint16_t count) {
  uint16_t ax = ah(0x09, ch);
  asm volatile("int $0x10" : "+a"(ax) : "b"(static_cast<uint16_t>(attribute)), "c"(count));
}

void bios_write_char(uint8_t ch, uint16_t count) {
  uint16_t ax = ah(0x0A, ch);
  asm volatile("int $0x10" : "+a"(ax) : "b"(static_cast<uint16_t>(0)), "c"(count));
}

void bios_set_border(uint8_t colour) {
  uint16_t ax = ah(0x0B);
  asm volatile("int $0x10" : "+a"(ax) : "b"(static_cast<uint16_t>(colour)));
}

EgaInfo bios_ega_info(EgaInfo preset) {
  uint16_t ax = ah(0x12), bx = pair(preset.mono_flag, preset.memory_size);
  asm volatile("int $0x10" : "+a"(ax), "+b"(bx) : : "ecx");
  return {static_cast<uint8_t>(bx >> 8), static_cast<uint8_t>(bx)};
}

uint16_t bios_equipment() {
  uint16_t ax;
  asm volatile("int $0x11" : "=a"(ax));
  return ax;
}
