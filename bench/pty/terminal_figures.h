// SPDX-License-Identifier: MIT
// The terminal figures of pageview against its peer (less), each taken pair by pair in one run:
// a measurement of ours, then the same of the peer, and so on. Every figure becomes one row of
// the results table.
#pragma once

#include <string>
#include <vector>

namespace ptybench {

// How one viewer is started and driven.
struct Viewer {
  std::string label;              // as the table names it
  std::vector<std::string> argv;  // argv[0] is a path
  std::string complete_marker;    // arrives with the last part of the first screen
  std::string page_down;          // the bytes of the key that shows the next page
  std::string home;               // back to the first page
  std::string quit;
};

struct Settings {
  std::vector<std::string> env;  // the one environment both run in
  int startups = 30;             // start-up pairs
  int rounds = 10;               // key-to-frame rounds, each paging from the first page to the last
  double idle_seconds = 10;
  int quiet_ms = 150;  // a frame has ended after this long without a byte
  int pages = 1;       // pages of the document (PgDn on the last one draws nothing new)
};

struct Row {
  std::string figure, ours, peer, ratio, target, verdict;
};

struct Report {
  std::vector<Row> rows;
  std::vector<std::string>
      notes;  // what was found along the way (a program that would not end, ...)
};

// Runs every terminal figure. Throws std::runtime_error when a program cannot be driven (it does
// not start, its screen never completes, it ends while measured).
Report measure_terminal_figures(const Viewer& ours, const Viewer& peer, const Settings& settings);

// Key to frame of a line scroll, pair by pair: `steps` lines down (each viewer's page_down key
// is its line key) from the top, then home, settings.rounds times.
Row measure_line_key_to_frame(const Viewer& ours, const Viewer& peer, const Settings& settings,
                              int steps);

}  // namespace ptybench
