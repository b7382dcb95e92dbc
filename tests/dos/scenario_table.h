// The scenarios that every runner of the programs plays, and the documents they are played on.
#pragma once

#include <span>
#include <vector>

#include "tests/dos/shared_scenarios.h"

namespace scenarios {

// Each program's scenarios, in a fixed order.
const std::vector<Scenario>& scenarios_of(docbuild::Program program);

struct SubjectSource {
  const char* name;
  docbuild::Program program;
  const char* document;  // a delivered document; nullptr for a test document
};

// The six deliveries, then test documents: small ones, and ones that fill the DOS segment.
std::span<const SubjectSource> subject_sources();
// The subject, made once (its image and .EXE).
const Subject& subject(const SubjectSource& source);

}  // namespace scenarios
