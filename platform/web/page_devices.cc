// SPDX-License-Identifier: MIT
#include "platform/web/page_devices.h"

#include "platform/web/page_imports.h"

namespace web {

// Hands printer and file calls to the page and turns its answers into DOS results: handle 0 from a
// create, or a negative number from a file write or close, becomes an error. A printer write opens
// a job, which the next input boundary ends.
DosResult PageDevices::printer_write(const uint8_t* bytes, uint16_t count) {
  job_open_ = true;
  return {false, static_cast<uint16_t>(page_printer_write(bytes, count))};
}

DosResult PageDevices::file_create(const char* name, uint16_t /*attributes*/) {
  const uint32_t handle = page_file_create(name);
  if (handle == 0) return {true, emu::DOS_ERROR_ACCESS_DENIED};
  return {false, static_cast<uint16_t>(handle)};
}

DosResult PageDevices::file_write(uint16_t handle, const uint8_t* bytes, uint16_t count) {
  const int32_t written = page_file_write(handle, bytes, count);
  if (written < 0) return {true, emu::DOS_ERROR_INVALID_HANDLE};
  return {false, static_cast<uint16_t>(written)};
}

DosResult PageDevices::file_close(uint16_t handle) {
  if (page_file_close(handle) < 0) return {true, emu::DOS_ERROR_INVALID_HANDLE};
  return {false, 0};
}

void PageDevices::input_boundary() {
  // Boundaries with no printer write since the last one must not end a job again.
  if (!job_open_) return;
  job_open_ = false;
  page_print_job_end();
}

}  // namespace web
