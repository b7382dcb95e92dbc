// SPDX-License-Identifier: MIT
// Created files: refused unless plain names, never through a symbolic link, and in place only
// once fully written, so a failure never leaves a partial file or spoils an earlier one.
#include "devices/export_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "devices/dos_error.h"
#include "platform/emu/machine.h"

namespace devices {

namespace {

std::string reason(const std::string& name, int error) {
  return name + ": " + std::strerror(error);
}

// A directory that has been removed (the user's shell may still stand in it) takes no file:
// the kernel's answer (EPERM, ENOENT) would not say why.
const std::string REMOVED_DIRECTORY = "the current directory has been removed";

bool directory_removed(int dir_fd) {
  struct stat info;
  return fstat(dir_fd, &info) == 0 && info.st_nlink == 0;
}

}  // namespace

// The ".." test matches anywhere in the name, so "A..B" is refused as well as "..", while "A.B"
// passes.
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

  if (directory_removed(dir_fd))
    return refuse(REMOVED_DIRECTORY + "; nothing created", dos_create_error(ENOENT));

  bool replacing = false;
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
    replacing = true;
    mode = existing.st_mode & 07777;
  } else if (errno != ENOENT) {
    const int error = errno;
    return refuse(std::strerror(error), dos_create_error(error));
  }

  ReplacingFile file;
  if (const int error = file.open(dir_fd, name, mode))
    return refuse(std::strerror(error), dos_create_error(error));
  if (replacing) fchmod(file.fd(), mode);  // a replaced file keeps its permissions

  const uint16_t handle = next_handle_++;
  open_.emplace(handle, OpenFile{name, dir_fd, std::move(file),
                                 TextEncoder(text_ == TextMode::dos ? TextForm::dos_bytes
                                                                    : TextForm::unix_text),
                                 false});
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
  // The text's length can differ from count: "A\r\n" becomes two bytes as Unix text, and a CR at
  // the end is held back. The program is therefore told count, not the encoded size.
  const std::string text =
      file.encoder.encode(std::string_view(reinterpret_cast<const char*>(bytes), count));
  // A short write is a failure: the file would lack the rest.
  if (const int error = file.file.write(text.data(), text.size())) {
    file.failed = true;
    failure = reason(file.name, error);
    return {true, dos_write_error(error)};
  }
  return {false, count};
}

DosResult ExportFiles::close(uint16_t handle, std::string& failure) {
  const auto found = open_.find(handle);
  if (found == open_.end()) return {true, emu::DOS_ERROR_INVALID_HANDLE};
  OpenFile file = std::move(found->second);
  open_.erase(found);
  if (file.failed) {
    failure = file.name + ": not written, an earlier write failed";
    discard(file);
    return {true, emu::DOS_ERROR_WRITE_FAULT};
  }
  const std::string rest = file.encoder.finish();
  int error = file.file.write(rest.data(), rest.size());
  if (error == 0) error = file.file.commit();
  const bool removed = error != 0 && directory_removed(file.dir_fd);
  discard(file);
  if (error != 0) {
    failure =
        removed ? file.name + ": " + REMOVED_DIRECTORY + "; not written" : reason(file.name, error);
    return {true, dos_write_error(error)};
  }
  return {false, 0};
}

// Ends both the unfinished content and the directory descriptor; the -1 keeps a second call from
// closing a descriptor number that has since been reused.
void ExportFiles::discard(OpenFile& file) {
  file.file.abandon();  // nothing once committed
  if (file.dir_fd >= 0) ::close(file.dir_fd);
  file.dir_fd = -1;
}

// The lines come in handle order. The map is left empty, so the destructor's call after an
// explicit one finds nothing to do.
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
