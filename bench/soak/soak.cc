// SPDX-License-Identifier: MIT
// Soak: each program on the emulated PC with its delivered document and a long stream of random
// keys, mouse actions and answers (10^6 by default), every rule of a run checked as in the
// fuzzers (tests/fuzz/checked_run.h). A program that ends (ESC, a right click, Ctrl-C, a device
// failure) is started again with the next random machine. Prints events per second and every
// fault; exits 1 when there was one.
//
//   soak [--events N] [--seed S] [NAME...]     NAME: pageview-info, listview, listprint, ...
#include <stdint.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/checked_run.h"
#include "tests/fuzz/image_invariants.h"
#include "tests/fuzz/user_input.h"

namespace {

struct Delivery {
  std::string_view name;  // of the program file
  fuzz::Program program;
  std::string_view document;  // build/documents/<document>.img
};

constexpr Delivery DELIVERIES[] = {
    {"pageview-info", fuzz::Program::pageview, "info"},
    {"pageview-handbuch", fuzz::Program::pageview, "handbuch"},
    {"pageview-share", fuzz::Program::pageview, "share"},
    {"pageview-bestell", fuzz::Program::pageview, "bestell"},
    {"listview", fuzz::Program::listview, "preise"},
    {"listprint", fuzz::Program::listprint, "preisdr"},
};

constexpr int FAULTS_SHOWN = 5;

std::vector<uint8_t> read_image(std::string_view document) {
  const std::string path =
      std::string(LESOMATIK_DOCUMENTS_DIR) + "/" + std::string(document) + ".img";
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Mostly paging, typing and the mouse; now and then any byte or scan code; the help window,
// printing and export now and then; a key that ends a viewer rarely, so that a run goes deep
// before it starts again. ESC is common enough to leave the help window and the prompts soon.
class RandomUser {
 public:
  explicit RandomUser(uint64_t seed) : rng_(seed) {}

  // Gives one input, or a run of type-ahead; returns how many inputs.
  unsigned give(emu::Machine& m) {
    const uint8_t selector = static_cast<uint8_t>(pick_(rng_));
    if (selector != fuzz::TYPE_AHEAD) {
      give_one(selector, m);
      return 1;
    }
    const unsigned count = 2 + rng_() % 8;
    for (unsigned i = 0; i < count; ++i) {
      uint8_t next;
      do next = static_cast<uint8_t>(pick_(rng_));
      while (next == fuzz::TYPE_AHEAD);
      give_one(next, m);
    }
    return count;
  }

  // A machine for the next run: any display, a mouse most of the time, devices that fail in
  // one run of eight.
  void setup_machine(fuzz::RunSetup& setup) {
    constexpr emu::Display DISPLAYS[] = {emu::Display::ega_colour, emu::Display::ega_mono,
                                         emu::Display::cga, emu::Display::mda};
    setup.display = DISPLAYS[rng_() % 4];
    setup.mouse = rng_() % 4 != 0;
    setup.faults = {};
    switch (rng_() % 32) {
      case 0: setup.faults.printer_fail_at = static_cast<int>(rng_() % 200); break;
      case 1: setup.faults.printer_short_by = static_cast<uint16_t>(1 + rng_() % 4); break;
      case 2: setup.faults.create_fails = true; break;
      case 3: setup.faults.file_write_fail_at = static_cast<int>(rng_() % 200); break;
      default: break;
    }
  }

 private:
  void give_one(uint8_t selector, emu::Machine& m) {
    fuzz::apply_input(selector, fuzz::takes_operand(selector) ? static_cast<uint8_t>(rng_()) : 0,
                      m);
  }

  // Weights per selector (tests/fuzz/user_input.cc has the table): in thousandths of the
  // inputs, roughly.
  static std::discrete_distribution<int> weights() {
    std::vector<double> w(256, 0.0);
    for (unsigned named = 0; named < fuzz::NAMED_INPUTS; ++named) w[named] = 22;
    w[6] = 5;                     // F1
    w[11] = w[12] = 3;            // Alt-P, Alt-D
    w[45] = 10;                   // ESC
    w[46] = w[47] = 0.3;          // right click, right press
    w[fuzz::RAW_EXTENDED] = 10;   // any scan code
    w[fuzz::RAW_CHARACTER] = 10;  // any byte
    w[fuzz::TYPE_AHEAD] = 10;     // several inputs at once
    return std::discrete_distribution<int>(w.begin(), w.end());
  }

  std::mt19937_64 rng_;
  std::discrete_distribution<int> pick_ = weights();
};

struct Totals {
  uint64_t events = 0;
  uint64_t runs = 0;
  int faults = 0;
};

Totals soak(const Delivery& delivery, const std::vector<uint8_t>& image, uint64_t events,
            uint64_t seed, uint64_t delivery_number) {
  Totals totals;
  fuzz::RunSetup setup;
  setup.program = delivery.program;
  setup.image = image;
  while (totals.events < events) {
    // Each run has its own seed, so that a fault can be looked at again alone.
    const uint64_t run_seed = (seed * 1000003u + delivery_number) * 1000003u + totals.runs;
    RandomUser user(run_seed);
    user.setup_machine(setup);
    uint64_t given = 0;
    const uint64_t left = events - totals.events;
    try {
      fuzz::run_checked(setup, [&](emu::Machine& m) {
        if (given >= left) return false;
        given += user.give(m);
        return true;
      });
    } catch (const std::exception& e) {
      if (totals.faults++ < FAULTS_SHOWN) {
        std::printf("soak: %.*s: FAULT in run %llu (run seed %llu) after %llu events: %s\n",
                    static_cast<int>(delivery.name.size()), delivery.name.data(),
                    static_cast<unsigned long long>(totals.runs),
                    static_cast<unsigned long long>(run_seed),
                    static_cast<unsigned long long>(given), e.what());
      }
    }
    // A run that took no input at all still counts once, so the loop always moves on.
    totals.events += given > 0 ? given : 1;
    ++totals.runs;
  }
  return totals;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t events = 1000000;
  uint64_t seed = 1;
  std::vector<std::string_view> wanted;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if ((arg == "--events" || arg == "--seed") && i + 1 < argc) {
      (arg == "--events" ? events : seed) = std::strtoull(argv[++i], nullptr, 10);
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "usage: soak [--events N] [--seed S] [NAME...]\n");
      return 2;
    } else {
      wanted.push_back(arg);
    }
  }

  int faults = 0;
  bool any = false;
  for (const Delivery& delivery : DELIVERIES) {
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), delivery.name) == wanted.end())
      continue;
    const std::vector<uint8_t> image = read_image(delivery.document);
    if (image.empty()) {
      std::printf("soak: %.*s: no %.*s.img in %s; skipped\n",
                  static_cast<int>(delivery.name.size()), delivery.name.data(),
                  static_cast<int>(delivery.document.size()), delivery.document.data(),
                  LESOMATIK_DOCUMENTS_DIR);
      continue;
    }
    any = true;
    const auto start = std::chrono::steady_clock::now();
    const Totals totals = soak(delivery, image, events, seed,
                               static_cast<uint64_t>(&delivery - std::begin(DELIVERIES)));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak: %-18.*s %9llu events  %7llu runs  %10.0f events/s  %d faults\n",
                static_cast<int>(delivery.name.size()), delivery.name.data(),
                static_cast<unsigned long long>(totals.events),
                static_cast<unsigned long long>(totals.runs),
                seconds > 0 ? static_cast<double>(totals.events) / seconds : 0.0, totals.faults);
    std::fflush(stdout);
    faults += totals.faults;
  }
  if (!any) {
    std::fprintf(stderr, "soak: no document to run\n");
    return 1;
  }
  return faults == 0 ? 0 : 1;
}
