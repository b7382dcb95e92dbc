/*
 * Checks a slot from the outside in: mark and capacity, then the size and records start, then the
 * line count, then each record. Each step relies on the ones before it, so that no byte is read
 * before its place is known to be inside the image. The first fault found sets why and ends the
 * check; otherwise the image is copied out.
 */
#include "frontends/runtime/slot_image.h"

#include "docimage/document_image.h"

namespace console {

std::optional<SlotImage> slot_image(const NativeSlot& slot, SlotProgram program, std::string& why) {
  if (slot.program != static_cast<uint16_t>(program) || slot.capacity != IMAGE_SLOT_CAPACITY) {
    why = "the image slot of this program is damaged";
    return std::nullopt;
  }
  if (slot.image_size == 0) {
    why = "this runtime carries no document; make a program from it with docbuild --target native";
    return std::nullopt;
  }
  const uint32_t size = slot.image_size;
  const uint32_t start = slot.records_start;
  if (size > slot.capacity || size < HEADER_END || start < HEADER_END || start > size) {
    why = "the document in this program is damaged (its size does not fit its slot)";
    return std::nullopt;
  }
  const uint8_t* image = slot.image;
  // The count is stored low byte first.
  const uint16_t line_count =
      static_cast<uint16_t>(image[HEADER_OFFSET] | image[HEADER_OFFSET + 1] << 8);
  if (line_count == 0) {
    why = "the document in this program is damaged (it has no lines)";
    return std::nullopt;
  }
  // Every record lies inside the image and expands into the 128-byte line buffer.
  uint32_t at = start;
  for (uint16_t line = 0; line < line_count; ++line) {
    // The order matters: image[at] is the record's length byte and may be read only once at is
    // inside the image. A record may end exactly at size.
    if (at >= size || at + 1 + image[at] > size) {
      why = "the document in this program is damaged (line " + std::to_string(line + 1) +
            " runs past its end)";
      return std::nullopt;
    }
    uint32_t expanded = 0;
    // A TAB counts as the full TAB_WIDTH wherever it stands in the line, so the sum is the most
    // the line can need.
    for (uint32_t i = 0; i < image[at]; ++i) expanded += image[at + 1 + i] == TAB ? TAB_WIDTH : 1;
    if (expanded > EXPAND_BUFFER_SIZE) {
      why = "the document in this program is damaged (line " + std::to_string(line + 1) +
            " is too long)";
      return std::nullopt;
    }
    at += 1 + image[at];
  }
  return SlotImage{std::vector<uint8_t>(image, image + size), static_cast<uint16_t>(start)};
}

}  // namespace console
