// SPDX-License-Identifier: MIT
// F1: the help window over the upper left of the page.
#pragma once

#include "input/key_event.h"

// Shows the help box until ESC or a right click, sets viewer.restore_pending and hands back
// EMPTY_KEY_EVENT.
KeyEvent show_help();
