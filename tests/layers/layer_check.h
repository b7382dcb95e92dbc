// SPDX-License-Identifier: MIT
// The layers of the tree as a check: every #include "..." of a source file is read and held to a
// rank table, in which a file may include its own folder's headers and those of folders of a
// lower rank. An include of a folder ranked higher points up; one of another folder of the same
// rank points sideways; both are faults, as is a file in a folder the table does not rank.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace layers {

struct Layer {
  std::string_view folder;  // "platform/emu", "viewer"; a file ("platform/platform.h") also
  int rank;
};

// The tree's layers, from the bottom up.
std::span<const Layer> tree_layers();

// A test program (*_test.cc) ranks above the helpers of every test, wherever it lies.
inline constexpr int TEST_PROGRAM_RANK = 59;

struct Fault {
  std::string file;  // relative to the root
  int line;
  std::string message;
};

// Reads every .h and .cc below root (but build trees, node_modules and the folders in skip, all
// relative to root) and returns each include that breaks the table.
std::vector<Fault> check_tree(const std::filesystem::path& root, std::span<const Layer> table,
                              std::span<const std::string_view> skip = {});

}  // namespace layers
