// SPDX-License-Identifier: MIT
// The tests of help, printing and export: devices that record how the export file was created
// and closed and can fail a file write or a close, and what the printout and the questions hold.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/emu/machine.h"

namespace commands {

class RecordingDevices : public emu::MemoryDevices {
 public:
  struct Created {
    std::string name;
    uint16_t attributes;
    uint16_t handle;
  };
  std::vector<Created> created;
  std::vector<uint16_t> closed;
  bool close_fails = false;
  std::optional<int> file_short_at;  // this file write (0-based) accepts one byte fewer

  DosResult file_create(const char* name, uint16_t attributes) override;
  DosResult file_write(uint16_t handle, const uint8_t* bytes, uint16_t count) override;
  DosResult file_close(uint16_t handle) override;
};

// All 25 rows of the active screen.
std::vector<emu::Cell> snapshot();

// Bytes as a string, for readable comparisons.
std::string text(const std::vector<uint8_t>& bytes);

// "Zeile 0\r\nZeile 1\r\n..." for a numbered fixture of n lines.
std::string numbered_output(int n);

// The questions of Alt-P and Alt-D as pageview writes them to the console.
inline const std::string PRINT_QUESTION = " Drucker bereit j/n : ";
inline const std::string EXPORT_QUESTION =
    "  Es wird eine Textdatei von dem File erstellt  !    Weiter  j/n    ";

}  // namespace commands
