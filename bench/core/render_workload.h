// SPDX-License-Identifier: MIT
// The terminal renderer's part of a key's way to the screen: the frames of one page forward,
// from the screens pageview shows on the emulated PC. Shared by the Google Benchmark binary and
// the callgrind driver.
#pragma once

#include <vector>

#include "frontends/terminal/screen_renderer.h"

namespace bench {

// The screens of every page of the started pageview's document (start_pageview first), from
// the first page to the last.
std::vector<terminal::ScreenImage> page_screens();
// The screens of the first `count` pages that start one line further each (a line scroll).
std::vector<terminal::ScreenImage> line_screens(int count);

// The capabilities the frames are made for: xterm-256color's, REP included.
terminal::TerminalCapabilities xterm_capabilities();

}  // namespace bench
