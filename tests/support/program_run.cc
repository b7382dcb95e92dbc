// SPDX-License-Identifier: MIT
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "tests/support/scratch_dir.h"

// Finds built programs, runs them as child processes and waits for conditions. run() gives the
// child files as its standard streams, starts it with posix_spawn, waits for it to end and only
// then reads the collected output. The child's environment starts from environ, with the caller's
// changes applied. process_ended() answers at once, while wait_for() repeats a question until it
// is true or time is up.
extern char** environ;

namespace scratch {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> found_in(const char* variable, const fs::path& built,
                                 const std::string& name) {
  const char* other = std::getenv(variable);
  // A variable that is set but empty counts as unset, so the build's own folder is used.
  const fs::path path = (other != nullptr && *other != '\0' ? fs::path(other) : built) / name;
  if (!fs::exists(path)) return std::nullopt;
  return path;
}

}  // namespace

std::optional<fs::path> built_program(const std::string& name) {
  return found_in("LESOMATIK_TEST_PROGRAMS", fs::path(LESOMATIK_BUILD_DIR) / "bin", name);
}

std::optional<fs::path> built_runtime(const std::string& name) {
  return found_in("LESOMATIK_TEST_RUNTIMES", LESOMATIK_RUNTIME_DIR, name);
}

namespace {

std::vector<std::string> environment_with(
    const std::map<std::string, std::optional<std::string>>& env) {
  std::vector<std::string> out;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    // A variable named in env is left out here and added below only if it has a value, so an
    // override does not stand beside the old entry.
    if (!env.count(name)) out.push_back(text);
  }
  for (const auto& [name, value] : env)
    if (value) out.push_back(name + "=" + *value);
  return out;
}

// The pointers refer to the strings' own buffers, so strings must outlive the result and stay
// unchanged. The closing null marks the end of the list for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// A file in the temporary directory, removed when done.
struct TempFile {
  std::string path;
  TempFile() {
    path = (fs::temp_directory_path() / "lesomatik-run-XXXXXX").string();
    // mkstemp replaces the X's inside path itself and creates the file, which stays there after
    // the descriptor is closed.
    const int fd = mkstemp(path.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    close(fd);
  }
  ~TempFile() { unlink(path.c_str()); }
};

}  // namespace

Finished run(const std::vector<std::string>& argv,
             const std::map<std::string, std::optional<std::string>>& env, const std::string& input,
             const std::string& stdout_path) {
  TempFile in, out, err;
  // The whole input lies in a file before the child starts, so neither side can block on a full
  // pipe, whatever order the child reads and writes in.
  write_file(in.path, input);
  const std::string& out_path = stdout_path.empty() ? out.path : stdout_path;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.path.c_str(), O_RDONLY, 0);
  // There is no O_CREAT, so a stdout_path given by the caller must already exist.
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.path.c_str(), O_WRONLY | O_TRUNC, 0);
  std::vector<std::string> args = argv;
  std::vector<std::string> envs = environment_with(env);
  pid_t pid;
  // posix_spawn takes args[0] as a path and does not search PATH for it.
  const int spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, pointers(args).data(),
                                  pointers(envs).data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + args[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
          stdout_path.empty() ? read_file(out.path) : std::string(), read_file(err.path)};
}

bool process_ended(pid_t pid) {
  // Signal 0 delivers nothing and just tests for the process. A failure other than ESRCH, such as
  // EPERM, means that it exists.
  if (::kill(pid, 0) != 0) return errno == ESRCH;
  const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  // The command name stands in parentheses and may hold ')' itself, so the last one is sought: in
  // "7 (a) b) Z 1" the state Z is two characters after it.
  const size_t paren = stat.rfind(')');
  return paren != std::string::npos && stat.compare(paren + 2, 1, "Z") == 0;
}

bool wait_for(const std::function<bool()>& ready, std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  // ready() is asked before the clock is read, so it runs at least once even with a timeout of 0.
  while (!ready()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace scratch
