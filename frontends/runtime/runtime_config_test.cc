#include "frontends/runtime/runtime_config.h"

#include <gtest/gtest.h>

#include <memory>

namespace terminal {
namespace {

TEST(RuntimeConfig, DisplayAndMouseFromTheEnvironment) {
  const struct {
    const char* video;
    const char* mouse;
    emu::Display display;
    bool with_mouse;
  } cases[] = {
      {nullptr, nullptr, emu::Display::ega_colour, true},
      {"", "", emu::Display::ega_colour, true},
      {"ega-colour", "on", emu::Display::ega_colour, true},
      {"ega-mono", nullptr, emu::Display::ega_mono, true},
      {"cga", "off", emu::Display::cga, false},
      {"mda", "off", emu::Display::mda, false},
  };
  for (const auto& c : cases) {
    std::string error;
    const std::optional<RuntimeConfig> config = read_config(c.video, c.mouse, error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->display, c.display);
    EXPECT_EQ(config->mouse, c.with_mouse);
  }
}

TEST(RuntimeConfig, AnUnknownValueIsNamedWithWhatIsTaken) {
  std::string error;
  EXPECT_FALSE(read_config("vga", nullptr, error));
  EXPECT_EQ(error, "LESOMATIK_VIDEO is \"vga\"; it takes ega-colour, ega-mono, cga or mda");
  EXPECT_FALSE(read_config(nullptr, "of", error));
  EXPECT_EQ(error, "LESOMATIK_MOUSE is \"of\"; it takes on or off");
}

TEST(RuntimeConfig, OnlyGnuScreenErasesInItsDefaultColours) {
  EXPECT_TRUE(erases_in_background(nullptr, nullptr));
  EXPECT_TRUE(erases_in_background("", nullptr));
  EXPECT_FALSE(erases_in_background("4711.pts-0.host", nullptr));
  EXPECT_TRUE(erases_in_background("4711.pts-0.host", "/tmp/tmux-0/default,99,0"));
  EXPECT_TRUE(erases_in_background(nullptr, "/tmp/tmux-0/default,99,0"));
}

TEST(RuntimeSlot, EmptyDamagedOrADocument) {
  auto slot = std::make_unique<NativeSlot>();
  slot->capacity = IMAGE_SLOT_CAPACITY;
  SlotDocument document;
  EXPECT_EQ(read_slot(*slot, document), SlotState::empty);

  slot->image_size = 50;
  slot->records_start = 45;
  for (int i = 0; i < 50; ++i) slot->image[i] = static_cast<uint8_t>(i + 1);
  ASSERT_EQ(read_slot(*slot, document), SlotState::document);
  EXPECT_EQ(document.image.size(), 50u);
  EXPECT_EQ(document.image[0], 1);
  EXPECT_EQ(document.image[49], 50);
  EXPECT_EQ(document.records_start, 45);

  slot->records_start = 51;
  EXPECT_EQ(read_slot(*slot, document), SlotState::damaged);
  slot->records_start = 45;
  slot->image_size = IMAGE_SLOT_CAPACITY + 1;
  EXPECT_EQ(read_slot(*slot, document), SlotState::damaged);
}

TEST(RuntimeConfig, ProgramNameIsTheLastPartOfItsPath) {
  EXPECT_EQ(program_name("/usr/local/bin/pageview-info", "pageview"), "pageview-info");
  EXPECT_EQ(program_name("listview", "listview"), "listview");
  EXPECT_EQ(program_name("", "pageview"), "pageview");
  EXPECT_EQ(program_name(nullptr, "pageview"), "pageview");
  EXPECT_EQ(program_name("odd/", "pageview"), "pageview");
}

}  // namespace
}  // namespace terminal
