// SPDX-License-Identifier: MIT
// The shared scenarios in a browser: every subject's page (a delivery as the build made it, a
// test document's made here from the page runtime) runs in headless Chromium, and each step of a
// scenario is given as a reader gives it, by a key, a tap, a click or a motion of the mouse.
// What the page shows (read back from its video memory before each step and at the end), writes
// to the console, prints and offers as downloads, and how it ends, must be what the native
// program does on the emulated PC, and must pass the scenario's own checks.
//
// One browser plays every scenario: the jobs are collected first and played in one go by
// scenario_driver.mjs, then each test compares its job's result.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cp437/cp437.h"
#include "frontends/web/page_slot.h"
#include "input/key_event.h"
#include "tests/scenarios/scenario_table.h"
#include "tests/scenarios/shared_scenarios.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/script.h"

namespace {

using json = nlohmann::json;
using scenarios::Outcome;
using scenarios::Scenario;
using scenarios::Subject;
using scenarios::SubjectSource;
namespace fs = std::filesystem;

const fs::path ARTEFACTS = LESOMATIK_WEB_ARTEFACTS;

std::string video_name(emu::Display display) {
  switch (display) {
    case emu::Display::ega_colour: return "ega-colour";
    case emu::Display::ega_mono: return "ega-mono";
    case emu::Display::cga: return "cga";
    case emu::Display::mda: return "mda";
  }
  return "";
}

// Playwright's name of the key a scan code stands for.
std::string key_name(uint8_t scan) {
  static const std::map<uint8_t, std::string> names = {
      {SCAN_F1, "F1"},          {SCAN_F2, "F2"},     {SCAN_F3, "F3"},
      {SCAN_F7, "F7"},          {SCAN_F8, "F8"},     {SCAN_ALT_P, "Alt+KeyP"},
      {SCAN_ALT_D, "Alt+KeyD"}, {SCAN_HOME, "Home"}, {SCAN_UP, "ArrowUp"},
      {SCAN_PGUP, "PageUp"},    {SCAN_END, "End"},   {SCAN_DOWN, "ArrowDown"},
      {SCAN_PGDN, "PageDown"}};
  const auto it = names.find(scan);
  return it == names.end() ? "" : it->second;
}

// A step as the reader's actions: what the step hands to the emulated PC, told as keys, taps,
// clicks and motion. Empty (and a failure) for input no reader can give in a browser.
json actions_of(const scenarios::Step& step, const Subject& subject) {
  emu::Machine& m = emu::machine();
  m.reset();
  emu::Script script;
  step(script, subject);
  script.attach(m);
  m.on_input_wanted();
  m.on_input_wanted = nullptr;

  json actions = json::array();
  for (size_t i = 0; i < m.keyboard.size(); ++i) {
    const uint8_t b = m.keyboard[i];
    if (b == 0x00 && i + 1 < m.keyboard.size()) {
      const std::string name = key_name(m.keyboard[++i]);
      EXPECT_FALSE(name.empty()) << "no key for scan code " << int(m.keyboard[i]);
      actions.push_back({{"key", name}});
    } else if (b == KEY_ESC) {
      actions.push_back({{"key", "Escape"}});
    } else if (b == '\r') {
      actions.push_back({{"key", "Enter"}});
    } else if (b == 0x08) {
      actions.push_back({{"key", "Backspace"}});
    } else if (b >= 0x20 && b < 0x7F) {
      actions.push_back({{"text", std::string(1, static_cast<char>(b))}});
    } else {
      ADD_FAILURE() << "no key types byte " << int(b);
    }
  }
  // A click that the program sees after its release is a tap; a right click ends the program.
  for (int n = 0; n < m.buttons[0].presses; ++n) actions.push_back({{"tap", true}});
  for (int n = 0; n < m.buttons[1].presses; ++n) actions.push_back({{"right", true}});
  if (m.motion_vertical > 10) actions.push_back({{"rows", 1}});
  if (m.motion_vertical < -10) actions.push_back({{"rows", -1}});
  EXPECT_FALSE(m.buttons[0].down || m.buttons[1].down) << "a held button is no step of a table";
  return actions;
}

// The delivery's page as the build made it (the one that carries the subject's document), or a
// page made here from the program's page runtime.
fs::path page_of(const SubjectSource& source, const Subject& subject) {
  if (source.document != nullptr) {
    for (const auto& entry : fs::directory_iterator(LESOMATIK_WEB_DIR)) {
      if (entry.path().extension() != ".html") continue;
      const std::optional<web::PageDocument> doc =
          web::page_document(scratch::read_file(entry.path()));
      if (doc && doc->image == subject.host_image) return entry.path();
    }
    ADD_FAILURE() << "no page in " << LESOMATIK_WEB_DIR << " carries " << source.name;
    return {};
  }
  const std::string runtime =
      scratch::read_file(fs::path(LESOMATIK_PAGE_RUNTIMES) /
                         (std::string(docbuild::program_name(source.program)) + ".html"));
  const fs::path page = ARTEFACTS / "pages" / (std::string(source.name) + ".html");
  scratch::write_file(page, web::fill_page(runtime, subject.host_image, 45, source.name));
  return page;
}

struct Case {
  const SubjectSource* source;
  size_t scenario;
  std::string name;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Scenarios that set failures on the emulated PC's devices have no such thing in a browser.
std::vector<Case> all_cases() {
  std::vector<Case> cases;
  for (const SubjectSource& source : scenarios::subject_sources()) {
    // The umlaut document's own scenarios type letters beyond ASCII, which Playwright's keyboard
    // did not deliver to the page as key events when tried.
    if (source.own_scenarios != nullptr) continue;
    const std::vector<Scenario>& list = scenarios::scenarios_of(source);
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].devices) continue;
      std::string name = std::string(source.name) + "_" + list[i].name;
      for (char& c : name) {
        if (c == '.') c = '_';
      }
      cases.push_back({&source, i, name});
    }
  }
  return cases;
}

std::map<std::string, json>& results() {
  static std::map<std::string, json> all;
  return all;
}

// Plays every case's job in one browser before the tests look at the results.
class Browser : public testing::Environment {
 public:
  void SetUp() override {
    fs::create_directories(ARTEFACTS / "pages");
    fs::create_directories(ARTEFACTS / "screenshots");
    json jobs = json::array();
    std::vector<std::string> shot_programs;
    for (const Case& c : all_cases()) {
      const Subject& subject = scenarios::subject(*c.source);
      const Scenario& scenario = scenarios::scenarios_of(*c.source)[c.scenario];
      json steps = json::array();
      for (const scenarios::Step& step : scenario.steps) steps.push_back(actions_of(step, subject));
      const fs::path page = page_of(*c.source, subject);
      std::string query = "?video=" + video_name(scenario.display) + "&text=dos";
      // The mouse as on the PC, its right button ESC as in the terminal.
      query += scenario.mouse ? "&mouse=pc" : "&mouse=off";
      // The first page of each program, once: a delivery's first scenario.
      json screenshot = nullptr;
      const std::string program(docbuild::program_name(subject.program));
      if (c.source->document != nullptr && c.scenario == 0 &&
          std::find(shot_programs.begin(), shot_programs.end(), program) == shot_programs.end()) {
        shot_programs.push_back(program);
        screenshot = (ARTEFACTS / "screenshots" / (program + ".png")).string();
      }
      jobs.push_back({{"name", c.name},
                      {"url", "file://" + fs::absolute(page).string() + query},
                      {"steps", steps},
                      {"screenshot", screenshot}});
    }
    const fs::path jobs_file = ARTEFACTS / "scenario_jobs.json";
    const fs::path results_file = ARTEFACTS / "scenario_results.json";
    scratch::write_file(jobs_file, jobs.dump());
    fs::remove(results_file);
    const std::string command = std::string(LESOMATIK_NODE) + " " + LESOMATIK_WEB_TESTS_DIR +
                                "/scenario_driver.mjs " + jobs_file.string() + " " +
                                results_file.string();
    const int status = std::system(command.c_str());
    ASSERT_EQ(status, 0) << command;
    for (const json& result : json::parse(scratch::read_file(results_file)))
      results()[result.at("name")] = result;
  }
};

const testing::Environment* const browser = testing::AddGlobalTestEnvironment(new Browser);

std::vector<uint8_t> bytes_of(const json& array) { return array.get<std::vector<uint8_t>>(); }

// What the page did, as the emulated PC's runs report it.
Outcome outcome_of(const json& result) {
  Outcome out;
  for (const json& shot : result.at("snapshots")) {
    scenarios::Snapshot s;
    s.screen = bytes_of(shot.at("screen"));
    const std::vector<uint8_t> cursor = bytes_of(shot.at("cursor"));
    s.cursor_row = cursor[0];
    s.cursor_column = cursor[1];
    s.cursor_start = cursor[2];
    s.cursor_end = cursor[3];
    out.snapshots.push_back(s);
  }
  const json& last = result.at("snapshots").back();
  out.exit_code = result.at("exit").is_null() ? -1 : result.at("exit").at("code").get<int>();
  out.console = bytes_of(result.at("console"));
  out.printer = bytes_of(result.at("printer"));
  for (const json& file : result.at("files"))
    out.files[file.at("name")] = bytes_of(file.at("bytes"));
  out.border_colour = last.at("border").get<uint8_t>();
  const int mode = last.at("modeControl").get<int>();
  if (mode >= 0) out.mode_control = static_cast<uint8_t>(mode);
  return out;
}

// The print dialog's pages for the printer's bytes: UTF-8 text, a page at each form feed, none
// for the form feeds at the end.
std::vector<std::string> print_pages(const std::vector<uint8_t>& printer) {
  std::vector<std::string> pages(1);
  for (size_t i = 0; i < printer.size(); ++i) {
    const uint8_t b = printer[i];
    if (b == 0x0C) {
      pages.emplace_back();
    } else if (b == '\r') {
      if (i + 1 >= printer.size() || printer[i + 1] != '\n') pages.back() += '\n';
    } else if (b == '\n' || b == '\t') {
      pages.back() += static_cast<char>(b);
    } else {
      cp437::append_utf8(pages.back(), b == 0x00 ? U' ' : cp437::glyph(b));
    }
  }
  while (pages.size() > 1 && pages.back().find_first_not_of(" \n\t") == std::string::npos)
    pages.pop_back();
  return pages;
}

class WebScenario : public testing::TestWithParam<Case> {};

TEST_P(WebScenario, PageAndNativeAgree) {
  const Case& c = GetParam();
  const Subject& s = scenarios::subject(*c.source);
  const Scenario& scenario = scenarios::scenarios_of(*c.source)[c.scenario];
  ASSERT_EQ(results().count(c.name), 1u) << "the browser played no job " << c.name;
  const json& result = results().at(c.name);
  for (const json& error : result.at("errors")) ADD_FAILURE() << error.get<std::string>();
  ASSERT_TRUE(result.contains("snapshots"));
  // The page asks for nothing: not a script, a style, a font or anything else. Its own script,
  // which it inflates from its own bytes, it runs from a blob: URL.
  for (const json& url : result.at("requests")) {
    const std::string u = url.get<std::string>();
    EXPECT_TRUE(u.rfind("file://", 0) == 0 || u.rfind("blob:", 0) == 0)
        << "the page requested " << url;
  }

  const Outcome web = outcome_of(result);
  {
    SCOPED_TRACE("web");
    scenario.check(web, s);
  }
  const Outcome native = scenarios::run(scenario, s, scenarios::Runner::native);
  scenarios::expect_agree(native, web);

  // A print job goes to the print dialog once, as the printer would get it.
  const json& prints = result.at("prints");
  if (native.printer.empty()) {
    EXPECT_TRUE(prints.empty());
  } else {
    ASSERT_EQ(prints.size(), 1u) << "print dialogs opened";
    EXPECT_EQ(prints[0].get<std::vector<std::string>>(), print_pages(native.printer));
  }
}

INSTANTIATE_TEST_SUITE_P(All, WebScenario, testing::ValuesIn(all_cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
