// SPDX-License-Identifier: MIT
#include "frontends/runtime/slot_document.h"

#include "frontends/runtime/exit_report.h"

namespace runtime {
namespace {

// What is wrong with the slot's own fields, which say where the image is.
std::optional<std::string> slot_fault(uint16_t marked_program, uint32_t capacity, uint32_t size,
                                      SlotProgram program) {
  // Tested first, so a slot of another program is reported as such whatever its sizes say.
  if (marked_program != static_cast<uint16_t>(program)) {
    return "its image slot is marked for " +
           std::string(image_check::program_name(static_cast<SlotProgram>(marked_program))) +
           ", not for " + std::string(image_check::program_name(program));
  }
  if (capacity != IMAGE_SLOT_CAPACITY) {
    return "its image slot says it has room for " + std::to_string(capacity) + " bytes, not " +
           std::to_string(IMAGE_SLOT_CAPACITY);
  }
  // An image that fills the slot exactly, 65280 bytes, passes; 65281 does not.
  if (size > capacity) {
    return "its image slot says it holds " + std::to_string(size) + " bytes, more than its " +
           std::to_string(capacity);
  }
  return std::nullopt;
}

}  // namespace

std::optional<SlotDocument> read_slot(const volatile NativeSlot& slot, SlotProgram program,
                                      std::string& refusal) {
  const uint16_t marked_program = slot.program;
  const uint32_t capacity = slot.capacity;
  const uint32_t size = slot.image_size;
  // Size 0 would pass slot_fault, so the empty slot is answered before it. With another program's
  // number it goes on, and slot_fault names the mismatch.
  if (size == 0 && marked_program == static_cast<uint16_t>(program)) {
    refusal = no_document_message();
    return std::nullopt;
  }
  if (const auto fault = slot_fault(marked_program, capacity, size, program)) {
    refusal = damaged_document_message(*fault);
    return std::nullopt;
  }
  SlotDocument document;
  document.image.resize(size);
  // Copied byte by byte because memcpy does not take a volatile source. slot_fault has already
  // held size to the capacity, which keeps i inside the slot's array.
  for (uint32_t i = 0; i < size; ++i) document.image[i] = slot.image[i];
  document.records_start = slot.records_start;
  // Runs on the copy, so what was checked is exactly what the caller receives.
  if (const auto fault =
          image_check::image_fault(document.image, document.records_start, program)) {
    refusal = damaged_document_message(*fault);
    return std::nullopt;
  }
  return document;
}

}  // namespace runtime
