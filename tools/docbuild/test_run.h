// SPDX-License-Identifier: MIT
// A call of docbuild::run that keeps what it printed, for the tests of docbuild (their files go in
// a scratch::ScratchDir, tests/support/scratch_dir.h).
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/docbuild/docbuild.h"

namespace docbuild::testing {

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// text with each placeholder (DOC, RT) replaced by path. The search goes on behind the path put
// in: a scratch directory's random name may hold the placeholder itself.
inline std::string with_path(std::string text, std::string_view placeholder,
                             const std::string& path) {
  for (size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + path.size()))
    text.replace(at, placeholder.size(), path);
  return text;
}

inline RunResult run_docbuild(const std::vector<std::string>& args,
                              const std::string& executable_dir = "/nonexistent/bin") {
  std::ostringstream out, err;
  const int status = docbuild::run(args, out, err, executable_dir);
  return {status, out.str(), err.str()};
}

}  // namespace docbuild::testing
