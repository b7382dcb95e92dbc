// SPDX-License-Identifier: MIT
// Counts the instructions of exactly one piece of core work under callgrind:
//   valgrind --tool=callgrind --instr-atstart=no count_instructions search|draw-first|draw-last
// The start-up runs uninstrumented; only the one call between the two requests is counted.
// Without valgrind the requests do nothing and the program only checks that the work runs.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <exception>
#include <string_view>

#include "bench/core/core_workload.h"
#include "tests/support/fixture_image.h"

int main(int argc, char** argv) {
  const std::string_view what = argc == 2 ? argv[1] : "";
  if (what != "search" && what != "draw-first" && what != "draw-last") {
    std::fprintf(stderr, "usage: count_instructions search|draw-first|draw-last\n");
    return 2;
  }
  try {
    bench::start_pageview(fixture::delivered("info"));
    if (what == "search") {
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
