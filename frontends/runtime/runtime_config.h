// SPDX-License-Identifier: MIT
// What a program takes from its environment before it starts: the display (LESOMATIK_VIDEO), the
// mouse (LESOMATIK_MOUSE), the text it writes (LESOMATIK_TEXT, read with the devices' settings)
// and the name it calls itself by.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "devices/host_text.h"
#include "platform/emu/machine.h"

namespace runtime {

struct RuntimeConfig {
  emu::Display display = emu::Display::ega_colour;
  bool mouse = true;
  bool mouse_asked = false;  // LESOMATIK_MOUSE=on: also where the mouse is off by default
  devices::TextMode text = devices::TextMode::utf8;
  bool wheel_turns_pages = false;  // the program pages (pageview): a wheel notch is PgDn or PgUp
};

// From the variables' values (null: not set). On a value it does not know, error says which
// variable and what it takes.
std::optional<RuntimeConfig> read_config(const char* video, const char* mouse, std::string& error);

// The name a program calls itself in messages: the last part of argv[0].
std::string program_name(const char* argv0, std::string_view fallback);

}  // namespace runtime
