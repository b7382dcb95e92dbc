// SPDX-License-Identifier: MIT
#include "tools/docbuild/native_slot_file.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>

#include "frontends/runtime/native_slot.h"
#include "tools/docbuild/diagnostic.h"

namespace docbuild {
namespace {

// Puts a document image into the slot of a prebuilt executable held in memory. fill_slot locates
// the slot by its marker through magic_positions, then reads the header fields with the
// little-endian helpers and tests them one after another. Each test relies on the ones before it,
// so their order matters. Every throw comes before the first write, which leaves the bytes of
// runtime unchanged when the call fails.
constexpr size_t MAGIC_SIZE = sizeof IMAGE_SLOT_MAGIC;
constexpr size_t SLOT_HEADER_SIZE = offsetof(NativeSlot, image);

// Built byte by byte, so neither the host's byte order nor the alignment of p matters. The top
// byte is widened to unsigned first, since shifting it as an int could reach the sign bit.
uint32_t read_u32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t read_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void write_u32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void write_u16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

std::vector<size_t> magic_positions(const std::vector<uint8_t>& file) {
  const auto* magic = reinterpret_cast<const uint8_t*>(IMAGE_SLOT_MAGIC);
  const std::boyer_moore_searcher searcher(magic, magic + MAGIC_SIZE);
  std::vector<size_t> found;
  for (auto it = file.begin();;) {
    it = std::search(it, file.end(), searcher);
    if (it == file.end()) break;
    found.push_back(static_cast<size_t>(it - file.begin()));
    // Moves on by one byte only, so that a marker overlapping the last one would be found too.
    ++it;
  }
  return found;
}

}  // namespace

void fill_slot(std::vector<uint8_t>& runtime, const std::string& runtime_file, Program program,
               std::span<const uint8_t> image, uint16_t records_start) {
  const std::vector<size_t> found = magic_positions(runtime);
  if (found.empty()) {
    throw BuildError(
        runtime_file,
        "no image slot in the file (no \"LESOMATIK-SLOT1\"); is it a Lesomatik runtime?");
  }
  if (found.size() > 1) {
    throw BuildError(runtime_file,
                     std::to_string(found.size()) +
                         " image slot markers in the file; a runtime has exactly one");
  }
  const size_t at = found.front();
  // Must come before the header fields are read, or those reads could run past the end of the
  // vector.
  if (at + SLOT_HEADER_SIZE > runtime.size())
    throw BuildError(runtime_file, "the image slot is cut off by the end of the file");
  uint8_t* slot = runtime.data() + at;
  const uint32_t capacity = read_u32(slot + offsetof(NativeSlot, capacity));
  // The subtraction cannot wrap below zero, because the check above has shown that the header
  // fits.
  if (capacity > runtime.size() - at - SLOT_HEADER_SIZE) {
    throw BuildError(runtime_file, "the image slot (" + std::to_string(capacity) +
                                       " bytes) runs past the end of the file");
  }
  const uint16_t slot_program_value = read_u16(slot + offsetof(NativeSlot, program));
  if (slot_program_value != static_cast<uint16_t>(program)) {
    throw BuildError(runtime_file, "this is the runtime of " +
                                       image_check::stored_program_name(slot_program_value) +
                                       ", not of " + std::string(program_name(program)));
  }
  if (image.size() > capacity) {
    throw BuildError(runtime_file, "the image (" + std::to_string(image.size()) +
                                       " bytes) does not fit the slot of " +
                                       std::to_string(capacity) + " bytes");
  }
  // The cast loses nothing: the size is at most capacity, itself a 32-bit value.
  write_u32(slot + offsetof(NativeSlot, image_size), static_cast<uint32_t>(image.size()));
  write_u16(slot + offsetof(NativeSlot, records_start), records_start);
  uint8_t* dest = slot + SLOT_HEADER_SIZE;
  std::copy(image.begin(), image.end(), dest);
  // Clears what the slot held behind the new image: 100 bytes in a slot of 4096 leave 3996 to
  // clear.
  std::fill(dest + image.size(), dest + capacity, 0);
}

}  // namespace docbuild
