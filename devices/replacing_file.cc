// SPDX-License-Identifier: MIT
#include "devices/replacing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <random>
#include <utility>

#include "devices/fatal_signals.h"
#include "devices/write_fully.h"

namespace devices {
namespace {

// The hidden names in use, for a signal that ends the program to remove (remove_hidden_files).
struct HiddenSlot {
  volatile sig_atomic_t used = 0;
  int dir_fd = -1;
  char name[PATH_MAX] = {};
};
HiddenSlot g_hidden[4];

void note_hidden(int dir_fd, const std::string& name) {
  if (name.size() >= PATH_MAX) return;
  for (HiddenSlot& slot : g_hidden) {
    if (slot.used) continue;
    slot.dir_fd = dir_fd;
    std::memcpy(slot.name, name.c_str(), name.size() + 1);
    slot.used = 1;  // last: a handler sees the slot only once it is whole
    return;
  }
}

void forget_hidden(int dir_fd, const std::string& name) {
  for (HiddenSlot& slot : g_hidden) {
    if (slot.used && slot.dir_fd == dir_fd && name == slot.name) slot.used = 0;
  }
}

// The directory part of name ("." when it has none) and its last part.
std::pair<std::string, std::string> split(const std::string& name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return {".", name};
  return {slash == 0 ? "/" : name.substr(0, slash), name.substr(slash + 1)};
}

std::string hidden_name_beside(const std::string& name) {
  static std::minstd_rand random(std::random_device{}());
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  const auto [dir, base] = split(name);
  std::string hidden = "." + base + ".";
  for (int i = 0; i < 8; ++i) hidden += digits[random() % 36];
  return name.find('/') == std::string::npos ? hidden : dir + "/" + hidden;
}

// Gives the unnamed file fd its name: straight where the name is free, else a hidden name
// beside it (linked left set to it) for the rename. Returns 0 or the errno.
int link_in_place(int fd, int dir_fd, const std::string& name, std::string& linked) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  linked.clear();
  if (::linkat(AT_FDCWD, self.c_str(), dir_fd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != EEXIST) return errno;
  for (int attempt = 0; attempt < 100; ++attempt) {
    linked = hidden_name_beside(name);
    note_hidden(dir_fd, linked);
    if (::linkat(AT_FDCWD, self.c_str(), dir_fd, linked.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    forget_hidden(dir_fd, linked);
    if (errno != EEXIST) {
      linked.clear();
      return errno;
    }
  }
  linked.clear();
  return EEXIST;
}

}  // namespace

void remove_hidden_files() {
  for (HiddenSlot& slot : g_hidden) {
    if (!slot.used) continue;
    ::unlinkat(slot.dir_fd, slot.name, 0);
    slot.used = 0;
  }
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept { *this = std::move(other); }

ReplacingFile& ReplacingFile::operator=(ReplacingFile&& other) noexcept {
  if (this != &other) {
    abandon();
    dir_fd_ = std::exchange(other.dir_fd_, -1);
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    temp_name_ = std::move(other.temp_name_);
    unnamed_ = other.unnamed_;
  }
  return *this;
}

ReplacingFile::~ReplacingFile() { abandon(); }

int ReplacingFile::open(int dir_fd, const std::string& name, mode_t mode) {
  abandon();
  dir_fd_ = dir_fd;
  name_ = name;
  // An unnamed file is given its name through /proc (linking it by its descriptor alone needs a
  // capability): where /proc is not mounted, as in a bare chroot, the hidden name serves.
  if (::access("/proc/self/fd", F_OK) == 0) {
    fd_ = ::openat(dir_fd, split(name).first.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd_ >= 0) {
      unnamed_ = true;
      return 0;
    }
    // Not every file system (nor every kernel) has unnamed files; any other error is the answer.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
  }
  unnamed_ = false;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_name_ = hidden_name_beside(name);
    // Noted before it exists, so that no moment is left where a signal would leave it.
    note_hidden(dir_fd, temp_name_);
    fd_ = ::openat(dir_fd, temp_name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   mode);
    if (fd_ >= 0) return 0;
    forget_hidden(dir_fd, temp_name_);
    if (errno != EEXIST) break;
  }
  const int error = errno;
  temp_name_.clear();
  return error;
}

int ReplacingFile::write(const void* bytes, size_t count) {
  if (fd_ < 0) return EBADF;
  return write_fully(fd_, bytes, count);
}

int ReplacingFile::commit() {
  if (fd_ < 0) return EBADF;
  int error = ::fsync(fd_) == 0 ? 0 : errno;
  if (error == 0) {
    // Naming and renaming are one step for a signal: it is delivered once the file is at its
    // name or gone, never while a hidden name holds it.
    const FatalSignalsHeld held;
    if (unnamed_) error = link_in_place(fd_, dir_fd_, name_, temp_name_);
    if (error == 0 && !temp_name_.empty() &&
        ::renameat(dir_fd_, temp_name_.c_str(), dir_fd_, name_.c_str()) != 0)
      error = errno;
    if (error != 0) {
      abandon();
      return error;
    }
    forget_hidden(dir_fd_, temp_name_);
    temp_name_.clear();
  } else {
    abandon();
    return error;
  }
  ::close(fd_);
  fd_ = -1;
  // The rename itself; a file system that cannot sync a directory still keeps it.
  const int dir = ::openat(dir_fd_, split(name_).first.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return 0;
}

void ReplacingFile::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_name_.empty()) {
    ::unlinkat(dir_fd_, temp_name_.c_str(), 0);
    forget_hidden(dir_fd_, temp_name_);
  }
  temp_name_.clear();
}

}  // namespace devices
