// SPDX-License-Identifier: MIT
// The docbuild executable run as a separate process, with what a user's shell can give it: its
// own standard streams, a file-size limit, signals at chosen moments, and a kernel that refuses
// files without a name (as a file system without O_TMPFILE does).
#pragma once

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <stddef.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace docbuild::testing {

struct ChildSetup {
  int stdin_fd = -1;                      // -1: /dev/null
  int stdout_fd = -1;                     // -1: the file stdout_path
  std::string stdout_path = "/dev/null";  // used when stdout_fd is -1
  std::string stderr_path = "/dev/null";
  std::optional<rlim_t> file_size_limit;  // ulimit -f, in bytes
  bool no_unnamed_files = false;          // open(O_TMPFILE) fails with EOPNOTSUPP
};

struct Ended {
  bool exited = false;
  int code = -1;   // the exit status when exited
  int signal = 0;  // the signal that ended it otherwise
};

// Makes every later open with O_TMPFILE in this process (and what it executes) fail with
// EOPNOTSUPP, the answer of a file system that has no unnamed files. False when it cannot.
inline bool refuse_unnamed_files() {
#if defined(__x86_64__)
  constexpr unsigned arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
  constexpr unsigned arch = AUDIT_ARCH_AARCH64;
#else
  return false;
#endif
  constexpr unsigned tmpfile_bit = O_TMPFILE & ~O_DIRECTORY;
  // The low 32 bits of the flags argument of openat (little-endian machines).
  constexpr unsigned flags_offset = offsetof(seccomp_data, args) + 2 * sizeof(uint64_t);
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, flags_offset),
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, tmpfile_bit, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  if (::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) return false;
  // The filter must really answer so: a test that believes it runs without unnamed files must.
  const int probe = ::open("/tmp", O_TMPFILE | O_WRONLY, 0600);
  if (probe >= 0) ::close(probe);
  return probe < 0 && errno == EOPNOTSUPP;
}

// Starts the docbuild executable with args. The child exits with 120 + n when its set-up step n
// fails, before docbuild runs.
inline pid_t start_docbuild(const std::vector<std::string>& args, const ChildSetup& setup) {
  // Everything the child needs is made before the fork: between fork and exec it only makes
  // system calls (another thread of the test may hold the allocator's lock).
  std::vector<std::string> strings = {DOCBUILD_EXECUTABLE};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : strings) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int in = setup.stdin_fd >= 0 ? setup.stdin_fd : ::open("/dev/null", O_RDONLY);
  const int out = setup.stdout_fd >= 0
                      ? setup.stdout_fd
                      : ::open(setup.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = ::open(setup.stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || err < 0) ::_exit(121);
  if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(121);
  if (setup.file_size_limit) {
    const rlimit limit{*setup.file_size_limit, *setup.file_size_limit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(122);
  }
  if (setup.no_unnamed_files && !refuse_unnamed_files()) ::_exit(123);
  ::execv(argv[0], argv.data());
  ::_exit(124);
}

inline Ended wait_for_end(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  Ended e;
  e.exited = WIFEXITED(status);
  if (e.exited) e.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) e.signal = WTERMSIG(status);
  return e;
}

inline Ended run_docbuild_process(const std::vector<std::string>& args,
                                  const ChildSetup& setup = {}) {
  return wait_for_end(start_docbuild(args, setup));
}

}  // namespace docbuild::testing
