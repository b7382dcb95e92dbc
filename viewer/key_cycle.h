// SPDX-License-Identifier: MIT
// pageview's key cycle: one key event from reading to its effect.
#pragma once

#include "input/key_event.h"

struct CommandStep {
  bool search_requested;
  KeyEvent event;  // the event handed on to the rest of the cycle
};

// The first step: the command keys (search, help, printing, export).
CommandStep command_key_step(KeyEvent event);

// Reads one key event and acts on it. Returns true when the program is to end.
bool key_cycle();
