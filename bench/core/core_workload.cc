// SPDX-License-Identifier: MIT
#include "bench/core/core_workload.h"

#include <cstring>
#include <stdexcept>

#include "docimage/document_image.h"
#include "platform/emu/machine.h"
#include "screen/screen.h"
#include "viewer/pageview.h"
#include "viewer/search.h"
#include "viewer/viewer_state.h"

namespace bench {

void start_pageview(const std::vector<uint8_t>& image) {
  emu::Machine& m = emu::machine();
  m.reset(emu::Display::ega_colour, /*mouse_installed=*/true);
  m.load_image(image);
  m.on_input_wanted = nullptr;  // the first wait for a key ends the run
  if (emu::run_program(pageview_main)) throw std::runtime_error("pageview ended during start-up");
  if (viewer.page_top != 0 || viewer.next_line == 0) {
    throw std::runtime_error("pageview did not draw its first page at start-up");
  }
}

void arm_search_pass() {
  // What begin_search leaves after Enter: the folded text and both passes from page_top 0.
  const size_t n = sizeof(ABSENT_TEXT) - 1;
  search_field.length = static_cast<uint8_t>(n);
  std::memcpy(search_field.chars, ABSENT_TEXT, n);
  fold_text(search_field);
  viewer.page_top = 0;
  search.search_end_line = header().line_count;
  search.search_last_line = 0;
  search.search_wrap_line = 0;
  search.search_wrap_pending = false;
  search.anchor_active = false;
}

void search_pass() {
  const uint16_t top = search_next();
  if (search.hit_shown || top != 0) {
    throw std::runtime_error(std::string("the document holds \"") + ABSENT_TEXT +
                             "\": a search for it is no full pass");
  }
  // The bell of the unsuccessful search lands in the console record; keep it from growing.
  emu::machine().console_output.clear();
}

void draw_page_from(uint16_t top) {
  uint16_t next_line = top;
  draw_page(next_line);
}

uint16_t last_page_top() {
  const uint16_t lines = header().line_count;
  return lines <= PAGE_LINES ? 0 : static_cast<uint16_t>(lines - PAGE_LINES);
}

}  // namespace bench
