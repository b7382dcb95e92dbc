// SPDX-License-Identifier: MIT
// DOS on the machine: break handling, idle detection, console output and handle routing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/emu/machine.h"

namespace emu {
namespace {

// The reset before each test also clears the hooks and the count of empty polls, so neither
// carries over from an earlier test.
class Dos : public ::testing::Test {
 protected:
  void SetUp() override { machine().reset(); }
  Machine& m = machine();
};

// One read through each input service, with the keyboard holding Ctrl-C then 'x'.
struct BreakCase {
  const char* name;
  // A plain function pointer, as run_program takes; the lambdas below convert to it because they
  // capture nothing.
  void (*entry)();
  bool breaks;
};

class Break : public ::testing::TestWithParam<BreakCase> {};

TEST_P(Break, OnlyTheCheckedServicesEndTheProgram) {
  Machine& m = machine();
  m.reset();
  // The hex escape ends before 'x', which is no hex digit, so two bytes are typed: 03h and 'x'.
  m.type("\x03x");
  const auto exit = run_program(GetParam().entry);
  ASSERT_TRUE(exit);
  if (GetParam().breaks) {
    EXPECT_EQ(exit->code, 130);
    EXPECT_TRUE(exit->by_break);
    // Only 'x' is left.
    EXPECT_EQ(m.keyboard.size(), 1u);  // the Ctrl-C was consumed
  } else {
    EXPECT_EQ(exit->code, 3);  // 07h returned the Ctrl-C as a byte
    EXPECT_FALSE(exit->by_break);
  }
  EXPECT_TRUE(m.exit);
}

INSTANTIATE_TEST_SUITE_P(
    Dos, Break,
    ::testing::Values(BreakCase{"input_status",
                                [] {
                                  dos_input_ready();
                                  // Reached only if the poll did not break; code 0 would then fail
                                  // the check for 130.
                                  dos_exit(0);
                                },
                                true},
                      BreakCase{"read_char", [] { dos_exit(dos_read_char()); }, true},
                      BreakCase{"read_direct", [] { dos_exit(dos_read_direct()); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dos, InputStatusSeesKeysAndExtendedKeysArriveAsTwoBytes) {
  // This is the first empty poll. A second one in a row would wait for input, so the key is
  // pressed before polling again.
  EXPECT_FALSE(dos_input_ready());
  m.press(0x51);
  EXPECT_TRUE(dos_input_ready());
  EXPECT_EQ(dos_read_direct(), 0x00);
  EXPECT_EQ(dos_read_char(), 0x51);
  // Only the status calls count as polls; the two reads do not.
  EXPECT_EQ(m.counters.input_polls, 2);
}

TEST_F(Dos, APollingProgramWithoutInputEndsTheRun) {
  int polls = 0;
  m.on_exit = [](const ProgramExit&) { FAIL() << "the program must not terminate"; };
  // The entry function cannot capture, so it reaches the local count through a static pointer.
  static int* counter;
  counter = &polls;
  const auto exit = run_program([] {
    // The loop has no exit of its own. The second empty poll waits, no hook supplies input, and
    // the run ends without a ProgramExit.
    for (;;) {
      ++*counter;
      if (dos_input_ready()) dos_exit(1);
    }
  });
  EXPECT_FALSE(exit);
  EXPECT_EQ(polls, 2);
  EXPECT_EQ(m.counters.input_polls, 2);
}

TEST_F(Dos, PendingMouseActionIsNotIdle) {
  // While motion is pending, each poll sets the count of empty polls back to 0, so the program
  // never counts as idle.
  m.mouse_move(0, 20);
  EXPECT_FALSE(dos_input_ready());
  EXPECT_FALSE(dos_input_ready());
  EXPECT_FALSE(dos_input_ready());  // still no wait: the driver holds motion
  mouse_motion();
  EXPECT_FALSE(dos_input_ready());
  // With the motion taken, the poll above was the first empty one. This second one waits and
  // throws straight into the test, as no run_program is around it.
  EXPECT_THROW(dos_input_ready(), InputExhausted);
}

// Input that arrives while a polling program waits is what the next poll sees: a key before
// the mouse, and a Ctrl-C as DOS's break.
TEST_F(Dos, InputArrivingDuringTheWaitIsSeenByThatPoll) {
  m.mouse_click(0);
  mouse_press_info(0);  // the click is taken: the driver holds nothing now
  m.on_input_wanted = [&] {
    m.type("a");
    return true;
  };
  EXPECT_FALSE(dos_input_ready());
  // The second empty poll calls the hook, then looks at the keyboard again and reports the 'a' at
  // once.
  EXPECT_TRUE(dos_input_ready());
  EXPECT_EQ(dos_read_direct(), 'a');

  m.on_input_wanted = [&] {
    m.keyboard.push_back(Machine::BREAK);
    return true;
  };
  // The count went back to 0 before the last wait, so it again takes two empty polls to reach the
  // hook.
  EXPECT_FALSE(dos_input_ready());
  try {
    // The break check runs again after the wait, so the Ctrl-C ends the program inside this same
    // poll. The try block is there to inspect the exit's fields.
    dos_input_ready();
    FAIL() << "Ctrl-C must end the program";
  } catch (const ProgramExit& exit) {
    EXPECT_TRUE(exit.by_break);
    EXPECT_EQ(exit.code, 130);
  }
}

TEST_F(Dos, BlockingReadAsksForInputUntilAByteArrives) {
  int asked = 0;
  m.on_input_wanted = [&] {
    // The first call returns true without adding a key. The read loops until the keyboard holds a
    // byte, so it asks a second time.
    if (++asked == 2) m.type("k");
    return true;
  };
  EXPECT_EQ(dos_read_char(), 'k');
  EXPECT_EQ(asked, 2);
  m.on_input_wanted = [] { return false; };
  EXPECT_THROW(dos_read_direct(), InputExhausted);
}

TEST_F(Dos, ReadsMarkAnInputBoundary) {
  struct Boundaries : MemoryDevices {
    int seen = 0;
    void input_boundary() override { ++seen; }
  } devices;
  // The machine only borrows this pointer to a local object; the next reset points devices back at
  // its own memory.
  m.devices = &devices;
  m.type("ab");
  dos_input_ready();
  dos_read_direct();
  dos_read_char();
  // One boundary for each of the three calls, whether it polls or reads.
  EXPECT_EQ(devices.seen, 3);
}

TEST_F(Dos, ExitRunsTheHookThenEndsTheRun) {
  static int hooked;
  // No exit code here is -1, so the value shows whether the hook ran.
  hooked = -1;
  m.on_exit = [](const ProgramExit& exit) { hooked = exit.code; };
  const auto exit = run_program([] { dos_exit(7); });
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->code, 7);
  EXPECT_FALSE(exit->by_break);
  EXPECT_EQ(hooked, 7);
  // The exit is also kept in the machine, where it can be read after the run.
  ASSERT_TRUE(m.exit);
  EXPECT_EQ(m.exit->code, 7);
}

TEST_F(Dos, AProgramThatReturnsIsAFault) {
  EXPECT_THROW(run_program([] {}), Fault);
}

TEST_F(Dos, OtherExceptionsPassThrough) {
  // An exception that is not part of the machine's own protocol must reach the caller with its
  // type intact.
  EXPECT_THROW(run_program([] { throw std::runtime_error("disk on fire"); }), std::runtime_error);
}

TEST_F(Dos, HandleOneIsTheConsole) {
  const uint8_t text[] = {'H', 'i', '\r', '\n'};
  const DosResult result = dos_write(DOS_STDOUT, text, 4);
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(result.value, 4);
  EXPECT_EQ(m.cell(0, 1).ch, 'i');
  EXPECT_EQ(m.cursor_row, 1);
  EXPECT_EQ(m.cursor_column, 0);
  // Function 02h and handle 1 share one log, so the '!' follows the four bytes above.
  dos_write_char('!');
  EXPECT_EQ(std::string(m.console_output.begin(), m.console_output.end()), "Hi\r\n!");
}

TEST_F(Dos, HandlesRouteToTheDevices) {
  const uint8_t bytes[] = {'p', 'q'};
  EXPECT_EQ(dos_write(DOS_PRINTER, bytes, 2).value, 2);
  EXPECT_EQ(m.memory.printer, (std::vector<uint8_t>{'p', 'q'}));

  const DosResult created = dos_create("OUT.TXT", 0);
  ASSERT_FALSE(created.failed);
  // Handles below 5 are the predefined ones; dos_write and dos_close pass only 5 and up to the
  // file devices.
  EXPECT_GE(created.value, 5);
  EXPECT_EQ(dos_write(created.value, bytes, 1).value, 1);
  EXPECT_EQ(m.memory.files.at("OUT.TXT"), (std::vector<uint8_t>{'p'}));  // visible while open
  EXPECT_FALSE(dos_close(created.value).failed);
  EXPECT_TRUE(dos_close(created.value).failed);  // closed already

  // dos_write itself refuses these, before a device sees them.
  for (uint16_t handle : {0, 2, 3}) {
    const DosResult written = dos_write(handle, bytes, 2);
    EXPECT_TRUE(written.failed) << handle;
    EXPECT_EQ(written.value, DOS_ERROR_INVALID_HANDLE);
  }
  // Handles 1 and 4 can be written but not closed.
  for (uint16_t handle : {1, 4}) {
    const DosResult closed = dos_close(handle);
    EXPECT_TRUE(closed.failed);
    EXPECT_EQ(closed.value, DOS_ERROR_INVALID_HANDLE);
  }
  // Handle 9 is in the file range, so this error comes from the device.
  EXPECT_EQ(dos_write(9, bytes, 2).value, DOS_ERROR_INVALID_HANDLE);  // never opened
}

TEST_F(Dos, ProgramSegmentSeam) {
  // The start 50 differs from the default 45, so the check below shows that the argument was
  // stored.
  m.load_image({0xEB, 0x2B, 0x90, 0x1F}, 50);
  EXPECT_EQ(program_image(), m.image.data());
  EXPECT_EQ(program_image()[3], 0x1F);
  EXPECT_EQ(program_records_start(), 50);
  // The buffer starts at psp[80h], so index 127 is the last byte of the segment prefix, FFh.
  program_expand_buffer()[127] = 'z';
  EXPECT_EQ(m.psp[0xFF], 'z');
}

}  // namespace
}  // namespace emu
