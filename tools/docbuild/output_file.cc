// SPDX-License-Identifier: MIT
#include "tools/docbuild/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "devices/fatal_signals.h"
#include "devices/replacing_file.h"
#include "devices/write_fully.h"
#include "tools/docbuild/diagnostic.h"

namespace docbuild {
namespace {

// The error number is a parameter because the devices helpers return theirs, while direct system
// calls leave it in errno.
[[noreturn]] void fail(const std::string& path, int error) {
  throw BuildError(path, std::string("cannot write: ") + std::strerror(error));
}

// As with fail, [[noreturn]] lets plan_for end in a refusal without a return value.
[[noreturn]] void refuse(const std::string& path, const std::string& why) {
  throw BuildError(path, "cannot write: " + why);
}

void replace_file(const std::string& path, std::span<const uint8_t> bytes, mode_t mode) {
  const devices::FatalSignalsHeld
      held;  // destroyed last: the file is dropped before a signal is delivered
  devices::ReplacingFile file;
  if (const int error = file.open(AT_FDCWD, path, mode)) fail(path, error);
  if (const int error = file.write(bytes.data(), bytes.size())) fail(path, error);
  // Last look before the commit: a signal held back during the write is still waiting here, and
  // giving up now keeps the old file.
  if (held.ending_signal_waits()) {
    file.abandon();
    // Reached only where the signal does not end the process after all.
    throw BuildError(path, "interrupted; nothing written");
  }
  if (const int error = file.commit()) fail(path, error);
}

// Bytes go straight to the device or FIFO, so after a failure those already written cannot be
// taken back.
void write_directly(const std::string& path, std::span<const uint8_t> bytes) {
  // No O_CREAT and no O_TRUNC: the device or FIFO is used as it is, never made anew.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) fail(path, errno);
  struct stat info {};
  // Checks the open descriptor, not the path, which may name something else since plan_output
  // looked at it. A regular file found here would otherwise be overwritten in place.
  if (::fstat(fd, &info) != 0 || !(S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
    ::close(fd);
    refuse(path, "it changed into another kind of file while docbuild ran");
  }
  const int error = devices::write_fully(fd, bytes.data(), bytes.size());
  // A write error takes precedence over one from close and is thrown below, once the descriptor is
  // closed.
  if (::close(fd) != 0 && error == 0 && errno != EINTR) fail(path, errno);
  if (error != 0) fail(path, error);
}

// The kind of file that path leads to, following links: a plan, or a refusal.
OutputPlan plan_for(const std::string& path, const struct stat& info) {
  if (S_ISREG(info.st_mode)) return {OutputPlan::Kind::replace, path, std::nullopt};
  if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))
    return {OutputPlan::Kind::direct, path, std::nullopt};
  if (S_ISDIR(info.st_mode)) fail(path, EISDIR);
  if (S_ISBLK(info.st_mode))
    refuse(path, "it is a block device; docbuild writes no program onto a disk");
  if (S_ISSOCK(info.st_mode)) refuse(path, "it is a socket");
  refuse(path, "it is neither a file nor a device");
}

}  // namespace

OutputPlan plan_output(const std::string& path) {
  if (path == "-") {
    if (::isatty(STDOUT_FILENO)) {
      refuse(path,
             "standard output is a terminal; docbuild writes no program there "
             "(redirect it, or give -o FILE)");
    }
    return {OutputPlan::Kind::standard_output, path, std::nullopt};
  }
  struct stat link {};
  // lstat sees a link itself, so a dangling one is not mistaken for a free path.
  if (::lstat(path.c_str(), &link) != 0) {
    if (errno == ENOENT) return {OutputPlan::Kind::replace, path, std::nullopt};
    fail(path, errno);
  }
  if (!S_ISLNK(link.st_mode)) return plan_for(path, link);

  std::string target(4096, '\0');
  const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
  // readlink returns a length and adds no terminator: for a link to "real.img" it returns 8, and
  // the 4096 bytes shrink to those 8. On failure the target is empty.
  target.resize(n > 0 ? static_cast<size_t>(n) : 0);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return {OutputPlan::Kind::replace, path, target};  // a dangling link
    fail(path, errno);
  }
  OutputPlan plan = plan_for(path, info);
  // A link to a device or FIFO stays in place, so its plan carries no link_target.
  if (plan.kind == OutputPlan::Kind::replace) plan.link_target = target;
  return plan;
}

// mode matters only for a replaced file; the other kinds create none.
void write_output(const OutputPlan& plan, std::span<const uint8_t> bytes, mode_t mode) {
  switch (plan.kind) {
    case OutputPlan::Kind::replace: replace_file(plan.path, bytes, mode); return;
    case OutputPlan::Kind::direct: write_directly(plan.path, bytes); return;
    case OutputPlan::Kind::standard_output:
      if (const int error = devices::write_fully(STDOUT_FILENO, bytes.data(), bytes.size()))
        fail("-", error);
      return;
  }
}

// Device and inode numbers are compared, so "doc.txt" matches "./doc.txt" or a hard link to it. An
// output that is a symbolic link to doc.txt does not match, as lstat gives the link's own inode.
// If either path cannot be examined, the answer is false.
bool output_replaces(const OutputPlan& plan, const std::string& other) {
  if (plan.kind != OutputPlan::Kind::replace || other.empty() || other == "-") return false;
  struct stat out {
  }, file{};
  return ::lstat(plan.path.c_str(), &out) == 0 && ::stat(other.c_str(), &file) == 0 &&
         out.st_dev == file.st_dev && out.st_ino == file.st_ino;
}

}  // namespace docbuild
