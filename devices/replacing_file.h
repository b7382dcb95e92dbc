// SPDX-License-Identifier: MIT
// A file that replaces its name only once it is complete: the content is written to a file with
// no name (Linux O_TMPFILE) in the target's directory, synced, then given a name and renamed over
// the target in one step. Until then nothing is seen at the name, no half-written file either,
// and a process killed while writing leaves nothing behind. Where the file system has no
// O_TMPFILE, a hidden temporary name beside the target takes its place (and is removed on
// every failure); so it does where /proc is not mounted, which gives an unnamed file its name.
// Where the name is free, the unnamed file is linked straight to it. A signal that ends the
// process waits while the file is given its name; one that comes while a hidden name holds the
// content removes it through remove_hidden_files, which the program's handlers call.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace devices {

// Removes every hidden name still in use; safe in a signal handler (unlinkat only).
void remove_hidden_files();

class ReplacingFile {
 public:
  ReplacingFile() = default;
  ReplacingFile(ReplacingFile&& other) noexcept;
  ReplacingFile& operator=(ReplacingFile&& other) noexcept;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile();  // abandons a file not committed

  // Opens the new content of name, which lies in the directory dir_fd (AT_FDCWD: the current
  // one; the descriptor must stay open until commit or abandon). mode is the new file's mode
  // before the umask. Returns 0 or the errno of the failure.
  int open(int dir_fd, const std::string& name, mode_t mode = 0666);

  int fd() const { return fd_; }

  // Appends all count bytes (again after a signal; a write that takes nothing is ENOSPC).
  // Returns 0 or the errno of the failure.
  int write(const void* bytes, size_t count);

  // Syncs the content, puts it at the name (replacing what was there in one step) and syncs the
  // directory. On failure the old file stays as it was and the new content is gone. Returns 0 or
  // the errno of the failure.
  int commit();

  // Drops the new content; the name keeps what it had.
  void abandon();

 private:
  int dir_fd_ = -1;
  int fd_ = -1;
  std::string name_;
  std::string temp_name_;  // the hidden name, where there is no O_TMPFILE
  bool unnamed_ = false;   // opened with O_TMPFILE
};

}  // namespace devices
