/*
 * Gives a test its own temporary working directory, plus helpers for reading, writing and listing
 * files and for a small mount. The constructor notes the current directory before it enters the
 * new one; the destructor goes back first, then restores owner access throughout the tree so that
 * removal can succeed. A refused mount comes back as false with the reason in why.
 */
#include "tests/host_devices/scratch_dir.h"

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace scratch {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() : previous_(fs::current_path()) {
  std::string pattern = (fs::temp_directory_path() / "lesomatik-host-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  fs::current_path(path_);
}

ScratchDir::~ScratchDir() {
  fs::current_path(previous_);
  std::error_code ignored;
  // Tests make directories read-only; give them back before removal.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // is_directory() follows links, so links are left out, or a directory outside the tree could
    // get a new mode. The bits are added before increment(), which has to open the directory to
    // descend into it.
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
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
  for (const auto& name : names) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

bool mount_small_tmpfs(const fs::path& dir, long size, std::string& why) {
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
