// SPDX-License-Identifier: MIT
// A fresh directory per test, removed with all it holds when the test is over.
//
//   scratch::ScratchDir ws;                              // the process stays where it is
//   const std::string doc = ws.write("doc.txt", "Zeile\n");
//   ... ws.path("out.img") ... ws.read("out.img") ... ws.files() ...
//
//   scratch::ScratchDir dir_{scratch::Cwd::enter};       // a test that works in relative names
//   scratch::write_file("out.prn", "earlier");
//
// Entering is a choice at the call: a program run by the test writes into the current directory,
// an in-process call given full paths does not need it.
#pragma once

#include <stdint.h>

#include <filesystem>
#include <string>
#include <vector>

namespace scratch {

enum class Cwd {
  unchanged,  // the directory is only made (and removed)
  enter,      // it is also the current directory until the object goes
};

class ScratchDir {
 public:
  explicit ScratchDir(Cwd cwd = Cwd::unchanged);
  // Back to the previous directory when entered; the scratch directory is removed, also where a
  // test made parts of it read-only.
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The full path of name inside the directory.
  std::string path(const std::string& name) const;
  // Writes content to name (its folders made as needed) and returns the full path.
  std::string write(const std::string& name, const std::string& content) const;
  // The bytes of name; empty when it cannot be read.
  std::vector<uint8_t> read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // Every file below the directory (not the folders), relative and sorted, hidden ones included.
  std::vector<std::string> files() const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;  // empty when not entered
};

// The bytes of a file; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& bytes);
// The names in a directory (files and folders, not below), sorted, hidden ones included, joined
// by blanks.
std::string listing(const std::filesystem::path& dir);

// Mounts a tmpfs of size bytes at dir; false (with why set) when the sandbox does not allow it.
bool mount_small_tmpfs(const std::filesystem::path& dir, long size, std::string& why);
void unmount(const std::filesystem::path& dir);

}  // namespace scratch
