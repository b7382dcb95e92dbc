// SPDX-License-Identifier: MIT
// docbuild: compiles a text document into a Lesomatik program.
#include <signal.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/docbuild/docbuild.h"

namespace {

// The directory docbuild was started from, for the runtimes installed beside it.
std::string executable_dir(const char* argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0, ec);
  return self.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit and a reader that went away are ordinary write errors (EFBIG, EPIPE) with a
  // message, not a silent end.
  ::signal(SIGXFSZ, SIG_IGN);
  ::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int status =
      docbuild::run(args, std::cout, std::cerr, executable_dir(argc > 0 ? argv[0] : "docbuild"));
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "docbuild: cannot write to standard output\n";
    return 1;
  }
  return status;
}
