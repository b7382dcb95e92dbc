// SPDX-License-Identifier: MIT
// Spawning the printer command with a pipe on its standard input, and reaping or ending it.
#include "devices/child_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "devices/device_wait.h"
#include "devices/ending_signals.h"

extern char** environ;

namespace devices {

namespace {

// How long an ended command may take to go after SIGTERM before it is killed.
constexpr int TERM_GRACE_MS = 1000;
// Where the kernel gives no process descriptor, how often an exit is looked for.
constexpr int EXIT_POLL_MS = 20;

// An unlinked temporary file: the command's output, readable afterwards.
int make_output_file() {
  const char* dir = std::getenv("TMPDIR");
  std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/lesomatik-printer-XXXXXX";
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd >= 0) unlink(pattern.c_str());
  return fd;
}

int open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

}  // namespace

std::optional<ChildCommand> ChildCommand::start(const std::string& path,
                                                const std::vector<std::string>& argv, int& error) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    error = errno;
    return std::nullopt;
  }
  // One page, the least the kernel gives a pipe; the writer's end never blocks.
  fcntl(pipe_fds[1], F_SETPIPE_SZ, 1);
  fcntl(pipe_fds[1], F_SETFL, fcntl(pipe_fds[1], F_GETFL) | O_NONBLOCK);
  const int output = make_output_file();
  if (output < 0) {
    error = errno;
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    return std::nullopt;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);

  // The command starts with the signals a shell would give it, whatever the program set, in a
  // process group of its own, so that ending it ends what it started too.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int signal :
       {SIGPIPE, SIGXFSZ, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD})
    sigaddset(&defaults, signal);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(pipe_fds[0]);
  if (spawned != 0) {
    error = spawned;
    close(pipe_fds[1]);
    close(output);
    return std::nullopt;
  }
  note_running_command(pid);
  return ChildCommand(pid, open_pidfd(pid), pipe_fds[1], output);
}

ChildCommand::ChildCommand(ChildCommand&& other) noexcept
    : pid_(other.pid_), pidfd_(other.pidfd_), input_(other.input_), output_(other.output_) {
  other.pid_ = -1;
  other.pidfd_ = -1;
  other.input_ = -1;
  other.output_ = -1;
}

ChildCommand::~ChildCommand() {
  if (pid_ > 0) end_now();
  if (pidfd_ >= 0) close(pidfd_);
  if (output_ >= 0) close(output_);
}

bool ChildCommand::write_all(const uint8_t* bytes, size_t count, int& error) {
  if (input_ < 0) {
    error = EPIPE;
    return false;
  }
  error = write_waiting(input_, bytes, count);
  return error == 0;
}

void ChildCommand::close_input() {
  if (input_ >= 0) close(input_);
  input_ = -1;
}

bool ChildCommand::reaped(int& status) {
  pid_t got;
  do {
    got = waitpid(pid_, &status, WNOHANG);
  } while (got < 0 && errno == EINTR);
  if (got == 0) return false;
  if (got < 0) status = -1;  // not ours to wait for any more (SIGCHLD ignored): gone
  forget_running_command(pid_);
  pid_ = -1;
  return true;
}

void ChildCommand::end_now() {
  close_input();
  kill(-pid_, SIGTERM);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TERM_GRACE_MS);
  while (!reaped(status)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(-pid_, SIGKILL);
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      forget_running_command(pid_);
      pid_ = -1;
      return;
    }
    // No hook here: the program is on its way out, and nothing may end it twice.
    pollfd exited{pidfd_, POLLIN, 0};
    poll(&exited, 1, pidfd_ >= 0 ? TERM_GRACE_MS : EXIT_POLL_MS);
  }
}

ChildCommand::Outcome ChildCommand::finish() {
  close_input();
  Outcome outcome{false, "was not started", ""};
  if (pid_ <= 0) return outcome;
  int status = 0;
  while (!reaped(status)) wait_for_device(pidfd_, POLLIN, pidfd_ >= 0 ? -1 : EXIT_POLL_MS);
  if (status < 0) {
    outcome.how = "could not be waited for";
  } else if (WIFEXITED(status)) {
    outcome.succeeded = WEXITSTATUS(status) == 0;
    outcome.how = "exited with status " + std::to_string(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    outcome.how = "was killed by signal " + std::to_string(WTERMSIG(status));
  }
  if (!outcome.succeeded) outcome.said = last_output_line();
  return outcome;
}

std::string ChildCommand::last_output_line() const {
  if (output_ < 0) return {};
  // The tail is enough for the last line; a command may write a lot before it fails.
  constexpr off_t TAIL = 1024;
  const off_t size = lseek(output_, 0, SEEK_END);
  if (size <= 0) return {};
  const off_t from = size > TAIL ? size - TAIL : 0;
  std::string text(static_cast<size_t>(size - from), '\0');
  const ssize_t got = pread(output_, text.data(), text.size(), from);
  if (got <= 0) return {};
  text.resize(static_cast<size_t>(got));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  const size_t start = text.find_last_of('\n');
  if (start != std::string::npos) text.erase(0, start + 1);
  return text;
}

}  // namespace devices
