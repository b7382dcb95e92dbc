// What a terminal program takes from its environment and its executable before it starts: the
// display (LESOMATIK_VIDEO), the mouse (LESOMATIK_MOUSE) and the document in its image slot.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/runtime/native_slot.h"
#include "platform/emu/machine.h"

namespace terminal {

struct RuntimeConfig {
  emu::Display display = emu::Display::ega_colour;
  bool mouse = true;
};

// From the variables' values (null: not set). On a value it does not know, error says which
// variable and what it takes.
std::optional<RuntimeConfig> read_config(const char* video, const char* mouse, std::string& error);

// Whether the terminal erases in the current background colour (xterm's bce), from the
// environment (STY, TMUX): every terminal the programs are made for does, except GNU screen
// (unless tmux runs inside it).
bool erases_in_background(const char* sty, const char* tmux);

struct SlotDocument {
  std::vector<uint8_t> image;
  uint16_t records_start;
};

enum class SlotState { document, empty, damaged };

// The document that docbuild wrote into the slot. The slot is read through volatile access:
// in the runtime as built it holds no document, and the compiler must not take that for given.
SlotState read_slot(const volatile NativeSlot& slot, SlotDocument& document);

// The name a program calls itself in messages: the last part of argv[0].
std::string program_name(const char* argv0, std::string_view fallback);

}  // namespace terminal
