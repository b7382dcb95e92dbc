// SPDX-License-Identifier: MIT
// The printer and files of the tests: kept in memory, with failures to order.
#include <algorithm>

#include "platform/emu/machine.h"

namespace emu {

// Answers the printer and file services from memory: printed bytes gather in one buffer, file
// bytes under their name, which an open handle leads to. Writes are numbered from 0 and failures
// are chosen by that number, so a refused printer write still uses one up. Closing drops only the
// handle; the file's bytes stay readable.
DosResult MemoryDevices::printer_write(const uint8_t* bytes, uint16_t count) {
  const int number = printer_writes++;
  if (printer_fail_at &&
      (number == *printer_fail_at || (printer_fail_sticky && number > *printer_fail_at))) {
    return {true, DOS_ERROR_WRITE_FAULT};
  }
  // Capped at count so the subtraction cannot wrap: short by 9 on a 4-byte write becomes 4, and 0
  // bytes are accepted.
  const uint16_t short_by = std::min<uint16_t>(printer_short_by.value_or(0), count);
  const uint16_t accepted = static_cast<uint16_t>(count - short_by);
  printer.insert(printer.end(), bytes, bytes + accepted);
  return {false, accepted};
}

DosResult MemoryDevices::file_create(const char* name, uint16_t /*attributes*/) {
  if (create_fails) return {true, DOS_ERROR_ACCESS_DENIED};
  files[name].clear();  // creating an existing file truncates it
  const uint16_t handle = next_handle_++;
  open_[handle] = name;
  return {false, handle};
}

DosResult MemoryDevices::file_write(uint16_t handle, const uint8_t* bytes, uint16_t count) {
  const auto open = open_.find(handle);
  if (open == open_.end()) return {true, DOS_ERROR_INVALID_HANDLE};
  const int number = file_writes++;
  if (file_write_fail_at && number == *file_write_fail_at) return {true, DOS_ERROR_WRITE_FAULT};
  std::vector<uint8_t>& file = files[open->second];
  file.insert(file.end(), bytes, bytes + count);
  return {false, count};
}

DosResult MemoryDevices::file_close(uint16_t handle) {
  if (open_.erase(handle) == 0) return {true, DOS_ERROR_INVALID_HANDLE};
  return {false, 0};
}

}  // namespace emu
