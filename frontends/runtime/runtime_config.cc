// SPDX-License-Identifier: MIT
#include "frontends/runtime/runtime_config.h"

#include "cp437/escaped_text.h"

namespace runtime {

// Turns the environment's display and mouse values into a RuntimeConfig, and argv[0] into the name
// used in messages. A variable that is null or empty leaves the struct's default; an unknown value
// ends the reading at once, so with two bad values only the video one is reported.
std::optional<RuntimeConfig> read_config(const char* video, const char* mouse, std::string& error) {
  RuntimeConfig config;
  if (video != nullptr && *video != '\0') {
    const std::optional<emu::Display> display = emu::parse_display(video);
    if (!display) {
      error = std::string("LESOMATIK_VIDEO is \"") + video +
              "\"; it takes ega-colour, ega-mono, cga or mda";
      return std::nullopt;
    }
    config.display = *display;
  }
  if (mouse != nullptr && *mouse != '\0') {
    const std::string_view value(mouse);
    if (value == "off") {
      config.mouse = false;
    } else if (value == "on") {
      // mouse is already true by default; this flag alone tells "on" from a variable that is not
      // set.
      config.mouse_asked = true;
    } else {
      error = std::string("LESOMATIK_MOUSE is \"") + mouse + "\"; it takes on or off";
      return std::nullopt;
    }
  }
  return config;
}

std::string program_name(const char* argv0, std::string_view fallback) {
  if (argv0 == nullptr || *argv0 == '\0') return std::string(fallback);
  const std::string_view path(argv0);
#ifdef _WIN32
  const size_t slash = path.find_last_of("/\\");
#else
  const size_t slash = path.rfind('/');
#endif
  // A path ending in a slash, such as "odd/", leaves an empty name here and so gets the fallback.
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // The name goes into every message: whatever it holds, it cannot control the terminal.
  return name.empty() ? std::string(fallback) : cp437::escaped_text(name);
}

}  // namespace runtime
