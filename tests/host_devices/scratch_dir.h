// A fresh directory per test, made the current directory while the test runs.
#pragma once

#include <filesystem>
#include <string>

namespace scratch {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();  // back to the previous directory; the scratch directory is removed
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& bytes);
// The names in a directory, sorted, hidden ones included.
std::string listing(const std::filesystem::path& dir);

// Mounts a tmpfs of size bytes at dir; false (with why set) when the sandbox does not allow it.
bool mount_small_tmpfs(const std::filesystem::path& dir, long size, std::string& why);
void unmount(const std::filesystem::path& dir);

}  // namespace scratch
