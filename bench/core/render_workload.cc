// SPDX-License-Identifier: MIT
#include "bench/core/render_workload.h"

#include <stdint.h>

#include "bench/core/core_workload.h"
#include "platform/emu/machine.h"

namespace bench {

std::vector<terminal::ScreenImage> page_screens() {
  std::vector<terminal::ScreenImage> pages;
  // A document that fits one page has last_page_top 0 and still yields one screen, so callers can
  // rely on pages[0].
  for (uint16_t top = 0; top <= last_page_top(); top = static_cast<uint16_t>(top + 24)) {
    draw_page_from(top);
    pages.push_back(terminal::screen_image(emu::machine()));
  }
  return pages;
}

std::vector<terminal::ScreenImage> line_screens(int count) {
  std::vector<terminal::ScreenImage> screens;
  // A count of 31 draws tops 0 to 30: the starting screen, then 30 scrolls by one line.
  for (int top = 0; top < count; ++top) {
    draw_page_from(static_cast<uint16_t>(top));
    screens.push_back(terminal::screen_image(emu::machine()));
  }
  return screens;
}

terminal::TerminalCapabilities xterm_capabilities() {
  terminal::TerminalCapabilities caps;
  // Only REP is set here; the other capabilities keep their defaults.
  caps.repeat = terminal::Repeat::any;
  return caps;
}

}  // namespace bench
