/*
 * Runs slot_image on small hand-made images. image_of puts a header before raw records, slot_with
 * wraps the result in a slot marked for listprint, and each test then expects either the same
 * bytes back or a refusal.
 */
#include "frontends/runtime/slot_image.h"

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "docimage/document_image.h"

namespace {

std::unique_ptr<NativeSlot> slot_with(const std::vector<uint8_t>& image) {
  auto slot = std::make_unique<NativeSlot>();
  // Fifteen characters and the closing zero make the 16 bytes.
  std::memcpy(slot->magic, "LESOMATIK-SLOT1", 16);
  slot->capacity = IMAGE_SLOT_CAPACITY;
  slot->image_size = static_cast<uint32_t>(image.size());
  slot->records_start = HEADER_END;
  slot->program = static_cast<uint16_t>(SlotProgram::listprint);
  if (!image.empty()) std::memcpy(slot->image, image.data(), image.size());
  return slot;
}

// A header for two lines, then the records given.
std::vector<uint8_t> image_of(std::vector<uint8_t> records, uint16_t lines = 2) {
  std::vector<uint8_t> image(HEADER_END + records.size(), 0);
  // Only the count's low byte is set, the high one stays 0, so lines must not exceed 255.
  image[HEADER_OFFSET] = static_cast<uint8_t>(lines);
  for (size_t i = 0; i < records.size(); ++i) image[HEADER_END + i] = records[i];
  return image;
}

TEST(SlotImage, GivesTheImageOfAWellFormedDocument) {
  // Two records: length 2 with "ab", then length 0, a valid empty line that ends exactly at the
  // image's end.
  const std::vector<uint8_t> image = image_of({2, 'a', 'b', 0});
  std::string why;
  const auto loaded = console::slot_image(*slot_with(image), SlotProgram::listprint, why);
  ASSERT_TRUE(loaded) << why;
  EXPECT_EQ(loaded->bytes, image);
  EXPECT_EQ(loaded->records_start, HEADER_END);
}

TEST(SlotImage, RefusesAnEmptyForeignOrDamagedSlot) {
  std::string why;
  auto empty = slot_with({});
  EXPECT_FALSE(console::slot_image(*empty, SlotProgram::listprint, why));
  EXPECT_NE(why.find("carries no document"), std::string::npos);

  // The image is well formed; the refusal comes from asking for listview while the slot is marked
  // for listprint.
  EXPECT_FALSE(console::slot_image(*slot_with(image_of({1, 'a', 0})), SlotProgram::listview, why));

  // The length byte promises 5 characters, but one follows.
  EXPECT_FALSE(console::slot_image(*slot_with(image_of({5, 'a'})), SlotProgram::listprint, why));
  EXPECT_NE(why.find("line 1 runs past its end"), std::string::npos) << why;

  // A count of 0 is refused even though a whole record is there.
  EXPECT_FALSE(console::slot_image(*slot_with(image_of({1, 'a'}, 0)), SlotProgram::listprint, why));

  // 17 TABs expand to 136 bytes: more than the line buffer holds.
  std::vector<uint8_t> tabs(19, TAB);
  tabs[0] = 17;
  tabs[18] = 0;
  EXPECT_FALSE(console::slot_image(*slot_with(image_of(tabs)), SlotProgram::listprint, why));
  EXPECT_NE(why.find("line 1 is too long"), std::string::npos) << why;
}

}  // namespace
