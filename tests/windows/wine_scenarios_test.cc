// SPDX-License-Identifier: MIT
// The shared scenarios on the Windows runtime: each subject's .exe (the Windows runtime with the
// subject's image in its slot) runs under wine in an 80x25 tmux pane, each step is given as a
// reader gives it, by keys typed into the pane, and before each step the pane must show what the
// native program showed on the emulated PC at that point (every row's glyphs, and on a colour
// screen the colours of every glyph). At the end its exit status, its export file and its
// printer file (LESOMATIK_TEXT=dos, so the bytes) must be the native program's.
//
// Not played: scenarios that set failures on the emulated PC's devices (a real file has none)
// and scenarios with mouse steps (wine's console in a terminal reports no mouse).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cp437/cp437.h"
#include "input/key_event.h"
#include "tests/scenarios/scenario_table.h"
#include "tests/scenarios/shared_scenarios.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/script.h"
#include "tests/windows/wine_pane.h"
#include "tools/docbuild/native_slot_file.h"

namespace {

using scenarios::Outcome;
using scenarios::Scenario;
using scenarios::Subject;
using scenarios::SubjectSource;
namespace fs = std::filesystem;

// One thing a reader does: keys by tmux's names, or text typed as it is.
struct Action {
  bool text;
  std::string what;
};

std::string key_name(uint8_t scan) {
  static const std::map<uint8_t, std::string> names = {
      {SCAN_F1, "F1"},     {SCAN_F2, "F2"},      {SCAN_F3, "F3"},     {SCAN_F7, "F7"},
      {SCAN_F8, "F8"},     {SCAN_ALT_P, "M-p"},  {SCAN_ALT_D, "M-d"}, {SCAN_HOME, "Home"},
      {SCAN_UP, "Up"},     {SCAN_PGUP, "PPage"}, {SCAN_END, "End"},   {SCAN_DOWN, "Down"},
      {SCAN_PGDN, "NPage"}};
  const auto it = names.find(scan);
  return it == names.end() ? "" : it->second;
}

// What the step hands to the emulated PC, as a reader's keys; nothing for a mouse step.
std::optional<std::vector<Action>> actions_of(const scenarios::Step& step, const Subject& subject) {
  emu::Machine& m = emu::machine();
  m.reset();
  emu::Script script;
  step(script, subject);
  script.attach(m);
  m.on_input_wanted();
  m.on_input_wanted = nullptr;
  if (m.mouse_pending() || m.buttons[0].presses || m.buttons[1].presses) return std::nullopt;
  std::vector<Action> actions;
  for (size_t i = 0; i < m.keyboard.size(); ++i) {
    const uint8_t b = m.keyboard[i];
    if (b == 0x00 && i + 1 < m.keyboard.size()) {
      const std::string name = key_name(m.keyboard[++i]);
      if (name.empty()) return std::nullopt;
      actions.push_back({false, name});
    } else if (b == 0x1B) {
      actions.push_back({false, "Escape"});
    } else if (b == '\r') {
      actions.push_back({false, "Enter"});
    } else if (b == 0x08) {
      actions.push_back({false, "BSpace"});
    } else if (b >= 0x20) {
      actions.push_back({true, cp437::utf8(cp437::glyph(b))});
    } else {
      return std::nullopt;
    }
  }
  return actions;
}

bool playable(const Scenario& scenario, const Subject& subject) {
  if (scenario.devices) return false;
  for (const scenarios::Step& step : scenario.steps) {
    if (!actions_of(step, subject)) return false;
  }
  return true;
}

// The rows a snapshot shows, as the pane's text gives them: glyphs, 00h blank, no trailing
// blanks.
std::string expected_text(const scenarios::Snapshot& shot) {
  std::string text;
  for (int row = 0; row < 25; ++row) {
    std::string line;
    for (const char c : scenarios::row_chars(shot, row)) {
      const uint8_t b = static_cast<uint8_t>(c);
      line += b == 0x00 ? std::string(" ") : cp437::utf8(cp437::glyph(b));
    }
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

// The pane's colours of every glyph, as wine::seen gives them, for a colour screen's snapshot.
std::vector<std::string> expected_seen(const scenarios::Snapshot& shot) {
  const auto ansi = [](int pc) { return (pc & 0x0A) | ((pc & 1) << 2) | ((pc >> 2) & 1); };
  std::vector<std::string> rows;
  for (int row = 0; row < 25; ++row) {
    std::string line;
    const std::string chars = scenarios::row_chars(shot, row);
    for (int column = 0; column < 80; ++column) {
      const uint8_t b = static_cast<uint8_t>(chars[static_cast<size_t>(column)]);
      const uint8_t attr = scenarios::attr_at(shot, row, column);
      if (b == 0x00 || b == 0x20) {
        line += " ";
      } else {
        line += "[" + cp437::utf8(cp437::glyph(b)) + " " + std::to_string(ansi(attr & 0x0F)) + "/" +
                std::to_string(ansi(attr >> 4)) + "]";
      }
    }
    line.erase(line.find_last_not_of(' ') + 1);
    rows.push_back(line);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

std::string video_name(emu::Display display) {
  switch (display) {
    case emu::Display::ega_colour: return "ega-colour";
    case emu::Display::ega_mono: return "ega-mono";
    case emu::Display::cga: return "cga";
    case emu::Display::mda: return "mda";
  }
  return "";
}

struct Case {
  const SubjectSource* source;
  size_t scenario;
  std::string name;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> all_cases() {
  std::vector<Case> cases;
  for (const SubjectSource& source : scenarios::subject_sources()) {
    const std::vector<Scenario>& list = scenarios::scenarios_of(source);
    for (size_t i = 0; i < list.size(); ++i) {
      std::string name = std::string(source.name) + "_" + list[i].name;
      for (char& c : name) {
        if (c == '.') c = '_';
      }
      cases.push_back({&source, i, name});
    }
  }
  return cases;
}

class WineScenario : public testing::TestWithParam<Case> {};

TEST_P(WineScenario, WindowsAndNativeAgree) {
  if (const std::string why = wine::unusable(); !why.empty()) GTEST_SKIP() << why;
  const Case& c = GetParam();
  const Subject& s = scenarios::subject(*c.source);
  const Scenario& scenario = scenarios::scenarios_of(*c.source)[c.scenario];
  if (!playable(scenario, s))
    GTEST_SKIP() << "device failures or mouse steps, which a reader under wine cannot give";
  const Outcome native = scenarios::run(scenario, s, scenarios::Runner::native);

  scratch::ScratchDir dir;
  const std::string program(docbuild::program_name(s.program));
  const fs::path runtime = fs::path(LESOMATIK_WINDOWS_RUNTIMES) / (program + ".exe");
  const std::string bytes = scratch::read_file(runtime);
  ASSERT_FALSE(bytes.empty()) << runtime;
  std::vector<uint8_t> exe(bytes.begin(), bytes.end());
  docbuild::fill_slot(exe, runtime.string(), s.program, s.host_image, 45);
  scratch::write_file(dir.path() / "subject.exe", std::string(exe.begin(), exe.end()));

  std::map<std::string, std::string> vars = {{"LESOMATIK_TEXT", "dos"},
                                             {"LESOMATIK_PRINTER", "printer.prn"},
                                             {"LESOMATIK_VIDEO", video_name(scenario.display)}};
  if (!scenario.mouse) vars["LESOMATIK_MOUSE"] = "off";
  const wine::WinePane pane(dir.path(), "subject.exe", vars);
  ASSERT_TRUE(pane.available());
  const bool screen = s.program != docbuild::Program::listprint;
  const bool colours =
      scenario.display == emu::Display::ega_colour || scenario.display == emu::Display::cga;
  for (size_t i = 0; i < scenario.steps.size(); ++i) {
    if (screen) {
      const std::string want = expected_text(native.snapshots[i]);
      const bool shown = scratch::wait_for([&] {
        return pane.screen() == want &&
               (!colours || wine::seen(pane) == expected_seen(native.snapshots[i]));
      });
      std::string colour_difference;
      if (colours && pane.screen() == want) {
        const std::vector<std::string> got = wine::seen(pane);
        const std::vector<std::string> wanted = expected_seen(native.snapshots[i]);
        for (size_t r = 0; r < std::max(got.size(), wanted.size()); ++r) {
          const std::string a = r < got.size() ? got[r] : "",
                            b = r < wanted.size() ? wanted[r] : "";
          if (a != b) {
            colour_difference = "colours differ in row " + std::to_string(r) + ":\n" + a + "\n" + b;
            break;
          }
        }
      }
      ASSERT_TRUE(shown) << "before step " << i << ", " << colour_difference << "\nwine shows:\n"
                         << pane.screen() << "--- the native program showed:\n"
                         << want;
    } else {
      ASSERT_TRUE(pane.wait_for_text("j/n :")) << pane.screen();
    }
    const std::optional<std::vector<Action>> actions = actions_of(scenario.steps[i], s);
    for (const Action& action : *actions) {
      if (action.text) {
        pane.send_text(action.what);
      } else if (action.what == "End" || action.what == "Home") {
        // As xterm sends them: wine's console takes no other form of these two (tmux's CSI 4 ~
        // and CSI 1 ~ reach the program as no key at all).
        pane.send_text(action.what == "End" ? "\x1b[F" : "\x1b[H");
      } else {
        pane.send_keys(action.what);
      }
    }
  }
  ASSERT_TRUE(pane.wait_for_end()) << pane.screen();
  if (native.exit_code >= 0) {
    EXPECT_EQ(pane.exit_status(), std::to_string(native.exit_code) + "\n");
  }
  EXPECT_EQ(pane.err(), "");
  const std::string printed = scratch::read_file(dir.path() / "printer.prn");
  EXPECT_TRUE(printed == std::string(native.printer.begin(), native.printer.end()))
      << "the printer's bytes differ (" << printed.size() << " against " << native.printer.size()
      << ")";
  for (const auto& [name, content] : native.files) {
    EXPECT_TRUE(scratch::read_file(dir.path() / name) ==
                std::string(content.begin(), content.end()))
        << name << " differs";
  }
  if (screen) {
    EXPECT_EQ(pane.probe_report(), "restored\n");
  }
}

INSTANTIATE_TEST_SUITE_P(All, WineScenario, testing::ValuesIn(all_cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
