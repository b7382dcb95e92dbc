// SPDX-License-Identifier: MIT
// A script of user input for scenario tests on the emulated PC.
//
// A script is a queue of inputs and checks. Each time the program waits for input, the checks
// at the head of the queue run (they see the screen as the program left it), then the next input
// is handed to the machine; when the queue is empty the run ends (run_program returns nothing).
//
//   emu::machine().reset();
//   emu::machine().load_image(fixture::numbered_image(100));
//   emu::Script script;  // screen_row: tests/support/screen_rows.h
//   script.expect([] { EXPECT_EQ(emu::screen_row(emu::machine(), 0), "Zeile 0"); })
//       .key(SCAN_PGDN)
//       .expect([] { EXPECT_EQ(emu::screen_row(emu::machine(), 0), "Zeile 24"); })
//       .type("\x1b");
//   script.attach(emu::machine());
//   const auto exit = emu::run_program(pageview_main);
//   ASSERT_TRUE(exit);               // ESC ended the program ...
//   EXPECT_TRUE(script.finished());  // ... after every step had run
//
// An input is one step: text typed in one go ("12\r" is read without a wait between bytes),
// one extended key, or one mouse action. The script must outlive the run. run_program.h does the
// reset, the loading and the attaching in one call.
#pragma once

#include <stdint.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/emu/machine.h"

namespace emu {

class Script {
 public:
  Script& type(std::string_view chars);  // ordinary characters
  Script& key(uint8_t scan_code);        // an extended key (00h, scan code)
  Script& click(int button);             // press and release: 0 left, 1 right
  Script& mouse_press(int button);       // press and hold
  Script& mouse_release(int button);
  Script& mouse_move(int horizontal, int vertical);  // mickeys
  Script& input(std::function<void(Machine&)> add);  // anything else
  // Runs when the program next waits, after every input queued before it was read.
  Script& expect(std::function<void()> check);

  // Installs the script as machine.on_input_wanted.
  void attach(Machine& machine);
  // Every step has been handed out and every check has run.
  bool finished() const { return steps_.empty(); }

 private:
  struct Step {
    std::function<void(Machine&)> input;  // empty for a check
    std::function<void()> check;
  };
  bool next(Machine& machine);
  std::deque<Step> steps_;
};

}  // namespace emu
