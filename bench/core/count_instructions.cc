// SPDX-License-Identifier: MIT
// Counts the instructions of exactly one piece of core work under callgrind:
//   valgrind --tool=callgrind --instr-atstart=no count_instructions
//       search|draw-first|draw-last|render-forward|render-line
// The start-up runs uninstrumented; only the one call between the two requests is counted
// (render-forward: the terminal renderer's frames of every page forward, from the second page
// to the last, after the first frame; render-line: its frames of 30 lines down).
// Without valgrind the requests do nothing and the program only checks that the work runs.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#include "bench/core/core_workload.h"
#include "bench/core/render_workload.h"
#include "tests/support/fixture_image.h"

int main(int argc, char** argv) {
  const std::string_view what = argc == 2 ? argv[1] : "";
  if (what != "search" && what != "draw-first" && what != "draw-last" && what != "render-forward" &&
      what != "render-line") {
    std::fprintf(
        stderr,
        "usage: count_instructions search|draw-first|draw-last|render-forward|render-line\n");
    return 2;
  }
  try {
    bench::start_pageview(fixture::delivered("info"));
    if (what == "render-forward" || what == "render-line") {
      const std::vector<terminal::ScreenImage> pages =
          what == "render-line" ? bench::line_screens(31) : bench::page_screens();
      terminal::ScreenRenderer renderer(bench::xterm_capabilities());
      size_t bytes = renderer.frame(pages[0]).size();
      CALLGRIND_START_INSTRUMENTATION;
      for (size_t i = 1; i < pages.size(); ++i) bytes += renderer.frame(pages[i]).size();
      CALLGRIND_STOP_INSTRUMENTATION;
      std::printf("%zu frames, %zu bytes\n", pages.size(), bytes);
    } else if (what == "search") {
      bench::arm_search_pass();
      CALLGRIND_START_INSTRUMENTATION;
      bench::search_pass();
      CALLGRIND_STOP_INSTRUMENTATION;
    } else {
      const uint16_t top = what == "draw-last" ? bench::last_page_top() : 0;
      CALLGRIND_START_INSTRUMENTATION;
      bench::draw_page_from(top);
      CALLGRIND_STOP_INSTRUMENTATION;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "count_instructions: %s\n", e.what());
    return 1;
  }
  return 0;
}
