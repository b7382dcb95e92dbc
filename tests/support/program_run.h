// SPDX-License-Identifier: MIT
// Running a built program as a user would: with its own environment and standard streams (in a
// terminal: tmux_session.h).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace scratch {

// A program of the build (build/bin/<name>), or nothing when it has not been built. When
// LESOMATIK_TEST_PROGRAMS names a folder, the program is taken from there instead: the same
// program built for another machine, or run in an empty root, behind a script of that name.
std::optional<std::filesystem::path> built_program(const std::string& name);
// A runtime of the build (build/lib/lesomatik/<this machine>/<name>), or from
// LESOMATIK_TEST_RUNTIMES alike.
std::optional<std::filesystem::path> built_runtime(const std::string& name);

struct Finished {
  int exit_code;  // -1 when a signal ended it
  std::string out;
  std::string err;
};

// Runs argv with the current environment changed by env (a value of nullopt removes the
// variable), input as its standard input, standard output and error collected.
Finished run(const std::vector<std::string>& argv,
             const std::map<std::string, std::optional<std::string>>& env, const std::string& input,
             const std::string& stdout_path = {});

// The process has gone: there is none of that number, or it has ended and waits for its parent
// to take its status.
bool process_ended(pid_t pid);

// Waits up to timeout for ready(); true when it came.
bool wait_for(const std::function<bool()>& ready,
              std::chrono::milliseconds timeout = std::chrono::seconds(20));

}  // namespace scratch
