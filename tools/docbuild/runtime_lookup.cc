// SPDX-License-Identifier: MIT
#include "tools/docbuild/runtime_lookup.h"

#include <sys/utsname.h>

#include "tools/docbuild/help_lines.h"

namespace docbuild {

// Matches the exact spelling; the pointer leads into the constant table, so callers never free it.
const Arch* find_arch(std::string_view name) {
  for (const Arch& arch : ARCHES) {
    if (arch.name == name) return &arch;
  }
  return nullptr;
}

std::string arch_names() {
  std::string names;
  const size_t count = std::size(ARCHES);
  for (size_t i = 0; i < count; ++i) {
    // The last name gets " or ", those between a comma: "x86_64, aarch64 or windows-x86_64".
    if (i > 0) names += i + 1 == count ? " or " : ", ";
    names += ARCHES[i].name;
  }
  return names;
}

std::string arch_help_lines() {
  std::string text;
  for (const Arch& arch : ARCHES) text += listed_help_line(arch.name, arch.summary);
  return text;
}

std::string machine_arch() {
  utsname name{};
  if (::uname(&name) != 0) return "";
  const std::string machine = name.machine;
  for (const Arch& arch : ARCHES) {
    // Only a differing kernel name needs translating, as "arm64" to "aarch64"; "x86_64" falls
    // through and is returned as it is.
    if (!arch.kernel_name.empty() && arch.kernel_name == machine) return std::string(arch.name);
  }
  return machine;
}

std::filesystem::path installed_runtime(const std::filesystem::path& executable_dir,
                                        const Target& target, std::string_view program,
                                        std::string_view arch) {
  const RuntimeHome& home = *target.runtime;
  std::string file = std::string(program) + std::string(home.suffix);
  std::filesystem::path folder = home.folder;
  if (home.per_machine) {
    folder = arch;
    // An unknown machine still yields a path, just without a suffix, so a result does not mean
    // that the file exists.
    if (const Arch* known = find_arch(arch)) file += known->runtime_suffix;
  }
  // The ".." is folded in the text alone, without a look at the disk: /opt/bin leads to
  // /opt/lib/lesomatik.
  return (executable_dir / ".." / "lib" / "lesomatik" / folder / file).lexically_normal();
}

}  // namespace docbuild
