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
// How often a wait for the command looks at its output and whether it has exited.
constexpr int WAIT_STEP_MS = 250;
// The command's output: a pipe this large, emptied at every wait, of which the tail is kept,
// enough for the last line.
constexpr size_t OUTPUT_PIPE_SIZE = 1 << 20;
constexpr size_t OUTPUT_TAIL = 1024;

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
                                                const std::vector<std::string>& argv,
                                                std::string& failure) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    failure = std::string("no pipe: ") + std::strerror(errno);
    return std::nullopt;
  }
  // One page, the least the kernel gives a pipe; the writer's end never blocks.
  fcntl(pipe_fds[1], F_SETPIPE_SZ, 1);
  fcntl(pipe_fds[1], F_SETFL, fcntl(pipe_fds[1], F_GETFL) | O_NONBLOCK);
  // The command's output comes back through a pipe of its own, which the waits empty: no file
  // to make (nor a TMPDIR to need), and no limit to what a command may write.
  int output_fds[2];
  if (pipe2(output_fds, O_CLOEXEC) != 0) {
    failure = std::string("no pipe: ") + std::strerror(errno);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    return std::nullopt;
  }
  fcntl(output_fds[0], F_SETPIPE_SZ, static_cast<int>(OUTPUT_PIPE_SIZE));
  fcntl(output_fds[0], F_SETFL, fcntl(output_fds[0], F_GETFL) | O_NONBLOCK);
  const int output = output_fds[0];

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output_fds[1], STDERR_FILENO);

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
  close(output_fds[1]);
  if (spawned != 0) {
    failure = std::string("cannot start: ") + std::strerror(spawned);
    close(pipe_fds[1]);
    close(output);
    return std::nullopt;
  }
  note_running_command(pid);
  return ChildCommand(pid, open_pidfd(pid), pipe_fds[1], output);
}

ChildCommand::ChildCommand(ChildCommand&& other) noexcept
    : pid_(other.pid_),
      group_(other.group_),
      pidfd_(other.pidfd_),
      input_(other.input_),
      output_(other.output_),
      status_(other.status_),
      held_(other.held_),
      said_(std::move(other.said_)) {
  other.pid_ = -1;
  other.group_ = -1;
  other.pidfd_ = -1;
  other.input_ = -1;
  other.output_ = -1;
}

ChildCommand::~ChildCommand() {
  if (pid_ > 0) end_now();
  // What the command left holding its input (it has exited itself) goes with the job.
  if (held_ && group_ > 0) kill(-group_, SIGTERM);
  if (pidfd_ >= 0) close(pidfd_);
  if (output_ >= 0) close(output_);
}

bool ChildCommand::write_all(const uint8_t* bytes, size_t count, int& error) {
  if (input_ < 0) {
    error = EPIPE;
    return false;
  }
  // The time the pipe last took a byte once the command had exited: what holds it then is
  // not the command, and nothing may hold the program for ever.
  std::optional<std::chrono::steady_clock::time_point> exited_at;
  while (count > 0) {
    size_t written = 0;
    error = write_waiting(input_, bytes, count, WAIT_STEP_MS, &written);
    bytes += written;
    count -= written;
    if (written > 0) exited_at.reset();
    take_output();
    if (error == 0) break;
    if (error != EAGAIN) return false;
    if (status_ || reaped()) {
      const auto now = std::chrono::steady_clock::now();
      if (!exited_at) exited_at = now;
      if (now - *exited_at >= std::chrono::seconds(HELD_INPUT_SECONDS)) {
        held_ = true;
        error = ETIMEDOUT;
        return false;
      }
    }
  }
  error = 0;
  return true;
}

void ChildCommand::take_output() {
  if (output_ < 0) return;
  char bytes[4096];
  for (;;) {
    const ssize_t got = read(output_, bytes, sizeof bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) {  // the end: the command and all it started have closed it
      close(output_);
      output_ = -1;
    }
    if (got <= 0) return;  // all there is for now
    said_.append(bytes, static_cast<size_t>(got));
    if (said_.size() > 2 * OUTPUT_TAIL) said_.erase(0, said_.size() - OUTPUT_TAIL);
  }
}

void ChildCommand::close_input() {
  if (input_ >= 0) close(input_);
  input_ = -1;
}

bool ChildCommand::reaped() {
  if (pid_ <= 0) return status_.has_value();
  int status = 0;
  pid_t got;
  do {
    got = waitpid(pid_, &status, WNOHANG);
  } while (got < 0 && errno == EINTR);
  if (got == 0) return false;
  if (got < 0) status = -1;  // not ours to wait for any more (SIGCHLD ignored): gone
  status_ = status;
  forget_running_command(pid_);
  pid_ = -1;
  return true;
}

void ChildCommand::end_now() {
  close_input();
  kill(-pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TERM_GRACE_MS);
  while (!reaped()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(-pid_, SIGKILL);
      int status = 0;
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
  if (pid_ <= 0 && !status_) return outcome;
  while (!reaped()) {
    // Woken by its output as much as by its exit, so that a command that writes a lot is not
    // held up; once the output has ended, by its exit alone.
    if (output_ >= 0) {
      wait_for_device(output_, POLLIN, WAIT_STEP_MS);
    } else {
      wait_for_device(pidfd_, POLLIN, pidfd_ >= 0 ? WAIT_STEP_MS : EXIT_POLL_MS);
    }
    take_output();
  }
  take_output();
  const int status = *status_;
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
  // The tail is enough for the last line; a command may write a lot before it fails.
  std::string text = said_.size() > OUTPUT_TAIL ? said_.substr(said_.size() - OUTPUT_TAIL) : said_;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  const size_t start = text.find_last_of('\n');
  if (start != std::string::npos) text.erase(0, start + 1);
  return text;
}

}  // namespace devices
