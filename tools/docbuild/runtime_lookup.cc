// SPDX-License-Identifier: MIT
#include "tools/docbuild/runtime_lookup.h"

#include <sys/utsname.h>

namespace docbuild {

std::string machine_arch() {
  utsname name{};
  if (::uname(&name) != 0) return "";
  const std::string machine = name.machine;
  return machine == "arm64" ? "aarch64" : machine;
}

std::filesystem::path installed_runtime(const std::filesystem::path& executable_dir,
                                        std::string_view target, std::string_view program,
                                        std::string_view arch) {
  const std::filesystem::path tree = executable_dir / ".." / "lib" / "lesomatik";
  std::filesystem::path path;
  if (target == "native")
    path = tree / arch / program;
  else if (target == "dos")
    path = tree / "dos" / (std::string(program) + ".bin");
  else if (target == "web")
    path = tree / "web" / (std::string(program) + ".html");
  else
    path = tree / target / program;
  return path.lexically_normal();
}

}  // namespace docbuild
