// SPDX-License-Identifier: MIT
// Where docbuild finds the prebuilt part a program is made from when no --runtime names one.
// Everything docbuild copies lies in one tree, lib/lesomatik/ beside docbuild's own bin/, and
// the build tree and an installed tree are laid out alike; each target says where in it its
// runtimes lie (Target::runtime), the terminal runtimes in a folder per machine:
//   <dir>/../lib/lesomatik/<arch>/<program>    the terminal runtimes, a folder per machine
//                                              (<program>.exe for windows-x86_64)
//   <dir>/../lib/lesomatik/dos/<program>.bin   the DOS code images
//   <dir>/../lib/lesomatik/web/<program>.html  the page runtimes
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "tools/docbuild/target.h"

namespace docbuild {

// A machine a terminal program is made for. A new machine is one more record in ARCHES.
struct Arch {
  std::string_view name;         // as --arch takes it, and its runtimes' folder
  std::string_view summary;      // for --help; empty: the name says it
  std::string_view kernel_name;  // uname's name for it where that differs ("arm64"); or empty
  // After the program's name in its folder, and after the name of a program made for it (OUT,
  // where it does not end so already); or empty.
  std::string_view runtime_suffix;
};

inline constexpr Arch ARCHES[] = {
    {"x86_64", "", "", ""},
    {"aarch64", "64-bit ARM", "arm64", ""},
    {"windows-x86_64", "the Windows console; OUT gets .exe", "", ".exe"},
};

const Arch* find_arch(std::string_view name);
// "x86_64 or aarch64": what --arch takes, for its messages.
std::string arch_names();
// --help's lines for the machines, a machine and its summary on each.
std::string arch_help_lines();

// The machine docbuild runs on, by the name --arch would give it; another machine keeps the
// kernel's name for itself, for which no runtime is found.
std::string machine_arch();

// The default runtime of target for program, below executable_dir, the folder docbuild lies in;
// arch matters only to a target with a runtime per machine. REQUIRES: target.takes_runtime().
std::filesystem::path installed_runtime(const std::filesystem::path& executable_dir,
                                        const Target& target, std::string_view program,
                                        std::string_view arch);

}  // namespace docbuild
