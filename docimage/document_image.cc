// SPDX-License-Identifier: MIT
#include "docimage/document_image.h"

#include "platform/platform.h"

LineRecord find_line(uint16_t index) {
  LineRecord record = first_record();
  // No table of line positions: one step per preceding line.
  for (uint16_t i = 0; i < index; ++i) record = next_record(record);
  return record;
}

uint8_t* expand_buffer() { return program_expand_buffer(); }

uint8_t expand_line(LineRecord record) {
  uint8_t* out = expand_buffer();
  const uint8_t* text = record_text(record);
  uint8_t count = 0;
  for (uint8_t i = 0, n = record_length(record); i < n; ++i) {
    const uint8_t b = text[i];
    if (b == TAB) {
      // A valid document never fills more than the buffer; a broken one is cut, not overrun.
      if (count > EXPAND_BUFFER_SIZE - TAB_WIDTH) break;
      for (uint8_t k = 0; k < TAB_WIDTH; ++k) out[count++] = ' ';
    } else {
      if (count == EXPAND_BUFFER_SIZE) break;
      out[count++] = b;
    }
  }
  return count;
}
