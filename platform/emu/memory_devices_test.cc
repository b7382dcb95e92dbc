// SPDX-License-Identifier: MIT
// The in-memory printer and files, and their failure injection.
#include <gtest/gtest.h>

#include "platform/emu/machine.h"

namespace emu {
namespace {

// Drives the in-memory devices and then inspects what they kept. The printer cases run a table of
// failure settings against four equal writes, comparing each answer and the total printed. The
// file tests follow handles through create, write and close, inject a refused create and one
// failed write, and check that a machine reset undoes such settings.
const uint8_t BYTES[] = {'a', 'b', 'c', 'd'};

struct PrinterCase {
  const char* name;
  std::optional<int> fail_at;
  bool sticky;
  std::optional<uint16_t> short_by;
  std::vector<DosResult> answers;  // of four writes of 4 bytes
  size_t printed;
};

class Printer : public ::testing::TestWithParam<PrinterCase> {};

TEST_P(Printer, AnswersEachWrite) {
  const PrinterCase& c = GetParam();
  MemoryDevices devices;
  devices.printer_fail_at = c.fail_at;
  devices.printer_fail_sticky = c.sticky;
  devices.printer_short_by = c.short_by;
  for (size_t i = 0; i < c.answers.size(); ++i) {
    const DosResult result = devices.printer_write(BYTES, 4);
    EXPECT_EQ(result.failed, c.answers[i].failed) << "write " << i;
    EXPECT_EQ(result.value, c.answers[i].value) << "write " << i;
  }
  EXPECT_EQ(devices.printer.size(), c.printed);
  // Refused writes are counted too, so this is 4 whatever was printed.
  EXPECT_EQ(devices.printer_writes, 4);
}

constexpr DosResult OK{false, 4};
constexpr DosResult FAULT{true, DOS_ERROR_WRITE_FAULT};

// Write numbers count from 0. A sticky failure at 1 leaves only write 0, so 4 bytes are printed; a
// single failure at 2 loses one write of four, so 12. Short by 9 is capped at 4: nothing is
// printed, yet no write fails.
INSTANTIATE_TEST_SUITE_P(
    MemoryDevices, Printer,
    ::testing::Values(
        PrinterCase{"accepts_all", {}, true, {}, {OK, OK, OK, OK}, 16},
        PrinterCase{"fails_from_write_1_on", 1, true, {}, {OK, FAULT, FAULT, FAULT}, 4},
        PrinterCase{"fails_write_2_once", 2, false, {}, {OK, OK, FAULT, OK}, 12},
        PrinterCase{
            "short_writes", {}, true, 1, {{false, 3}, {false, 3}, {false, 3}, {false, 3}}, 12},
        PrinterCase{"short_by_more_than_all",
                    {},
                    true,
                    9,
                    {{false, 0}, {false, 0}, {false, 0}, {false, 0}},
                    0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Files, CreateWriteCloseAndTruncate) {
  MemoryDevices devices;
  const DosResult first = devices.file_create("A.TXT", 0);
  const DosResult second = devices.file_create("B.TXT", 0);
  // DOS programs start with handles 0 to 4 open, so the first created file gets 5.
  EXPECT_EQ(first.value, 5);
  EXPECT_EQ(second.value, 6);
  devices.file_write(first.value, BYTES, 2);
  devices.file_write(first.value, BYTES + 2, 2);
  EXPECT_EQ(devices.files.at("A.TXT"), (std::vector<uint8_t>{'a', 'b', 'c', 'd'}));
  EXPECT_TRUE(devices.files.at("B.TXT").empty());
  EXPECT_FALSE(devices.file_close(first.value).failed);
  EXPECT_EQ(devices.file_write(first.value, BYTES, 1).value, DOS_ERROR_INVALID_HANDLE);
  const DosResult again = devices.file_create("A.TXT", 0);
  EXPECT_TRUE(devices.files.at("A.TXT").empty());
  // Each create takes the next number, so the new handle cannot collide with the one still open on
  // B.TXT.
  EXPECT_NE(again.value, second.value);
}

TEST(Files, InjectedFailures) {
  MemoryDevices devices;
  devices.create_fails = true;
  const DosResult refused = devices.file_create("X.TXT", 0);
  EXPECT_TRUE(refused.failed);
  EXPECT_EQ(refused.value, DOS_ERROR_ACCESS_DENIED);
  EXPECT_FALSE(devices.files.count("X.TXT"));

  devices.create_fails = false;
  devices.file_write_fail_at = 1;
  const uint16_t handle = devices.file_create("X.TXT", 0).value;
  EXPECT_FALSE(devices.file_write(handle, BYTES, 1).failed);
  const DosResult failed = devices.file_write(handle, BYTES + 1, 1);
  EXPECT_TRUE(failed.failed);
  EXPECT_EQ(failed.value, DOS_ERROR_WRITE_FAULT);
  // The failure matches one write number only: write 1 loses its 'b', and write 2 goes through.
  EXPECT_FALSE(devices.file_write(handle, BYTES + 2, 1).failed);
  EXPECT_EQ(devices.files.at("X.TXT"), (std::vector<uint8_t>{'a', 'c'}));
  EXPECT_EQ(devices.file_writes, 3);
}

TEST(Files, MachineResetBringsNewDevices) {
  Machine& m = machine();
  m.reset();
  m.memory.create_fails = true;
  m.memory.printer.push_back('x');
  m.reset();
  EXPECT_FALSE(m.memory.create_fails);
  EXPECT_TRUE(m.memory.printer.empty());
  // Reset must also leave the machine pointing at its own memory devices.
  EXPECT_EQ(m.devices, &m.memory);
}

}  // namespace
}  // namespace emu
