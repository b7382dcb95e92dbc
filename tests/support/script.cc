// SPDX-License-Identifier: MIT
// Scripted input for scenario tests: see script.h.
#include "tests/support/script.h"

#include <utility>

namespace emu {

// Queues scripted input and checks and feeds them to the emulated machine as the program asks for
// input. The methods for keys and mouse wrap one machine call each and go through input(), which
// like expect() appends a step and returns the script for chaining. attach() hooks next() into the
// machine; a call of next() runs the checks at the head of the queue and hands over at most one
// input.
Script& Script::type(std::string_view chars) {
  // The text is copied because the caller's view may no longer be valid when the step runs.
  return input([text = std::string(chars)](Machine& m) { m.type(text); });
}

Script& Script::key(uint8_t scan_code) {
  return input([scan_code](Machine& m) { m.press(scan_code); });
}

Script& Script::click(int button) {
  return input([button](Machine& m) { m.mouse_click(button); });
}

Script& Script::mouse_press(int button) {
  return input([button](Machine& m) { m.mouse_press(button); });
}

Script& Script::mouse_release(int button) {
  return input([button](Machine& m) { m.mouse_release(button); });
}

Script& Script::mouse_move(int horizontal, int vertical) {
  return input([=](Machine& m) { m.mouse_move(horizontal, vertical); });
}

Script& Script::input(std::function<void(Machine&)> add) {
  steps_.push_back({std::move(add), {}});
  return *this;
}

Script& Script::expect(std::function<void()> check) {
  steps_.push_back({{}, std::move(check)});
  return *this;
}

void Script::attach(Machine& machine) {
  machine.on_input_wanted = [this, &machine] { return next(machine); };
}

bool Script::next(Machine& machine) {
  while (!steps_.empty() && !steps_.front().input) {
    // The step leaves the queue before it runs, so finished() is already true inside a check that
    // ends the script.
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    step.check();
  }
  // Checks at the end of the queue have run by now, even though no input follows them.
  if (steps_.empty()) return false;
  const Step step = std::move(steps_.front());
  steps_.pop_front();
  step.input(machine);
  return true;
}

}  // namespace emu
