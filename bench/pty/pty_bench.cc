// SPDX-License-Identifier: MIT
// pty_bench: pageview against less in the same 80x25 pseudo-terminal, pair by pair.
//
//   pty_bench --ours build/bin/pageview-info --image build/documents/info.img [--peer
//   /usr/bin/less] [--listview build/bin/listview --list-image build/documents/preise.img]
//             [--startups N] [--rounds N] [--idle-seconds S] [--quiet-ms MS] [--quick]
//
// less is shown the same document as UTF-8 text (see peer_text.h), started without any init or
// key file, with LESSCHARSET=utf-8, and paged with f (pageview with PgDn). Both run with
// TERM=xterm-256color in the same environment.
// Prints one line per table row ("row", then figure, ours, peer, ratio, target, verdict, TAB
// separated) and one per note ("note", text); progress goes to stderr.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/pty/peer_text.h"
#include "bench/pty/pty_session.h"
#include "bench/pty/terminal_figures.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view USAGE =
    "usage: pty_bench --ours PROGRAM --image DOCUMENT.img [--peer LESS] [--listview PROGRAM\n"
    "                 --list-image DOCUMENT.img] [--startups N]\n"
    "                 [--rounds N] [--idle-seconds S] [--quiet-ms MS] [--quick]\n";

struct Arguments {
  std::string ours, image, peer = "/usr/bin/less";
  std::string listview, list_image;  // the line figure, when both are given
  ptybench::Settings settings;
};

int number(const char* text, const char* option) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || n <= 0 || n > 100000) {
    throw std::invalid_argument(std::string(option) + " needs a positive number, not \"" + text +
                                "\"");
  }
  return static_cast<int>(n);
}

Arguments parse(int argc, char** argv) {
  Arguments a;
  for (int i = 1; i < argc; ++i) {
    const std::string_view o = argv[i];
    const auto value = [&]() -> const char* {
      if (i + 1 >= argc) throw std::invalid_argument(std::string(o) + " needs a value");
      return argv[++i];
    };
    if (o == "--ours")
      a.ours = value();
    else if (o == "--image")
      a.image = value();
    else if (o == "--listview")
      a.listview = value();
    else if (o == "--list-image")
      a.list_image = value();
    else if (o == "--peer")
      a.peer = value();
    else if (o == "--startups")
      a.settings.startups = number(value(), "--startups");
    else if (o == "--rounds")
      a.settings.rounds = number(value(), "--rounds");
    else if (o == "--idle-seconds")
      a.settings.idle_seconds = number(value(), "--idle-seconds");
    else if (o == "--quiet-ms")
      a.settings.quiet_ms = number(value(), "--quiet-ms");
    else if (o == "--quick") {
      a.settings.startups = 2;
      a.settings.rounds = 1;
      a.settings.idle_seconds = 1;
    } else {
      throw std::invalid_argument("unknown option " + std::string(o));
    }
  }
  if (a.ours.empty() || a.image.empty())
    throw std::invalid_argument("--ours and --image are required");
  for (const std::string& p : {a.ours, a.peer}) {
    if (access(p.c_str(), X_OK) != 0)
      throw std::invalid_argument(p + " is not an executable program");
  }
  return a;
}

// A private directory: the peer's text file and an empty home, so that no init file is found.
fs::path make_work_directory() {
  std::string pattern = (fs::temp_directory_path() / "pty_bench.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a work directory");
  return pattern;
}

void print_field(const std::string& text) {
  // Fields are TAB separated: a TAB or line end inside one would break the line.
  for (char c : text) std::putchar(c == '\t' || c == '\n' ? ' ' : c);
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  try {
    args = parse(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pty_bench: %s\n%.*s", e.what(), static_cast<int>(USAGE.size()),
                 USAGE.data());
    return 2;
  }
  fs::path work;
  try {
    const ptybench::DocumentText text = ptybench::peer_text(ptybench::read_file(args.image));
    args.settings.pages = text.lines == 0 ? 1 : (text.lines + 23) / 24;
    work = make_work_directory();
    const std::string name = fs::path(args.image).stem().string() + "-utf8.txt";
    const fs::path text_file = work / name;
    {
      std::ofstream out(text_file, std::ios::binary);
      out << text.utf8;
      if (!out.flush()) throw std::runtime_error("cannot write " + text_file.string());
    }
    args.settings.env = ptybench::viewer_environment(work.string());

    // pageview's status row comes with its first frame; less's first prompt is the file's name.
    // Each is paged with its own page-forward key: PgDn for pageview, f for less.
    const ptybench::Viewer ours{"pageview", {args.ours}, "#:Seite  Pos1",
                                "\x1b[6~",  "\x1b[H",    "\x1b"};
    const ptybench::Viewer peer{"less", {args.peer, "-+X", text_file.string()}, name, "f", "g",
                                "q"};
    ptybench::Report report = ptybench::measure_terminal_figures(ours, peer, args.settings);
    if (!args.listview.empty() && !args.list_image.empty()) {
      // listview a line down against less's j, on the price list as UTF-8 text.
      const ptybench::DocumentText list = ptybench::peer_text(ptybench::read_file(args.list_image));
      const std::string list_name = fs::path(args.list_image).stem().string() + "-utf8.txt";
      const fs::path list_file = work / list_name;
      {
        std::ofstream out(list_file, std::ios::binary);
        out << list.utf8;
        if (!out.flush()) throw std::runtime_error("cannot write " + list_file.string());
      }
      const ptybench::Viewer lines{"listview", {args.listview}, "ESC= Abbruch",
                                   "\x1b[B",   "\x1b[H",        "\x1b"};
      const ptybench::Viewer less_lines{
          "less", {args.peer, "-+X", list_file.string()}, list_name, "j", "g", "q"};
      const int steps = std::max(1, static_cast<int>(list.lines) - 24);
      report.rows.push_back(
          ptybench::measure_line_key_to_frame(lines, less_lines, args.settings, steps));
    }
    for (const ptybench::Row& r : report.rows) {
      std::fputs("row", stdout);
      for (const std::string* f : {&r.figure, &r.ours, &r.peer, &r.ratio, &r.target, &r.verdict}) {
        std::putchar('\t');
        print_field(*f);
      }
      std::putchar('\n');
    }
    for (const std::string& n : report.notes) {
      std::fputs("note\t", stdout);
      print_field(n);
      std::putchar('\n');
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pty_bench: %s\n", e.what());
    if (!work.empty()) fs::remove_all(work);
    return 1;
  }
  fs::remove_all(work);
  return 0;
}
