// SPDX-License-Identifier: MIT
// Google Benchmark of the core on the emulated PC: one full search pass over info.txt and one
// draw_page of its first and of its last page. Wall time per operation; the instruction counts
// of the same work come from count_instructions under callgrind.
#include <benchmark/benchmark.h>

#include <exception>
#include <vector>

#include "bench/core/core_workload.h"
#include "bench/core/render_workload.h"
#include "tests/support/fixture_image.h"
#include "viewer/search.h"

namespace {

void BM_SearchPass(benchmark::State& state) {
  try {
    bench::start_pageview(fixture::delivered("info"));
    for (auto _ : state) {
      bench::arm_search_pass();
      bench::search_pass();
      benchmark::DoNotOptimize(search);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_SearchPass);

void BM_DrawPage(benchmark::State& state, bool last_page) {
  try {
    bench::start_pageview(fixture::delivered("info"));
    const uint16_t top = last_page ? bench::last_page_top() : 0;
    for (auto _ : state) {
      bench::draw_page_from(top);
      benchmark::ClobberMemory();
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK_CAPTURE(BM_DrawPage, first, false);
BENCHMARK_CAPTURE(BM_DrawPage, last, true);

// The terminal renderer's frame for one page forward: the frames of info.txt's pages one after
// another (and back to the first), on xterm-256color's capabilities with REP. Host work, not the
// emulated PC's: the other half of a key's way to the terminal.
void BM_RenderPageForward(benchmark::State& state) {
  try {
    bench::start_pageview(fixture::delivered("info"));
    const std::vector<terminal::ScreenImage> pages = bench::page_screens();
    const terminal::TerminalCapabilities caps = bench::xterm_capabilities();
    terminal::ScreenRenderer renderer(caps);
    size_t page = 0, bytes = 0;
    for (auto _ : state) {
      page = (page + 1) % pages.size();
      bytes += renderer.frame(pages[page]).size();
    }
    benchmark::DoNotOptimize(bytes);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RenderPageForward);

}  // namespace

BENCHMARK_MAIN();
