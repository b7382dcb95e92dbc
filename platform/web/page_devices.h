// SPDX-License-Identifier: MIT
// The printer and the created files of the page: every byte goes to the page, which opens the
// browser's print dialog for a finished print job and offers a closed file as a download.
#pragma once

#include "platform/emu/machine.h"

namespace web {

class PageDevices : public emu::Devices {
 public:
  DosResult printer_write(const uint8_t* bytes, uint16_t count) override;
  DosResult file_create(const char* name, uint16_t attributes) override;
  DosResult file_write(uint16_t handle, const uint8_t* bytes, uint16_t count) override;
  DosResult file_close(uint16_t handle) override;
  void input_boundary() override;

 private:
  bool job_open_ = false;
};

}  // namespace web
