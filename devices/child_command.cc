// Spawning the printer command with a pipe on its standard input, and reaping it.
#include "devices/child_command.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "devices/write_fully.h"

extern char** environ;

namespace devices {

namespace {

// An unlinked temporary file: the command's output, readable afterwards.
int make_output_file() {
  const char* dir = std::getenv("TMPDIR");
  std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/lesomatik-printer-XXXXXX";
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd >= 0) unlink(pattern.c_str());
  return fd;
}

// SIGPIPE is blocked around a write and a SIGPIPE the write raised is taken back, so a reader
// that is gone shows as EPIPE and the program's own signal handling stays as it was.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~SigpipeHeld() {
    if (raised_ && !was_pending_) {
      // Pending, so sigwait takes it at once.
      sigset_t pending;
      sigpending(&pending);
      int taken;
      if (sigismember(&pending, SIGPIPE) == 1) sigwait(&pipe_, &taken);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  void raised() { raised_ = true; }

 private:
  sigset_t pipe_, previous_;
  bool was_pending_ = false;
  bool raised_ = false;
};

}  // namespace

std::optional<ChildCommand> ChildCommand::start(const std::vector<std::string>& argv, int& error) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    error = errno;
    return std::nullopt;
  }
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

  // The command starts with the signals a shell would give it, whatever the program set.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD})
    sigaddset(&defaults, signal);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(pipe_fds[0]);
  if (spawned != 0) {
    error = spawned;
    close(pipe_fds[1]);
    close(output);
    return std::nullopt;
  }
  return ChildCommand(pid, pipe_fds[1], output);
}

ChildCommand::ChildCommand(ChildCommand&& other) noexcept
    : pid_(other.pid_), input_(other.input_), output_(other.output_) {
  other.pid_ = -1;
  other.input_ = -1;
  other.output_ = -1;
}

ChildCommand::~ChildCommand() {
  if (pid_ > 0) finish();
  if (output_ >= 0) close(output_);
}

bool ChildCommand::write_all(const uint8_t* bytes, size_t count, int& error) {
  if (input_ < 0) {
    error = EPIPE;
    return false;
  }
  SigpipeHeld held;
  error = write_fully(input_, bytes, count);
  if (error == EPIPE) held.raised();
  return error == 0;
}

void ChildCommand::close_input() {
  if (input_ >= 0) close(input_);
  input_ = -1;
}

ChildCommand::Outcome ChildCommand::finish() {
  close_input();
  Outcome outcome{false, "was not started", ""};
  if (pid_ <= 0) return outcome;
  int status = 0;
  pid_t reaped;
  do {
    reaped = waitpid(pid_, &status, 0);
  } while (reaped < 0 && errno == EINTR);
  pid_ = -1;
  if (reaped < 0) {
    outcome.how = std::string("could not be waited for (") + std::strerror(errno) + ")";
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
