// SPDX-License-Identifier: MIT
// The checks of a run catch what they are there for: a clean run passes, and each kind of
// damage, done behind the program's back between two keys, is reported.
#include "tests/fuzz/checked_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "input/key_event.h"
#include "tests/support/fixture_image.h"
#include "viewer/viewer_state.h"

namespace {

constexpr uint8_t KEY_WITHOUT_COMMAND = 0x3F;  // F5: the page and the status row stand

fuzz::RunSetup setup_for(fuzz::Program program, int lines) {
  fuzz::RunSetup setup;
  setup.program = program;
  setup.image = fixture::numbered_image(lines);
  return setup;
}

// Gives the keys in order, with damage done to the machine before the last one.
fuzz::NextInput keys_then(std::vector<uint8_t> scan_codes,
                          std::function<void(emu::Machine&)> damage) {
  auto left = std::make_shared<std::vector<uint8_t>>(std::move(scan_codes));
  return [left, damage](emu::Machine& m) {
    if (left->empty()) return false;
    if (left->size() == 1 && damage) damage(m);
    m.press(left->front());
    left->erase(left->begin());
    return true;
  };
}

TEST(CheckedRun, CleanRunsPass) {
  for (fuzz::Program program : {fuzz::Program::pageview, fuzz::Program::listview}) {
    const fuzz::RunOutcome outcome = fuzz::run_checked(
        setup_for(program, 100), keys_then({SCAN_PGDN, SCAN_END, SCAN_F1, SCAN_PGUP}, nullptr));
    EXPECT_EQ(outcome.inputs, 4u) << fuzz::program_name(program);
  }
  fuzz::RunSetup listprint = setup_for(fuzz::Program::listprint, 10);
  const fuzz::RunOutcome outcome = fuzz::run_checked(listprint, [](emu::Machine& m) {
    m.type("j");
    return true;
  });
  ASSERT_TRUE(outcome.exit);
  EXPECT_EQ(outcome.exit->code, 0);
}

TEST(CheckedRun, DamageIsReported) {
  struct Case {
    const char* what;
    std::function<void(emu::Machine&)> damage;
  } cases[] = {
      {"status row", [](emu::Machine& m) { m.colour_memory[24 * 160 + 2] = 'X'; }},
      {"page", [](emu::Machine& m) { m.colour_memory[3 * 160 + 150] = 'X'; }},
      {"page_top", [](emu::Machine&) { viewer.page_top = viewer.next_line = 100; }},
      {"PSP", [](emu::Machine& m) { m.psp[0x10] ^= 1; }},
      {"image", [](emu::Machine& m) { m.image[50] ^= 1; }},
      {"printer", [](emu::Machine& m) { m.memory.printer.push_back('x'); }},
      {"export file", [](emu::Machine& m) { m.memory.files["INFOTXT.TXT"] = {'x'}; }},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(fuzz::run_checked(setup_for(fuzz::Program::pageview, 100),
                                   keys_then({SCAN_PGDN, KEY_WITHOUT_COMMAND}, c.damage)),
                 fuzz::Violation)
        << c.what;
  }
}

}  // namespace
