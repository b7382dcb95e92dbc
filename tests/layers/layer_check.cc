// SPDX-License-Identifier: MIT
#include "tests/layers/layer_check.h"

#include <fstream>
#include <optional>
#include <regex>

namespace layers {
namespace {

constexpr Layer TREE[] = {
    // The seam, then the machines behind it; the page runner runs the emulated PC.
    {"platform/platform.h", 0},
    {"platform/emu", 1},
    {"platform/dos", 1},
    {"platform/web", 2},
    // The core. listview is built on pageview's paging state (viewer/viewer_state.h).
    {"docimage", 10},
    {"input", 10},
    {"screen", 11},
    {"viewer", 12},
    {"listview", 13},
    {"listprint", 13},
    // The host's tables and devices.
    {"cp437", 20},
    {"image_check", 20},
    {"devices", 21},
    // The front ends: their shared parts, the runtime shell, the front ends, and the Windows
    // console, which reuses the terminal's and the console's.
    {"frontends/keys", 30},
    {"frontends/looks", 30},
    {"frontends/runtime", 31},
    {"frontends/console", 32},
    {"frontends/terminal", 32},
    {"frontends/web", 32},
    {"frontends/windows_console", 33},
    {"tools", 40},
    // The tests: their helpers, the PC that runs the .EXE files, the scenarios it plays, the rest.
    {"tests/support", 50},
    {"tests/delivered.h", 50},  // made in the build tree from documents/CMakeLists.txt
    {"tests/dos", 51},
    {"tests/scenarios", 52},
    {"tests", 53},
    {"bench/pty", 60},
    {"bench", 61},
};

// The table entry a path lies in: the longest folder (or file) that holds it.
const Layer* layer_of(std::string_view path, std::span<const Layer> table) {
  const Layer* best = nullptr;
  for (const Layer& layer : table) {
    const std::string_view f = layer.folder;
    const bool holds = path == f || (path.size() > f.size() && path.substr(0, f.size()) == f &&
                                     path[f.size()] == '/');
    if (holds && (best == nullptr || f.size() > best->folder.size())) best = &layer;
  }
  return best;
}

bool skipped(const std::string& relative, std::span<const std::string_view> skip) {
  for (const std::string_view s : skip) {
    if (relative == s || relative.rfind(std::string(s) + "/", 0) == 0) return true;
  }
  return false;
}

}  // namespace

std::span<const Layer> tree_layers() { return TREE; }

std::vector<Fault> check_tree(const std::filesystem::path& root, std::span<const Layer> table,
                              std::span<const std::string_view> skip) {
  std::vector<Fault> faults;
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  namespace fs = std::filesystem;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string relative = fs::relative(it->path(), root).generic_string();
    const std::string name = it->path().filename().string();
    if (it->is_directory()) {
      if (name.rfind("build", 0) == 0 || name == "node_modules" || name[0] == '.' ||
          skipped(relative, skip))
        it.disable_recursion_pending();
      continue;
    }
    const std::string extension = it->path().extension().string();
    if (extension != ".h" && extension != ".cc") continue;
    const Layer* own = layer_of(relative, table);
    if (own == nullptr) {
      faults.push_back({relative, 0, "lies in a folder the layer table does not rank"});
      continue;
    }
    const bool test_program = name.size() > 8 && name.substr(name.size() - 8) == "_test.cc";
    const int rank = test_program ? std::max(own->rank, TEST_PROGRAM_RANK) : own->rank;
    std::ifstream in(it->path());
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const std::string target = match[1];
      const Layer* other = layer_of(target, table);
      if (other == nullptr) {
        faults.push_back({relative, number, "includes " + target + ", which no layer holds"});
      } else if (other != own && other->rank >= rank) {
        faults.push_back({relative, number,
                          "includes " + target + " (" + std::string(other->folder) + ", rank " +
                              std::to_string(other->rank) +
                              "): " + (other->rank > rank ? "up" : "sideways") + " from " +
                              std::string(own->folder) + " (rank " + std::to_string(rank) + ")"});
      }
    }
  }
  return faults;
}

}  // namespace layers
