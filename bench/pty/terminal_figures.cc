// SPDX-License-Identifier: MIT
#include "bench/pty/terminal_figures.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <thread>

#include "bench/pty/frame_anatomy.h"
#include "bench/pty/proc_stats.h"
#include "bench/pty/pty_session.h"
#include "bench/pty/sample_stats.h"

namespace ptybench {

namespace {

constexpr Millis FRAME_WAIT(5000);  // the first byte of a frame that must come
constexpr Millis END_WAIT(500);     // PgDn on the last page: a frame may not come at all
// The note in close_viewer spells this out as 3 s; change both together.
constexpr Millis EXIT_WAIT(3000);

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void progress(const std::string& text) { std::fprintf(stderr, "pty_bench: %s\n", text.c_str()); }

// Drops a note that is already there: viewers are closed once per start-up run, and the same
// complaint would otherwise be repeated for each.
void add_note(Report& report, const std::string& note) {
  if (std::find(report.notes.begin(), report.notes.end(), note) == report.notes.end()) {
    report.notes.push_back(note);
  }
}

// The session is held by pointer because a PtySession can be neither copied nor moved.
struct Open {
  std::unique_ptr<PtySession> session;
  double startup_ms = 0;
};

Open open_viewer(const Viewer& v, const Settings& s) {
  Open o;
  o.session = std::make_unique<PtySession>(v.argv, s.env);
  const Burst first = o.session->read_until(v.complete_marker, Millis(s.quiet_ms));
  // Ends at the last byte, not when read_until returns, so the quiet time spent making sure of the
  // end is not part of the figure.
  o.startup_ms = ms(first.last - o.session->spawned_at());
  return o;
}

void close_viewer(PtySession& session, const Viewer& v, Report& report) {
  session.send(v.quit);
  const std::optional<int> status = session.wait_exit(EXIT_WAIT);
  if (!status) {
    add_note(report, v.label + " had not ended 3 s after its quit key and was killed.");
    session.kill_now();
  } else if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
    add_note(report, v.label + " ended with wait status " + std::to_string(*status) +
                         " after its quit key.");
  }
}

// Divides pair by pair. A pair whose peer value is 0 is left out, so the result may be shorter
// than its inputs, or empty.
std::vector<double> ratios(const std::vector<double>& ours, const std::vector<double>& peer) {
  std::vector<double> r;
  for (size_t i = 0; i < ours.size() && i < peer.size(); ++i) {
    if (peer[i] > 0) r.push_back(ours[i] / peer[i]);
  }
  return r;
}

// Ratio cell and verdict of a figure whose target is "at most `bound` times the peer".
void ratio_at_most(Row& row, const std::vector<double>& ours, const std::vector<double>& peer,
                   double bound) {
  const std::vector<double> r = ratios(ours, peer);
  if (r.empty()) {
    row.ratio = "—";
    row.verdict = "no ratio (the peer measured 0)";
    return;
  }
  const Spread s = spread_of(r);
  row.ratio = median_and_quartiles(s, 2);
  row.verdict = s.median <= bound ? "met" : "MISSED";
}

void ratio_at_most_one(Row& row, const std::vector<double>& ours, const std::vector<double>& peer) {
  ratio_at_most(row, ours, peer, 1.0);
}

// The percentage comes from the ticks; the nanoseconds are only printed beside it. 3 ticks at 100
// per second over 10 s are 0.3 % of one core.
std::string cpu_cell(const CpuTime& used, double seconds) {
  const double ticks_per_s = static_cast<double>(clock_ticks_per_second());
  const double percent = static_cast<double>(used.ticks) / ticks_per_s / seconds * 100.0;
  return fixed(percent, 3) + " % (" + std::to_string(used.ticks) + " ticks; " +
         fixed(static_cast<double>(used.nanoseconds) / 1e6, 2) + " ms on a CPU)";
}

// a must be the later reading: the counts are unsigned, and a smaller a would wrap around to a
// huge value.
CpuTime minus(const CpuTime& a, const CpuTime& b) {
  return {a.ticks - b.ticks, a.nanoseconds - b.nanoseconds};
}

}  // namespace

Report measure_terminal_figures(const Viewer& ours, const Viewer& peer, const Settings& s) {
  Report report;
  const Viewer* viewers[2] = {&ours, &peer};

  // Start-up, pair by pair: spawn to the last byte of the first complete screen.
  progress("start-up, " + std::to_string(s.startups) + " pairs");
  std::vector<double> startup[2];
  for (int i = 0; i < s.startups; ++i) {
    for (int v = 0; v < 2; ++v) {
      Open o = open_viewer(*viewers[v], s);
      startup[v].push_back(o.startup_ms);
      close_viewer(*o.session, *viewers[v], report);
    }
  }

  // Both stay open for the paging figures, the idle window and the peak memory.
  Open open[2] = {open_viewer(ours, s), open_viewer(peer, s)};
  const Millis quiet(s.quiet_ms);
  std::vector<double> bytes[2];        // the first round: every flip, the one on the last page too
  std::vector<double> frame[2];        // every flip that shows a new page
  std::vector<std::string> frames[2];  // the bytes of the first round's flips
  progress("page flips, " + std::to_string(s.rounds) + " rounds of " + std::to_string(s.pages) +
           " pages");
  for (int round = 0; round < s.rounds; ++round) {
    const int flips = round == 0 ? s.pages : s.pages - 1;
    for (int flip = 1; flip <= flips; ++flip) {
      const bool new_page = flip < s.pages;
      for (int v = 0; v < 2; ++v) {
        PtySession& session = *open[v].session;
        const Clock::time_point sent = session.send(viewers[v]->page_down);
        const Burst b = session.read_burst(new_page ? FRAME_WAIT : END_WAIT, quiet);
        if (new_page && b.bytes.empty()) {
          throw std::runtime_error(viewers[v]->label + " drew nothing for PgDn " +
                                   std::to_string(flip));
        }
        if (round == 0) {
          bytes[v].push_back(static_cast<double>(b.bytes.size()));
          frames[v].push_back(b.bytes);
        }
        if (new_page) frame[v].push_back(ms(b.last - sent));
        if (!new_page) {
          add_note(report, "PgDn on the last page: " + viewers[v]->label + " wrote " +
                               std::to_string(b.bytes.size()) + " bytes.");
        }
      }
    }
    for (int v = 0; v < 2; ++v) {
      open[v].session->send(viewers[v]->home);
      open[v].session->read_burst(FRAME_WAIT, quiet);
    }
  }

  // Idle: both wait for a key over the same window.
  progress("idle CPU over " + fixed(s.idle_seconds, 0) + " s");
  CpuTime before[2], after[2];
  for (int v = 0; v < 2; ++v) before[v] = cpu_time(open[v].session->pid());
  std::this_thread::sleep_for(std::chrono::duration<double>(s.idle_seconds));
  for (int v = 0; v < 2; ++v) after[v] = cpu_time(open[v].session->pid());
  for (int v = 0; v < 2; ++v) {
    const Burst idle_output = open[v].session->read_burst(Millis(0), quiet);
    if (!idle_output.bytes.empty()) {
      add_note(report, viewers[v]->label + " wrote " + std::to_string(idle_output.bytes.size()) +
                           " bytes while it waited for a key.");
    }
  }
  uint64_t peak[2];
  for (int v = 0; v < 2; ++v) peak[v] = peak_rss_kib(open[v].session->pid());
  for (int v = 0; v < 2; ++v) close_viewer(*open[v].session, *viewers[v], report);

  Row r_bytes{"bytes to the terminal for one page forward (PgDn), median over " +
                  std::to_string(bytes[0].size()) + " flips",
              median_and_range(spread_of(bytes[0]), 0),
              median_and_range(spread_of(bytes[1]), 0),
              "",
              "<= 1.0 x less",
              ""};
  ratio_at_most_one(r_bytes, bytes[0], bytes[1]);

  Row r_start{"start-up: spawn to the first complete page, ms (" +
                  std::to_string(startup[0].size()) + " runs)",
              median_and_quartiles(spread_of(startup[0]), 2),
              median_and_quartiles(spread_of(startup[1]), 2),
              "",
              "<= 1.0 x less",
              ""};
  ratio_at_most_one(r_start, startup[0], startup[1]);

  Row r_frame{"key to frame: PgDn to the last byte of the new page, ms (" +
                  std::to_string(frame[0].size()) + " keys)",
              median_and_quartiles(spread_of(frame[0]), 3),
              median_and_quartiles(spread_of(frame[1]), 3),
              "",
              "<= 0.9 x less",
              ""};
  ratio_at_most(r_frame, frame[0], frame[1], 0.9);

  const CpuTime idle_ours = minus(after[0], before[0]);
  const CpuTime idle_peer = minus(after[1], before[1]);
  const double idle_percent = static_cast<double>(idle_ours.ticks) /
                              static_cast<double>(clock_ticks_per_second()) / s.idle_seconds *
                              100.0;
  Row r_idle{
      "idle CPU while waiting for a key, over " + fixed(s.idle_seconds, 0) + " s (utime+stime)",
      cpu_cell(idle_ours, s.idle_seconds),
      cpu_cell(idle_peer, s.idle_seconds),
      "—",
      "< 0.1 % of a core",
      idle_percent < 0.1 ? "met" : "MISSED"};

  Row r_peak{"peak memory (VmHWM), KiB",
             std::to_string(peak[0]),
             std::to_string(peak[1]),
             fixed(static_cast<double>(peak[0]) / static_cast<double>(peak[1]), 2),
             "report",
             "reported"};

  // What a typical frame is made of: the flip with the median byte count of each.
  for (int v = 0; v < 2; ++v) {
    std::vector<std::string> sorted = frames[v];
    std::sort(sorted.begin(), sorted.end(),
              [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    if (!sorted.empty()) {
      add_note(report, "Median frame of " + viewers[v]->label + ": " +
                           describe(anatomy_of(sorted[sorted.size() / 2])) + ".");
    }
  }

  report.rows = {r_bytes, r_start, r_frame, r_idle, r_peak};
  return report;
}

Row measure_line_key_to_frame(const Viewer& ours, const Viewer& peer, const Settings& s,
                              int steps) {
  const Viewer* viewers[2] = {&ours, &peer};
  Open open[2] = {open_viewer(ours, s), open_viewer(peer, s)};
  const Millis quiet(s.quiet_ms);
  std::vector<double> frame[2];
  progress("line down, " + std::to_string(s.rounds) + " rounds of " + std::to_string(steps) +
           " lines");
  for (int round = 0; round < s.rounds; ++round) {
    for (int step = 0; step < steps; ++step) {
      for (int v = 0; v < 2; ++v) {
        PtySession& session = *open[v].session;
        const Clock::time_point sent = session.send(viewers[v]->page_down);
        const Burst b = session.read_burst(FRAME_WAIT, quiet);
        if (b.bytes.empty())
          throw std::runtime_error(viewers[v]->label + " drew nothing for line " +
                                   std::to_string(step + 1));
        frame[v].push_back(ms(b.last - sent));
      }
    }
    for (int v = 0; v < 2; ++v) {
      open[v].session->send(viewers[v]->home);
      open[v].session->read_burst(FRAME_WAIT, quiet);
    }
  }
  Report ignored;
  for (int v = 0; v < 2; ++v) close_viewer(*open[v].session, *viewers[v], ignored);
  Row row{"key to frame: " + ours.label +
              "'s line Down (less j) to the last byte of the frame, ms (" +
              std::to_string(frame[0].size()) + " keys)",
          median_and_quartiles(spread_of(frame[0]), 3),
          median_and_quartiles(spread_of(frame[1]), 3),
          "",
          "<= 0.9 x less",
          ""};
  ratio_at_most(row, frame[0], frame[1], 0.9);
  return row;
}

}  // namespace ptybench
