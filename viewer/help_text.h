// SPDX-License-Identifier: MIT
// The help box of pageview's F1 window, as the CP437 bytes written to the console.
#pragma once

#include <stdint.h>

constexpr uint8_t HELP_BOX_LINES = 14;
constexpr uint8_t HELP_BOX_WIDTH = 39;  // bytes of one line, CR LF not counted
constexpr uint16_t HELP_BOX_SIZE = HELP_BOX_LINES * (HELP_BOX_WIDTH + 2);  // 574

// HELP_BOX_SIZE bytes: 14 lines of 39 bytes, each followed by CR LF.
extern const uint8_t help_box[];
