// SPDX-License-Identifier: MIT
#include "tests/support/scratch_dir.h"

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace scratch {

namespace fs = std::filesystem;

// Makes a uniquely named temporary directory that lives as long as its ScratchDir, and adds small
// file helpers for tests. The constructor can also enter the directory; the destructor goes back
// first, restores access rights and then deletes the tree. The members resolve names against
// path_, and write() passes the bytes on to the free write_file(). files() and listing() sort
// their names because directory iteration has no fixed order.
ScratchDir::ScratchDir(Cwd cwd) {
  std::string pattern = (fs::temp_directory_path() / "lesomatik-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  if (cwd == Cwd::enter) {
    // Saved before the change of directory; a non-empty previous_ is what tells the destructor to
    // go back.
    previous_ = fs::current_path();
    fs::current_path(path_);
  }
}

ScratchDir::~ScratchDir() {
  // The error_code overloads keep file system errors from being thrown out of the destructor,
  // which would end the whole test program.
  std::error_code ignored;
  if (!previous_.empty()) fs::current_path(previous_, ignored);
  // Tests make directories read-only; give them back before removal.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // is_directory follows links, so links are ruled out; otherwise the rights of a directory
    // outside the tree could change. The iterator yields a directory before it descends, so the
    // rights are added in time for the next increment.
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::string ScratchDir::path(const std::string& name) const { return (path_ / name).string(); }

std::string ScratchDir::write(const std::string& name, const std::string& content) const {
  // A name such as "a/b.txt" needs the folder a first; folders that are already there are no
  // error.
  fs::create_directories((path_ / name).parent_path());
  write_file(path_ / name, content);
  return path(name);
}

std::vector<uint8_t> ScratchDir::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool ScratchDir::exists(const std::string& name) const { return fs::exists(path_ / name); }

std::vector<std::string> ScratchDir::files() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(path_)) {
    if (!entry.is_directory()) names.push_back(fs::relative(entry.path(), path_).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  std::string joined;
  // The blank goes in front of each name except the first: "a", then "a b".
  for (const auto& name : names) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

bool mount_small_tmpfs(const fs::path& dir, long size, std::string& why) {
  // Being root may still not be enough, since a container can refuse the mount; that case is
  // reported below with the system's own reason.
  if (geteuid() != 0) {
    why = "needs root to mount a small tmpfs";
    return false;
  }
  const std::string options = "size=" + std::to_string(size);
  if (mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    why = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    return false;
  }
  return true;
}

// MNT_DETACH takes the mount out of the tree at once, even while files on it are still open.
void unmount(const fs::path& dir) { umount2(dir.c_str(), MNT_DETACH); }

}  // namespace scratch
