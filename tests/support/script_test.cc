// SPDX-License-Identifier: MIT
// The script helper: checks run when the program waits, inputs arrive one step per wait.
#include "tests/support/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/screen_rows.h"

namespace emu {
namespace {

// Echoes every ordinary key to the console, reports a mouse click as 'M', ends on 'q'.
void echo_program() {
  for (;;) {
    if (dos_input_ready()) {
      const uint8_t ch = dos_read_direct();
      if (ch == 'q') dos_exit(5);
      if (ch == 0) {
        dos_write_char('[');
        dos_write_char(dos_read_direct());
        dos_write_char(']');
      } else {
        dos_write_char(ch);
      }
    } else if (mouse_press_info(0).count > 0) {
      dos_write_char('M');
    }
  }
}

TEST(Script, ChecksSeeTheScreenBeforeTheNextInput) {
  Machine& m = machine();
  m.reset();
  std::vector<std::string> seen;
  Script script;
  script.expect([&] { seen.push_back(screen_row(m, 0)); })
      .type("ab")
      .expect([&] { seen.push_back(screen_row(m, 0)); })
      .key(0x41)
      .click(0)
      .expect([&] { seen.push_back(screen_row(m, 0)); });
  script.attach(m);
  EXPECT_FALSE(run_program(echo_program));  // the script ran out: the run ends
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(seen, (std::vector<std::string>{"", "ab", "ab[A]M"}));
  EXPECT_EQ(screen_text(m).substr(0, 7), "ab[A]M\n");
  EXPECT_EQ(row_attributes(m, 0), std::string(80, '\x07'));
}

TEST(Script, AProgramThatEndsEarlyLeavesStepsUnrun) {
  Machine& m = machine();
  m.reset();
  bool checked = false;
  Script script;
  script.type("q").expect([&] { checked = true; }).type("x");
  script.attach(m);
  const auto exit = run_program(echo_program);
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->code, 5);
  EXPECT_FALSE(checked);
  EXPECT_FALSE(script.finished());
}

}  // namespace
}  // namespace emu
