// SPDX-License-Identifier: MIT
#include "tests/viewer_commands/commands_fixture.h"

#include "tests/support/fixture_image.h"
#include "tests/support/printed_document.h"

namespace commands {

// Layers recording and injected failures over the in-memory devices: creates and closes are noted,
// one chosen write can fall short, and the rest goes on to MemoryDevices. The helpers turn the
// screen and written bytes into values that tests compare.
DosResult RecordingDevices::file_create(const char* name, uint16_t attributes) {
  const DosResult result = MemoryDevices::file_create(name, attributes);
  if (!result.failed) created.push_back({name, attributes, result.value});
  return result;
}

DosResult RecordingDevices::file_write(uint16_t handle, const uint8_t* bytes, uint16_t count) {
  if (file_short_at && file_writes == *file_short_at && count > 0) {
    // The count > 0 test keeps this from wrapping to 65535. A 7-byte "Zeile 1" stores 6 bytes and
    // reports 6 as a success, so the caller must compare counts.
    const uint16_t accepted = static_cast<uint16_t>(count - 1);
    const DosResult result = MemoryDevices::file_write(handle, bytes, accepted);
    return result.failed ? result : DosResult{false, accepted};
  }
  return MemoryDevices::file_write(handle, bytes, count);
}

DosResult RecordingDevices::file_close(uint16_t handle) {
  // Recorded first, so a close that fails still counts as tried.
  closed.push_back(handle);
  if (close_fails) return {true, emu::DOS_ERROR_WRITE_FAULT};
  return MemoryDevices::file_close(handle);
}

std::vector<emu::Cell> snapshot() {
  std::vector<emu::Cell> cells;
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) cells.push_back(emu::machine().cell(row, column));
  }
  return cells;
}

std::string text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::string numbered_output(int n) {
  return fixture::printout(fixture::numbered_lines(n), /*form_feeds=*/false);
}

}  // namespace commands
