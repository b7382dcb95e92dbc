// SPDX-License-Identifier: MIT
// Files created through DOS 3Ch on Windows: plain names in the current directory, written to a
// hidden file beside them with write-through, and put at the name in one step (ReplaceFileW, or
// MoveFileExW for a new name) only when closed whole, so that a failure never leaves a partial
// file or spoils an earlier one.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "devices/host_text.h"
#include "platform/platform.h"

namespace devices {

class WindowsExportFiles {
 public:
  // text: utf-8 writes a Windows text file (UTF-8, CR LF line ends), dos the program's bytes.
  explicit WindowsExportFiles(TextMode text) : text_(text) {}
  WindowsExportFiles(const WindowsExportFiles&) = delete;
  WindowsExportFiles& operator=(const WindowsExportFiles&) = delete;
  ~WindowsExportFiles() { discard_open(); }

  // A failure sets failure to "NAME: reason".
  DosResult create(const char* name, std::string& failure);
  DosResult write(uint16_t handle, const uint8_t* bytes, uint16_t count, std::string& failure);
  DosResult close(uint16_t handle, std::string& failure);
  // Drops the content of files never closed; a line for each whose loss nothing told yet.
  std::vector<std::string> discard_open();

 private:
  struct OpenFile {
    std::string name;
    std::wstring path;       // where the file goes, made absolute at create
    std::wstring temporary;  // the hidden file written meanwhile
    HANDLE handle;
    bool replacing;
    TextEncoder encoder;
    bool failed;
  };
  static void discard(OpenFile& file);

  TextMode text_;
  std::map<uint16_t, OpenFile> open_;
  uint16_t next_handle_ = 5;
};

// A name the export may take: not empty, no directory or drive, no "..", and none of the names
// Windows keeps for its devices (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with any extension).
bool plain_windows_name(const std::string& name);

}  // namespace devices
