// SPDX-License-Identifier: MIT
#include "frontends/runtime/runtime_config.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

// Checks how environment values become settings, which refusals name the variable, and how the
// program's name is cut from its path. Each test passes plain strings to read_config or
// program_name, so the real environment plays no part.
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
    // Stops the test before config is dereferenced, and shows the refusal.
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->display, c.display);
    EXPECT_EQ(config->mouse, c.with_mouse);
  }
}

TEST(RuntimeConfig, AnUnknownValueIsNamedWithWhatIsTaken) {
  std::string error;
  EXPECT_FALSE(read_config("vga", nullptr, error));
  EXPECT_EQ(error, "LESOMATIK_VIDEO is \"vga\"; it takes ega-colour, ega-mono, cga or mda");
  // One letter short of "off": the value must match exactly, and the message quotes it as given.
  EXPECT_FALSE(read_config(nullptr, "of", error));
  EXPECT_EQ(error, "LESOMATIK_MOUSE is \"of\"; it takes on or off");
}

TEST(RuntimeConfig, ProgramNameIsTheLastPartOfItsPath) {
  EXPECT_EQ(program_name("/usr/local/bin/pageview-info", "pageview"), "pageview-info");
  EXPECT_EQ(program_name("listview", "listview"), "listview");
  EXPECT_EQ(program_name("", "pageview"), "pageview");
  EXPECT_EQ(program_name(nullptr, "pageview"), "pageview");
  // Nothing follows the last slash, so the fallback is used as for an empty argv[0].
  EXPECT_EQ(program_name("odd/", "pageview"), "pageview");
}

}  // namespace
}  // namespace runtime
