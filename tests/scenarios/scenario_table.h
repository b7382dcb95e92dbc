// SPDX-License-Identifier: MIT
// The scenarios that every runner of the programs plays, and the documents they are played on.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "tests/scenarios/shared_scenarios.h"

namespace scenarios {

// Each program's scenarios, in a fixed order.
const std::vector<Scenario>& scenarios_of(docbuild::Program program);

struct SubjectSource {
  const char* name;
  docbuild::Program program;
  const char* document;                             // a delivered document; nullptr for a test one
  const std::vector<std::string>* lines = nullptr;  // a test document given here
  std::vector<Scenario> (*own_scenarios)() = nullptr;  // played in place of the program's
};

// The subject's own scenarios where it has them, else its program's.
const std::vector<Scenario>& scenarios_of(const SubjectSource& source);

// The six deliveries, then test documents: small ones, and ones that fill the DOS segment.
std::span<const SubjectSource> subject_sources();
// The subject, made once (its image and .EXE).
const Subject& subject(const SubjectSource& source);

}  // namespace scenarios
