// SPDX-License-Identifier: MIT
// Where docbuild finds the prebuilt part a program is made from when no --runtime names one.
// Everything docbuild copies lies in one tree, lib/lesomatik/ beside docbuild's own bin/, and
// the build tree and an installed tree are laid out alike:
//   <dir>/../lib/lesomatik/<arch>/<program>    the terminal runtimes, a folder per machine
//   <dir>/../lib/lesomatik/dos/<program>.bin   the DOS code images
//   <dir>/../lib/lesomatik/web/<program>.html  the page runtimes
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace docbuild {

// The machines a terminal program is made for, by the names --arch takes.
inline constexpr std::array<std::string_view, 2> ARCHES = {"x86_64", "aarch64"};

// The machine docbuild runs on, by the name --arch would give it ("arm64" is "aarch64"); another
// machine keeps the kernel's name for itself, for which no runtime is found.
std::string machine_arch();

// The default runtime of target (native, dos, ...) for program, below executable_dir, the
// folder docbuild lies in; arch matters only to the native target.
std::filesystem::path installed_runtime(const std::filesystem::path& executable_dir,
                                        std::string_view target, std::string_view program,
                                        std::string_view arch);

}  // namespace docbuild
