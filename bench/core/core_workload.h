// SPDX-License-Identifier: MIT
// The two pieces of core work the instruction figures are taken from, run on the emulated PC:
// one full search pass over a document and one draw_page. Shared by the Google Benchmark binary
// and the callgrind driver, so both measure the same thing.
#pragma once

#include <stdint.h>

#include <vector>

namespace bench {

// A twelve-letter text that no delivered document holds, so that a search for it walks every
// line after line 0 and finds nothing.
inline constexpr char ABSENT_TEXT[] = "zeitmaschine";

// Runs pageview's real start-up on the emulated PC with image: the first page and the status
// row are drawn, and the run stops where the program first waits for a key. The core's records
// (document, screen, viewer, search) keep the state the start-up gave them.
void start_pageview(const std::vector<uint8_t>& image);

// Leaves the search as Enter on "zeitmaschine" leaves it with the first page on screen: a
// pass over lines 1 to line_count - 1 and no wrap pass.
void arm_search_pass();

// One search pass (search_next) after arm_search_pass. Throws std::runtime_error when the text
// was found after all, since the figure would then not be a full pass.
void search_pass();

// draw_page from line top, as the main loop calls it.
void draw_page_from(uint16_t top);

// The line that begins the last page of the document (End's page).
uint16_t last_page_top();

}  // namespace bench
