// SPDX-License-Identifier: MIT
// screen_limit: the bytes of every kind of screen change against the physical limit (the fewest
// bytes that give the same screen, bench/limit/ideal_renderer.h), for pageview and listview and
// for less on the same documents; and the time to a complete frame over slow serial lines.
//
//   screen_limit --pageview PROGRAM --info-image INFO.img --listview PROGRAM --list-image LIST.img
//                [--peer LESS] [--most MOST] [--quick]
//
// Prints one line per table row ("row", figure, ours, peer, ratio, target, verdict, TAB
// separated) and one per note ("note", text); progress goes to stderr. Every limit is checked by
// replaying its bytes in a terminal emulator after what the program had written before.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/limit/ideal_renderer.h"
#include "bench/limit/recorded_session.h"
#include "bench/pty/peer_text.h"
#include "bench/pty/sample_stats.h"

namespace {

namespace fs = std::filesystem;
using limit::Change;
using limit::RecordedSession;

// Runs each viewer through a fixed script of keys and weighs the bytes it writes against the
// cheapest plan for the same screens, then times it over a slowed line. main writes the documents
// as text for the peers and describes each program by a Driver; page_changes and line_changes play
// the scripts. Each recorded change goes through Tally::add to limit_of, and the sums become notes
// and rows. startup_ms and key_ms open sessions of their own and use no tallies. parse sets the
// shared dump_name, which limit_of reads. An exception after parsing, such as a plan failing its
// replay, ends the run.
struct Arguments {
  std::string pageview, info_image, listview, list_image, peer = "/usr/bin/less";
  std::string most;  // the second peer of the slow lines, when given
  bool quick = false;
};

// --dump NAME: the screens and bytes of every change of that name go to stderr.
std::string dump_name;

// Gives one byte per cell, with '~' for anything beyond ASCII, so that the two screens stay
// aligned side by side in dump.
std::string row_text(const limit::Screen& s, int r) {
  std::string t;
  for (int c = 0; c < limit::COLUMNS; ++c) {
    const char32_t ch = s.at(r, c).ch;
    t += ch < 0x80 ? static_cast<char>(ch) : '~';
  }
  return t;
}

// Control bytes become caret notation by flipping bit 0x40: CR, 0x0d, gives ^M (0x4d), and DEL,
// 0x7f, gives ^? (0x3f). Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable.
std::string escaped(const std::string& bytes) {
  std::string t;
  for (unsigned char b : bytes) {
    if (b == 0x1b)
      t += "\\e";
    else if (b < 0x20 || b == 0x7f)
      t.append(1, '^').append(1, static_cast<char>(b ^ 0x40));  // no operator+: gcc 12 -Wrestrict
    else
      t += static_cast<char>(b);
  }
  return t;
}

void dump(const Change& c, const limit::Plan& plan) {
  std::fprintf(stderr, "== %s: %zu bytes, limit %zu (%s)\n", c.name.c_str(), c.bytes.size(),
               plan.bytes.size(), plan.preparation.c_str());
  for (int r = 0; r < limit::ROWS; ++r)
    std::fprintf(stderr, "%2d %s | %s\n", r, row_text(c.before, r).c_str(),
                 row_text(c.after, r).c_str());
  // "ours" is the program that was recorded, which may just as well be the peer: limit_of calls
  // this for either.
  std::fprintf(stderr, "ours:  %s\nlimit: %s\n", escaped(c.bytes).c_str(),
               escaped(plan.bytes).c_str());
}

Arguments parse(int argc, char** argv) {
  Arguments a;
  for (int i = 1; i < argc; ++i) {
    const std::string o = argv[i];
    // Holds i by reference, so taking a value also moves the loop past it: for "--peer X", i goes
    // from the option to X, and the loop goes on after X. An option that stands last throws. The
    // next argument is taken as it is, even if it begins with dashes.
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(o + " needs a value");
      return argv[++i];
    };
    if (o == "--pageview")
      a.pageview = value();
    else if (o == "--info-image")
      a.info_image = value();
    else if (o == "--listview")
      a.listview = value();
    else if (o == "--list-image")
      a.list_image = value();
    else if (o == "--peer")
      a.peer = value();
    else if (o == "--most")
      a.most = value();
    else if (o == "--quick")
      a.quick = true;
    else if (o == "--dump")
      dump_name = value();
    else
      throw std::invalid_argument("unknown option " + o);
  }
  // An empty string counts as not given. The peer has a default and most may stay empty, which
  // leaves its rows out.
  if (a.pageview.empty() || a.info_image.empty() || a.listview.empty() || a.list_image.empty())
    throw std::invalid_argument("--pageview, --info-image, --listview and --list-image are needed");
  return a;
}

void progress(const std::string& text) { std::fprintf(stderr, "screen_limit: %s\n", text.c_str()); }

// A tab or newline inside a field becomes a space, since these two separate the fields and the
// rows of the output.
void print_row(const std::vector<std::string>& fields) {
  std::fputs("row", stdout);
  for (const std::string& f : fields) {
    std::putchar('\t');
    for (char c : f) std::putchar(c == '\t' || c == '\n' ? ' ' : c);
  }
  std::putchar('\n');
}

std::string fixed(double v, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, v);
  return buffer;
}

// The limit of a change, checked by replaying it after the program's earlier bytes.
size_t limit_of(const Change& c) {
  const limit::Plan plan = limit::cheapest_change(c.before, c.after);
  limit::VtermScreen replay;
  // The plan assumes the cursor, pen and scroll region that the earlier bytes left behind, so they
  // have to be replayed first; on a fresh terminal the same plan could give another screen.
  replay.feed(c.history);
  replay.feed(plan.bytes);
  // Comes before the check, so that a plan that fails it can still be looked at.
  if (c.name == dump_name) dump(c, plan);
  const std::string wrong = limit::first_difference(replay.snapshot(), c.after);
  // Throwing here stops the whole run: a plan that gives another screen would otherwise enter the
  // sums as a limit that is too low.
  if (!wrong.empty()) {
    throw std::runtime_error("the limit's bytes for " + c.name + " (" + plan.preparation +
                             ") do not give the screen: " + wrong);
  }
  return plan.bytes.size();
}

// Bytes and limits of one kind of change, summed over its samples. A change where the
// program's own bytes are fewer than the model's is a fault of the model (it misses a way the
// program found): each is kept, to be listed.
struct Tally {
  size_t bytes = 0, limit = 0, samples = 0;
  std::vector<std::string> beaten;  // "change 3: 812 B against 830 B"
  void add(const Change& c) {
    // A key that brought no output is not counted as a sample. Output that leaves the screen as it
    // was does count: it adds to bytes, even where the limit adds 0.
    if (c.bytes.empty() && limit::looks_alike(c.before, c.after)) return;  // nothing to show
    bytes += c.bytes.size();
    const size_t model = limit_of(c);
    limit += model;
    if (c.bytes.size() < model) {
      // samples is raised only below, hence the + 1. The number counts the changes kept in this
      // tally, so keys skipped above do not advance it.
      beaten.push_back("change " + std::to_string(samples + 1) + ": " +
                       std::to_string(c.bytes.size()) + " B against " + std::to_string(model) +
                       " B");
    }
    ++samples;
  }
  double ratio() const {
    // An empty tally, or one whose changes all cost nothing, gives 0 instead of a division by
    // zero.
    return limit == 0 ? 0 : static_cast<double>(bytes) / static_cast<double>(limit);
  }
  std::string text() const {
    return std::to_string(bytes) + " B / model " + std::to_string(limit) +
           " B = " + fixed(ratio(), 2) + " x (" + std::to_string(samples) + " changes)";
  }
};

// What the scripts need to know of a program. Both programs in a comparison use the same change
// names as keys, so one script drives either; a name that is looked up but not in the map makes
// at() throw.
struct Driver {
  std::string label;
  std::vector<std::string> argv;
  std::string marker;
  std::map<std::string, std::string> keys;  // change name -> key bytes
};

// Used for recording and for timing alike. It does not lengthen the measured times, because those
// end at a burst's last byte and not when the waiting is over.
constexpr int QUIET_MS = 150;

// The word searched for: within the field's 12 characters, and in the document on several pages.
constexpr const char* SEARCHED = "Bestellung";

// The pageview script: paging, jumps to the ends, a search and its repeats, the help.
std::map<std::string, Tally> page_changes(const Driver& d, const std::vector<std::string>& env,
                                          int pages, bool quick) {
  std::map<std::string, Tally> t;
  RecordedSession s(d.argv, env, d.marker, QUIET_MS);
  t["first frame"].add(s.first_frame());
  // One flip fewer than there are pages: 5 pages take 4 PgDn from the first to the last, and the 4
  // PgUp below lead back. The order matters, as the End and Home presses that follow count on
  // starting at the top.
  const int flips = quick ? 3 : pages - 1;
  for (int i = 0; i < flips; ++i) t["PgDn"].add(s.press("PgDn", d.keys.at("PgDn")));
  for (int i = 0; i < flips; ++i) t["PgUp"].add(s.press("PgUp", d.keys.at("PgUp")));
  // The two keys alternate, so each press starts from the other end of the document; a second End
  // in a row would have nothing to change.
  for (int i = 0; i < (quick ? 1 : 5); ++i) {
    t["End"].add(s.press("End", d.keys.at("End")));
    t["Home"].add(s.press("Home", d.keys.at("Home")));
  }
  // A word that fits the search field (12 characters), typed at the prompt and found; then the
  // search again from the hit.
  s.type(d.keys.at("search"));
  // These keys are left out of the tallies, but their echo still reaches the session's terminal
  // and history. The before screen of the hit thus shows the prompt with the word typed in, and
  // only the answer to Enter is measured.
  for (char ch : std::string(SEARCHED)) s.type(std::string(1, ch));
  t["search hit"].add(s.press("search hit", "\r"));
  for (int i = 0; i < (quick ? 1 : 4); ++i)
    t["search again"].add(s.press("search again", d.keys.at("again")));
  for (int i = 0; i < (quick ? 1 : 3); ++i) {
    // Opened and closed in pairs, so the quit key below meets the document and not the help; for
    // pageview, closing the help and quitting are the same key.
    t["help window"].add(s.press("help window", d.keys.at("help")));
    t["help closed"].add(s.press("help closed", d.keys.at("close help")));
  }
  // Sent past press and type, so whatever the program writes on leaving is in no tally.
  s.pty().send(d.keys.at("quit"));
  s.pty().wait_exit(ptybench::Millis(3000));
  return t;
}

std::map<std::string, Tally> line_changes(const Driver& d, const std::vector<std::string>& env,
                                          int lines, bool quick) {
  std::map<std::string, Tally> t;
  RecordedSession s(d.argv, env, d.marker, QUIET_MS);
  t["first frame"].add(s.first_frame());
  // One step for each line beyond the first 24: 60 lines give 36 steps down and 36 back up. With
  // 24 lines or fewer neither loop runs, and both tallies stay empty.
  const int steps = quick ? 3 : lines - 24;
  for (int i = 0; i < steps; ++i) t["Down"].add(s.press("Down", d.keys.at("Down")));
  for (int i = 0; i < steps; ++i) t["Up"].add(s.press("Up", d.keys.at("Up")));
  s.pty().send(d.keys.at("quit"));
  s.pty().wait_exit(ptybench::Millis(3000));
  return t;
}

// Time from the start (or a key) to the last byte of the complete frame over a line of rate
// bytes per second.
double startup_ms(const Driver& d, const std::vector<std::string>& env, double rate) {
  ptybench::PtySession s(d.argv, env);
  // Set directly after the start, because the first frame itself is what has to pass over the slow
  // line.
  s.set_line_rate(rate);
  const ptybench::Burst b =
      s.read_until(d.marker, ptybench::Millis(QUIET_MS), ptybench::Millis(60000));
  s.kill_now();
  // Counts to the last byte received, so the quiet time that shows the frame is complete is not
  // part of the result.
  return std::chrono::duration<double, std::milli>(b.last - s.spawned_at()).count();
}

std::vector<double> key_ms(const Driver& d, const std::vector<std::string>& env, double rate,
                           const std::string& key, int samples) {
  ptybench::PtySession s(d.argv, env);
  s.read_until(d.marker, ptybench::Millis(QUIET_MS), ptybench::Millis(60000));
  // Set only once the first frame has been read, so that frame does not use up time on the slow
  // line and just the answers to the keys are slowed.
  s.set_line_rate(rate);
  std::vector<double> times;
  for (int i = 0; i < samples; ++i) {
    const auto sent = s.send(key);
    const ptybench::Burst b =
        s.read_burst(ptybench::Millis(3000), ptybench::Millis(QUIET_MS), ptybench::Millis(60000));
    // A key without an answer has no last byte to time, so the result can hold fewer values than
    // samples.
    if (!b.bytes.empty())
      times.push_back(std::chrono::duration<double, std::milli>(b.last - sent).count());
  }
  s.kill_now();
  return times;
}

std::string verdict(bool met) { return met ? "met" : "MISSED"; }

}  // namespace

// Returns 2 for wrong arguments, 1 when the temporary directory or a measurement fails, and 0
// otherwise. A MISSED verdict is shown in its row alone and does not change the status.
int main(int argc, char** argv) {
  Arguments args;
  try {
    args = parse(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "screen_limit: %s\n", e.what());
    return 2;
  }
  std::string work_pattern = (fs::temp_directory_path() / "screen_limit.XXXXXX").string();
  // mkdtemp replaces the X's in place, so work may be built from the string only after this call.
  if (mkdtemp(work_pattern.data()) == nullptr) return 1;
  const fs::path work = work_pattern;
  try {
    // Writes a document as UTF-8 for the peers to open, and returns its path with the number of
    // lines, from which the scripts take their number of key presses. The stream is a temporary
    // and closes at the end of its statement, so the file is complete before a peer reads it.
    const auto text_file = [&](const std::string& image, const std::string& name) {
      const ptybench::DocumentText text = ptybench::peer_text(ptybench::read_file(image));
      std::ofstream(work / name, std::ios::binary) << text.utf8;
      return std::pair{work / name, static_cast<int>(text.lines)};
    };
    const auto [info_text, info_lines] = text_file(args.info_image, "info-utf8.txt");
    const auto [list_text, list_lines] = text_file(args.list_image, "preise-utf8.txt");
    const std::vector<std::string> env = ptybench::viewer_environment(work.string());

    // The marker is text from the first frame; recording and timing begin once it has arrived. The
    // change names have to match those page_changes looks up.
    const Driver pageview{"pageview",
                          {args.pageview},
                          "#:Seite  Pos1",
                          {{"PgDn", "\x1b[6~"},
                           {"PgUp", "\x1b[5~"},
                           {"End", "\x1b[F"},
                           {"Home", "\x1b[H"},
                           {"search", "S"},
                           {"again", "W"},
                           {"help", "\x1bOP"},
                           {"close help", "\x1b"},
                           {"quit", "\x1b"}}};
    // In less, -+ sets an option back to its default, here X, which would keep it from sending the
    // terminal's initialisation strings. Its marker is the file name, so it has to agree with the
    // name given to text_file.
    const Driver less_pages{"less",
                            {args.peer, "-+X", info_text.string()},
                            "info-utf8.txt",
                            {{"PgDn", "f"},
                             {"PgUp", "b"},
                             {"End", "G"},
                             {"Home", "g"},
                             {"search", "/"},
                             {"again", "n"},
                             {"help", "h"},
                             {"close help", "q"},
                             {"quit", "q"}}};
    const Driver listview{"listview",
                          {args.listview},
                          "ESC= Abbruch",
                          {{"Down", "\x1b[B"}, {"Up", "\x1b[A"}, {"quit", "\x1b"}}};
    const Driver less_lines{"less",
                            {args.peer, "-+X", list_text.string()},
                            "preise-utf8.txt",
                            {{"Down", "j"}, {"Up", "k"}, {"quit", "q"}}};

    // most, where it is given: paged with its space bar; its status line names the file.
    std::optional<Driver> most_pages;
    // Only the quit key is listed, so this driver cannot go through page_changes. Its first frame
    // is recorded separately below, and its space bar is passed to key_ms directly.
    if (!args.most.empty())
      most_pages =
          Driver{"most", {args.most, info_text.string()}, "info-utf8.txt", {{"quit", "q"}}};
    // Rounds up to whole pages of 24 lines: 48 lines give 71 / 24 = 2, and 49 give 72 / 24 = 3.
    const int pages = (info_lines + 23) / 24;
    progress("pageview's changes against the limit");
    auto ours = page_changes(pageview, env, pages, args.quick);
    progress("less's changes against its limit");
    auto peer = page_changes(less_pages, env, pages, args.quick);
    progress("listview's line scroll against the limit");
    auto ours_lines = line_changes(listview, env, list_lines, args.quick);
    auto peer_lines = line_changes(less_lines, env, list_lines, args.quick);

    // Every change where a program beat the model: the model misses a way, and its limit is
    // not the limit there.
    const auto note_fewer = [](const std::string& what, const Tally& t) {
      for (const std::string& b : t.beaten)
        std::printf("note\tMODEL FAULT: %s, %s\n", what.c_str(), b.c_str());
    };
    // The names must be spelt as in page_changes: operator[] makes an empty tally for an unknown
    // name instead of failing.
    for (const std::string name : {"first frame", "PgDn", "PgUp", "End", "Home", "search hit",
                                   "search again", "help window", "help closed"}) {
      note_fewer(name + " (pageview-info)", ours[name]);
      note_fewer(name + " (less)", peer[name]);
    }
    for (const std::string name : {"first frame", "Down", "Up"}) {
      note_fewer(name + " (listview)", ours_lines[name]);
      note_fewer(name + " (less on the price list)", peer_lines[name]);
    }
    for (const std::string name : {"PgDn", "PgUp", "End", "Home", "search hit", "search again",
                                   "help window", "help closed"}) {
      const Tally& o = ours[name];
      const Tally& p = peer[name];
      // The verdict uses the unrounded ratio: 843 bytes against 800 is 1.05375, printed as 1.05
      // but MISSED. A single change that beat the model also misses, since the sum of limits is
      // then too high to measure against.
      print_row({"bytes for " + name + " against the model (ours: pageview-info; peer: less)",
                 o.text(), p.text(), fixed(o.ratio(), 2) + " x model", "<= 1.05 x model",
                 verdict(o.ratio() <= 1.05 && o.beaten.empty())});
    }
    {
      // The first frame has its own row because it must also take no more bytes than less; equal
      // counts are enough here, unlike in the line scroll rows.
      const Tally& o = ours["first frame"];
      const Tally& p = peer["first frame"];
      print_row({"bytes for the first frame (pageview-info; less)", o.text(), p.text(),
                 fixed(o.ratio(), 2) + " x model; " +
                     fixed(static_cast<double>(o.bytes) / static_cast<double>(p.bytes), 2) +
                     " x less",
                 "<= 1.05 x model and <= less's bytes",
                 verdict(o.ratio() <= 1.05 && o.beaten.empty() && o.bytes <= p.bytes)});
    }
    if (most_pages) {
      Tally m;
      {
        RecordedSession s(most_pages->argv, env, most_pages->marker, QUIET_MS);
        // The row needs only the byte count, but add also works out the limit, so a plan that
        // fails its replay stops the run here too.
        m.add(s.first_frame());
        s.pty().send(most_pages->keys.at("quit"));
        s.pty().wait_exit(ptybench::Millis(3000));
      }
      const Tally& o = ours["first frame"];
      print_row({"bytes for the first frame (pageview-info; most)", o.text(), m.text(),
                 fixed(static_cast<double>(o.bytes) / static_cast<double>(m.bytes), 2) + " x most",
                 "<= most's bytes", verdict(o.bytes <= m.bytes)});
    }
    for (const std::string name : {"Down", "Up"}) {
      const Tally& o = ours_lines[name];
      const Tally& p = peer_lines[name];
      // The max keeps the quotient finite if less's tally is empty. The verdict compares the real
      // counts, and nothing is fewer than 0 bytes, so that case is MISSED.
      print_row({"bytes for listview's line " + name + " against the model (peer: less " +
                     (name == "Down" ? "j" : "k") + ")",
                 o.text(), p.text(),
                 fixed(o.ratio(), 2) + " x model; " +
                     fixed(static_cast<double>(o.bytes) /
                               static_cast<double>(std::max<size_t>(1, p.bytes)),
                           2) +
                     " x less",
                 "<= 1.05 x model and fewer bytes than less",
                 verdict(o.ratio() <= 1.05 && o.beaten.empty() && o.bytes < p.bytes)});
    }
    {
      const Tally& o = ours_lines["first frame"];
      print_row({"bytes for listview's first frame against the model", o.text(), "—",
                 fixed(o.ratio(), 2) + " x model", "<= 1.05 x model",
                 verdict(o.ratio() <= 1.05 && o.beaten.empty())});
    }

    for (const auto& [label, bits] :
         {std::pair{"9600 baud", 9600.0}, std::pair{"56 kbit/s", 56000.0}}) {
      // This gives 960 and 5600 bytes per second.
      const double rate = bits / 10;  // 8 data bits, a start and a stop bit
      progress(std::string("start-up and page change over ") + label);
      std::vector<double> ours_start, peer_start;
      // The two programs take turns, so a change in the machine's load during the rounds falls on
      // both. Each start is a new process.
      for (int i = 0; i < (args.quick ? 1 : 3); ++i) {
        ours_start.push_back(startup_ms(pageview, env, rate));
        peer_start.push_back(startup_ms(less_pages, env, rate));
      }
      const double os = ptybench::spread_of(ours_start).median;
      const double ps = ptybench::spread_of(peer_start).median;
      // A quotient below 1 means pageview was faster. The times are printed in whole milliseconds
      // but compared unrounded, so two equal figures can still be "met".
      print_row({std::string("start-up to the complete first page over ") + label + ", ms",
                 fixed(os, 0), fixed(ps, 0), fixed(os / ps, 2), "faster than less",
                 verdict(os < ps)});
      // The presses follow each other in one session, so each of the n times belongs to a
      // different step through the document, and the median is taken over them.
      const int n = args.quick ? 2 : 6;
      const double ok = ptybench::spread_of(key_ms(pageview, env, rate, "\x1b[6~", n)).median;
      const double pk = ptybench::spread_of(key_ms(less_pages, env, rate, "f", n)).median;
      print_row({std::string("page forward to the complete page over ") + label + ", ms",
                 fixed(ok, 0), fixed(pk, 0), fixed(ok / pk, 2), "faster than less",
                 verdict(ok < pk)});
      if (most_pages) {
        std::vector<double> most_start;
        for (int i = 0; i < (args.quick ? 1 : 3); ++i)
          most_start.push_back(startup_ms(*most_pages, env, rate));
        const double ms = ptybench::spread_of(most_start).median;
        print_row(
            {std::string("start-up to the complete first page over ") + label + ", ms (peer: most)",
             fixed(os, 0), fixed(ms, 0), fixed(os / ms, 2), "faster than most", verdict(os < ms)});
        const double mk = ptybench::spread_of(key_ms(*most_pages, env, rate, " ", n)).median;
        // ok and os are the medians measured above, so both peers are held against the same
        // pageview figures.
        print_row({std::string("page forward to the complete page over ") + label +
                       ", ms (peer: most, space)",
                   fixed(ok, 0), fixed(mk, 0), fixed(ok / mk, 2), "faster than most",
                   verdict(ok < mk)});
      }
      const double ol = ptybench::spread_of(key_ms(listview, env, rate, "\x1b[B", n)).median;
      const double pl = ptybench::spread_of(key_ms(less_lines, env, rate, "j", n)).median;
      print_row(
          {std::string("listview line down (less j) to the complete frame over ") + label + ", ms",
           fixed(ol, 0), fixed(pl, 0), fixed(ol / pl, 2), "faster than less", verdict(ol < pl)});
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "screen_limit: %s\n", e.what());
    // The sessions were declared inside the try block or in functions called from it, so they are
    // already destroyed when their directory is removed. Rows printed before the failure stay in
    // the output.
    fs::remove_all(work);
    return 1;
  }
  fs::remove_all(work);
  return 0;
}
