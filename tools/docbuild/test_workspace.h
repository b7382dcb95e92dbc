// A scratch directory for one docbuild test, removed afterwards, and a call of docbuild::run
// that keeps what it printed.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/docbuild/docbuild.h"

namespace docbuild::testing {

class Workspace {
 public:
  Workspace() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "docbuild-test-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
  }
  ~Workspace() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::string write(const std::string& name, const std::string& content) const {
    std::filesystem::create_directories((dir_ / name).parent_path());
    std::ofstream(path(name), std::ios::binary) << content;
    return path(name);
  }
  std::vector<uint8_t> read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
  // Every file in the directory, hidden ones included: a failed build must add none.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
      if (!entry.is_directory())
        names.push_back(std::filesystem::relative(entry.path(), dir_).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path dir_;
};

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
