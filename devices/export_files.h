// SPDX-License-Identifier: MIT
// Files created through DOS 3Ch on a Unix host: plain names in the current directory, whose
// content appears at the name only when the file is closed whole (devices::ReplacingFile).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "devices/host_text.h"
#include "devices/replacing_file.h"
#include "platform/platform.h"

namespace devices {

class ExportFiles {
 public:
  // text: utf-8 writes a Unix text file (UTF-8, LF line ends), dos the program's bytes.
  explicit ExportFiles(TextMode text = TextMode::utf8) : text_(text) {}
  ExportFiles(const ExportFiles&) = delete;
  ExportFiles& operator=(const ExportFiles&) = delete;
  ~ExportFiles() { discard_open(); }

  // A failure sets failure to "NAME: reason".
  DosResult create(const char* name, std::string& failure);
  DosResult write(uint16_t handle, const uint8_t* bytes, uint16_t count, std::string& failure);
  // Puts the whole content at the name; on failure the content is dropped and any earlier
  // file of that name stays as it was.
  DosResult close(uint16_t handle, std::string& failure);

  // Drops the content of files never closed. Returns a line for each that had no failed write
  // (whose loss no failure has told yet).
  std::vector<std::string> discard_open();

 private:
  struct OpenFile {
    std::string name;
    int dir_fd;  // the directory the name lies in, as it was at create
    ReplacingFile file;
    TextEncoder encoder;
    bool failed;  // a write failed: the file is never put in place
  };
  void discard(OpenFile& file);

  TextMode text_;
  std::map<uint16_t, OpenFile> open_;
  uint16_t next_handle_ = 5;
};

// A plain file name: not empty, no directory part, no drive, no "..".
bool plain_file_name(const std::string& name);

}  // namespace devices
