// Files created through DOS 3Ch on a Unix host: plain names in the current directory, written
// to a temporary file beside the name and put in place only when closed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace devices {

class ExportFiles {
 public:
  ExportFiles() = default;
  ExportFiles(const ExportFiles&) = delete;
  ExportFiles& operator=(const ExportFiles&) = delete;
  ~ExportFiles() { discard_open(); }

  // A failure sets failure to "NAME: reason".
  DosResult create(const char* name, std::string& failure);
  DosResult write(uint16_t handle, const uint8_t* bytes, uint16_t count, std::string& failure);
  // Syncs the temporary file and renames it over the name; on failure the temporary file is
  // removed and any earlier file of that name stays as it was.
  DosResult close(uint16_t handle, std::string& failure);

  // Removes the temporary files of files never closed. Returns a line for each that had no
  // failed write (whose loss no failure has told yet).
  std::vector<std::string> discard_open();

 private:
  struct OpenFile {
    std::string name;
    std::string temp_name;
    int dir_fd;  // the directory the name lies in, as it was at create
    int fd;
    bool failed;  // a write failed: the file is never put in place
  };
  void discard(OpenFile& file);

  std::map<uint16_t, OpenFile> open_;
  uint16_t next_handle_ = 5;
};

// A plain file name: not empty, no directory part, no drive, no "..".
bool plain_file_name(const std::string& name);

}  // namespace devices
