// SPDX-License-Identifier: MIT
// One program (FUZZ_PROGRAM: pageview, listview or listprint) on the emulated PC with a random
// valid document and a random stream of keys, mouse actions and answers, every rule of a run
// checked (tests/fuzz/checked_run.h).
//
// Input: the machine (display, mouse, device failures), the document, then one selector byte per
// input (tests/fuzz/user_input.h).
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "tests/fuzz/byte_reader.h"
#include "tests/fuzz/checked_run.h"
#include "tests/fuzz/document_maker.h"
#include "tests/fuzz/image_invariants.h"
#include "tests/fuzz/user_input.h"

namespace {

[[noreturn]] void fail(const char* what) {
  fprintf(stderr, "%s fuzzer: %s\n", fuzz::program_name(fuzz::Program::FUZZ_PROGRAM).data(), what);
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr fuzz::Program program = fuzz::Program::FUZZ_PROGRAM;
  fuzz::ByteReader in(data, size);
  fuzz::RunSetup setup;
  setup.program = program;
  fuzz::read_machine_setup(in, setup);
  setup.image = fuzz::make_document(in, {program == fuzz::Program::pageview ? 6144u : 65535u});
  if (const auto broken =
          fuzz::image_rule_broken(setup.image, 45, {program == fuzz::Program::pageview})) {
    fail(("the document maker broke a rule: " + *broken).c_str());
  }
  try {
    fuzz::run_checked(setup, [&](emu::Machine& m) { return fuzz::give_next_input(in, m); });
  } catch (const fuzz::Violation& v) {
    fail(v.what());
  } catch (const emu::Fault& f) {
    fail((std::string("machine fault: ") + f.what()).c_str());
  }
  return 0;
}
