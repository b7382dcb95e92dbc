// SPDX-License-Identifier: MIT
// The shared scenarios: each runs on the native program and on its .EXE under the Unicorn PC,
// for all six deliveries and for test documents; both runs must see the same screens, console,
// printer, files and exit code, and each run must pass the scenario's own checks.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "input/key_event.h"
#include "tests/dos/dos_programs.h"
#include "tests/scenarios/scenario_table.h"
#include "tests/scenarios/shared_scenarios.h"
#include "tests/support/fixture_image.h"

namespace {

using scenarios::Outcome;
using scenarios::Scenario;
using scenarios::scenarios_of;
using scenarios::Subject;
using scenarios::SubjectSource;

struct Case {
  const SubjectSource* source;
  size_t scenario;
};

std::vector<Case> all_cases() {
  std::vector<Case> cases;
  for (const SubjectSource& source : scenarios::subject_sources()) {
    for (size_t i = 0; i < scenarios_of(source).size(); ++i) cases.push_back({&source, i});
  }
  return cases;
}

class SharedScenario : public testing::TestWithParam<Case> {};

TEST_P(SharedScenario, NativeAndDosAgree) {
  const Subject& s = scenarios::subject(*GetParam().source);
  const Scenario& scenario = scenarios_of(*GetParam().source)[GetParam().scenario];
  Outcome native, dos;
  {
    SCOPED_TRACE("native");
    native = scenarios::run(scenario, s, scenarios::Runner::native);
    scenario.check(native, s);
  }
  {
    SCOPED_TRACE("dos");
    dos = scenarios::run(scenario, s, scenarios::Runner::dos);
    scenario.check(dos, s);
  }
  scenarios::expect_agree(native, dos);
  // The program's own calls take at most half of the stack at the top of the segment; the rest
  // is for the interrupt handlers (BIOS, mouse driver, timer) that run on it.
  EXPECT_LT(dos.stack_used, 256) << "stack bytes used";
}

INSTANTIATE_TEST_SUITE_P(All, SharedScenario, testing::ValuesIn(all_cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                           std::string name = info.param.source->name;
                           for (char& c : name) {
                             if (c == '.') c = '_';
                           }
                           return name + "_" +
                                  scenarios_of(*info.param.source)[info.param.scenario].name;
                         });

}  // namespace
