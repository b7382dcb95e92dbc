// SPDX-License-Identifier: MIT
// The slot's document reaches the machine only whole: every way a slot can be damaged is
// refused with a message that names it.
#include "frontends/runtime/slot_document.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "tests/support/fixture_image.h"

namespace runtime {
namespace {

// Builds slots in memory and passes them to read_slot, once whole and then with one kind of damage
// at a time. slot_with fills in a slot that is right for the given image and program, so that a
// refusal in a test comes from the change made afterwards. The expected refusals are compared as
// complete texts, which ties these tests to the wording of the messages.
std::unique_ptr<NativeSlot> slot_with(const std::vector<uint8_t>& image, SlotProgram program) {
  auto slot = std::make_unique<NativeSlot>();
  std::memcpy(slot->magic, IMAGE_SLOT_MAGIC, sizeof slot->magic);
  slot->capacity = IMAGE_SLOT_CAPACITY;
  slot->image_size = static_cast<uint32_t>(image.size());
  slot->records_start = HEADER_END;
  slot->program = static_cast<uint16_t>(program);
  std::memset(slot->image, 0, sizeof slot->image);
  // An empty vector may have a null data pointer, which memcpy must not be given.
  if (!image.empty()) std::memcpy(slot->image, image.data(), image.size());
  return slot;
}

const std::string DAMAGED = "the document in this program is damaged (";
const std::string AGAIN = "); make the program again with docbuild";

TEST(SlotDocument, GivesTheImageOfAWholeDocument) {
  // The empty line and the tab must come back unchanged: the image is compared byte for byte.
  const std::vector<uint8_t> image = fixture::image({"eins", "", "\tdrei"});
  std::string refusal;
  const auto document =
      read_slot(*slot_with(image, SlotProgram::listview), SlotProgram::listview, refusal);
  ASSERT_TRUE(document) << refusal;
  EXPECT_EQ(document->image, image);
  EXPECT_EQ(document->records_start, HEADER_END);
}

// The first four cases concern the slot's own fields, the others the image check. In the last,
// bytes 70h 17h make the little-endian count 1770h, which is 6000, while the image holds three
// lines.
TEST(SlotDocument, RefusesAnEmptyOrDamagedSlot) {
  const std::vector<uint8_t> image = fixture::image({"eins", "zwei", "drei"});
  const struct {
    const char* name;
    std::function<void(NativeSlot&)> change;
    std::string refusal;
  } cases[] = {
      {"no document", [](NativeSlot& s) { s.image_size = 0; },
       "this runtime carries no document; make a program with docbuild"},
      {"another program's slot", [](NativeSlot& s) { s.program = 2; },
       DAMAGED + "its image slot is marked for listview, not for pageview" + AGAIN},
      {"a room that is not the slot's", [](NativeSlot& s) { s.capacity = 70000; },
       DAMAGED + "its image slot says it has room for 70000 bytes, not 65280" + AGAIN},
      {"more than the slot holds", [](NativeSlot& s) { s.image_size = IMAGE_SLOT_CAPACITY + 1; },
       DAMAGED + "its image slot says it holds 65281 bytes, more than its 65280" + AGAIN},
      {"cut short in the header", [](NativeSlot& s) { s.image_size = 30; },
       DAMAGED + "the image of 30 bytes is too short for its header" + AGAIN},
      {"cut short in the records", [](NativeSlot& s) { s.image_size -= 2; },
       DAMAGED + "line 3 runs past its end" + AGAIN},
      {"records outside", [](NativeSlot& s) { s.records_start = 200; },
       DAMAGED + "its line records start at 200, outside the image's 45 to 60" + AGAIN},
      {"the count patched", [](NativeSlot& s) { s.image[3] = 0x70, s.image[4] = 0x17; },
       DAMAGED + "its header counts 6000 lines, but the records end after 3" + AGAIN},
  };
  for (const auto& c : cases) {
    // A new slot for each case, so that no damage carries over to the next.
    auto slot = slot_with(image, SlotProgram::pageview);
    c.change(*slot);
    std::string refusal;
    EXPECT_FALSE(read_slot(*slot, SlotProgram::pageview, refusal)) << c.name;
    EXPECT_EQ(refusal, c.refusal) << c.name;
  }
}

}  // namespace
}  // namespace runtime
