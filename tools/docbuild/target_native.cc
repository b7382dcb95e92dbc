// SPDX-License-Identifier: MIT
// --target native: a copy of the prebuilt terminal program with the image in its slot, so an
// author needs no compiler to make a program.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tools/docbuild/diagnostic.h"
#include "tools/docbuild/native_slot_file.h"
#include "tools/docbuild/target.h"

namespace docbuild {
namespace {

void write_native(const TargetRequest& request) {
  const std::vector<uint8_t> image = checked_host_image(request);

  struct stat info {};
  std::ifstream in(request.runtime, std::ios::binary);
  if (!in || ::stat(request.runtime.c_str(), &info) != 0) {
    throw BuildError(request.runtime,
                     std::string("cannot read the runtime: ") + std::strerror(errno));
  }
  if (!S_ISREG(info.st_mode))
    throw BuildError(request.runtime, "the runtime is not a regular file");
  std::vector<uint8_t> program{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
  if (in.bad())
    throw BuildError(request.runtime,
                     std::string("cannot read the runtime: ") + std::strerror(errno));

  fill_slot(program, request.runtime, request.options.program, image,
            host_records_start(request.document));
  // The program is run like the runtime it copies: keep its permission bits (less the umask).
  deliver(request, program, info.st_mode & 0777);
}

}  // namespace

const Target native_target = {"native", "a terminal program (runtime and document)",
                              RuntimeHome{"", "", true}, write_native};

}  // namespace docbuild
