// Created files: refused unless plain names, never through a symbolic link, and in place only
// once fully written, so a failure never leaves a partial file or spoils an earlier one.
#include "devices/export_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "devices/dos_error.h"
#include "devices/write_fully.h"
#include "platform/emu/machine.h"

namespace devices {

namespace {

std::string reason(const std::string& name, int error) {
  return name + ": " + std::strerror(error);
}

std::string temp_name_for(const std::string& name) {
  static std::minstd_rand random(std::random_device{}());
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string temp = "." + name + ".";
  for (int i = 0; i < 8; ++i) temp += digits[random() % 36];
  return temp;
}

}  // namespace

bool plain_file_name(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\:") == std::string::npos &&
         name.find("..") == std::string::npos && name != ".";
}

DosResult ExportFiles::create(const char* raw_name, std::string& failure) {
  const std::string name = raw_name;
  if (!plain_file_name(name)) {
    failure = "\"" + name + "\": not a plain file name; nothing created";
    return {true, emu::DOS_ERROR_ACCESS_DENIED};
  }
  const int dir_fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) {
    failure = reason(name, errno);
    return {true, dos_create_error(errno)};
  }
  auto refuse = [&](const std::string& why, uint16_t code) -> DosResult {
    failure = name + ": " + why;
    ::close(dir_fd);
    return {true, code};
  };

  mode_t mode = 0666;
  struct stat existing;
  if (fstatat(dir_fd, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(existing.st_mode))
      return refuse("is a symbolic link; not replaced", emu::DOS_ERROR_ACCESS_DENIED);
    if (S_ISDIR(existing.st_mode))
      return refuse(std::strerror(EISDIR), emu::DOS_ERROR_ACCESS_DENIED);
    // A file the user may not write stays, as a read-only file does under DOS.
    if (faccessat(dir_fd, name.c_str(), W_OK, AT_EACCESS) != 0) {
      const int error = errno;
      return refuse(std::strerror(error), dos_create_error(error));
    }
    mode = existing.st_mode & 07777;
  } else if (errno != ENOENT) {
    const int error = errno;
    return refuse(std::strerror(error), dos_create_error(error));
  }

  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = temp_name_for(name);
    fd = openat(dir_fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int error = errno;
    return refuse(std::strerror(error), dos_create_error(error));
  }
  if (mode != 0666) fchmod(fd, mode);  // a replaced file keeps its permissions

  const uint16_t handle = next_handle_++;
  open_[handle] = OpenFile{name, temp, dir_fd, fd, false};
  return {false, handle};
}

DosResult ExportFiles::write(uint16_t handle, const uint8_t* bytes, uint16_t count,
                             std::string& failure) {
  const auto found = open_.find(handle);
  if (found == open_.end()) return {true, emu::DOS_ERROR_INVALID_HANDLE};
  OpenFile& file = found->second;
  if (file.failed) {
    failure = file.name + ": an earlier write failed";
    return {true, emu::DOS_ERROR_WRITE_FAULT};
  }
  // A short write is a failure: the file would lack the rest.
  if (const int error = write_fully(file.fd, bytes, count)) {
    file.failed = true;
    failure = reason(file.name, error);
    return {true, dos_write_error(error)};
  }
  return {false, count};
}

DosResult ExportFiles::close(uint16_t handle, std::string& failure) {
  const auto found = open_.find(handle);
  if (found == open_.end()) return {true, emu::DOS_ERROR_INVALID_HANDLE};
  OpenFile file = found->second;
  open_.erase(found);
  if (file.failed) {
    failure = file.name + ": not written, an earlier write failed";
    discard(file);
    return {true, emu::DOS_ERROR_WRITE_FAULT};
  }
  int error = 0;
  if (fsync(file.fd) != 0) error = errno;
  if (::close(file.fd) != 0 && error == 0 && errno != EINTR) error = errno;
  file.fd = -1;
  if (error == 0 &&
      renameat(file.dir_fd, file.temp_name.c_str(), file.dir_fd, file.name.c_str()) != 0)
    error = errno;
  if (error != 0) {
    failure = reason(file.name, error);
    discard(file);
    return {true, dos_write_error(error)};
  }
  fsync(file.dir_fd);  // the rename itself; filesystems that cannot sync a directory still hold it
  ::close(file.dir_fd);
  return {false, 0};
}

void ExportFiles::discard(OpenFile& file) {
  if (file.fd >= 0) ::close(file.fd);
  unlinkat(file.dir_fd, file.temp_name.c_str(), 0);
  ::close(file.dir_fd);
  file.fd = -1;
  file.dir_fd = -1;
}

std::vector<std::string> ExportFiles::discard_open() {
  std::vector<std::string> lines;
  for (auto& [handle, file] : open_) {
    if (!file.failed)
      lines.push_back(file.name + ": not written, the program ended before closing it");
    discard(file);
  }
  open_.clear();
  return lines;
}

}  // namespace devices
