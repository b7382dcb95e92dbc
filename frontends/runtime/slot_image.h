// The document in a runtime's image slot (frontends/runtime/native_slot.h), checked before the
// machine gets it: the core trusts its image, so a damaged executable must stop here.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "frontends/runtime/native_slot.h"

namespace console {

struct SlotImage {
  std::vector<uint8_t> bytes;
  uint16_t records_start;
};

// The image of slot for program, or nothing with why set ("carries no document", ...).
std::optional<SlotImage> slot_image(const NativeSlot& slot, SlotProgram program, std::string& why);

}  // namespace console
