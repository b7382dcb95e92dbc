// SPDX-License-Identifier: MIT
// What docbuild writes from a compiled document: each target (a bare image, a terminal program,
// ...) lives in its own target_<name>.cc and defines one Target named <name>_target.
#pragma once

#include <sys/types.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/docbuild/build_options.h"
#include "tools/docbuild/compiler.h"
#include "tools/docbuild/image_builder.h"
#include "tools/docbuild/output_file.h"

namespace docbuild {

struct TargetRequest {
  const BuildOptions& options;
  const CompiledDocument& document;
  std::string runtime;  // the prebuilt program to start from; empty for targets that take none
  const OutputPlan* output = nullptr;  // where the result goes; nothing is written without one
};

// Where a target's default runtime lies in lib/lesomatik/ beside docbuild's bin/ (the build tree
// and an installed tree alike): <folder>/<program><suffix>, or with per_machine a folder for each
// machine --arch names (runtime_lookup.h), <arch>/<program><suffix><the machine's suffix>.
struct RuntimeHome {
  std::string_view folder;   // "dos"; unused per machine
  std::string_view suffix;   // after the program's name: ".bin", or nothing
  bool per_machine = false;  // the target takes --arch
};

struct Target {
  std::string_view name;
  std::string_view summary;  // one line for --help
  // Where its runtime lies; nothing: the target starts from no runtime (and takes no --runtime).
  std::optional<RuntimeHome> runtime;
  // Writes options.output. Throws BuildError for a fault in the document, the runtime or the
  // output; must leave no output behind when it does.
  void (*write)(const TargetRequest& request);
  // The bytes of line records the target's image holds (read from the runtime where that
  // decides it); nullptr: a host image's.
  RecordBudget (*budget)(const BuildOptions& options, const std::string& runtime) = nullptr;

  bool takes_runtime() const { return runtime.has_value(); }
  bool takes_arch() const { return runtime && runtime->per_machine; }
};

// Every target, in the order --help lists them. A new target is one more X(name) here, its
// record (where its runtime lies, whether it takes --arch) in its own target_<name>.cc.
#define DOCBUILD_TARGETS(X) X(native) X(image) X(dos) X(web)

#define DOCBUILD_DECLARE_TARGET(name) extern const Target name##_target;
DOCBUILD_TARGETS(DOCBUILD_DECLARE_TARGET)
#undef DOCBUILD_DECLARE_TARGET

// Writes a target's finished bytes where the request says (a replaced file gets mode, less the
// umask). Throws BuildError when they cannot be written.
void deliver(const TargetRequest& request, std::span<const uint8_t> bytes, mode_t mode = 0666);

// The request's document in the host layout (records from byte 45), checked to fit and to be a
// sound image for its program: what the image and native targets write.
std::vector<uint8_t> checked_host_image(const TargetRequest& request);

// Throws BuildError ("docbuild: internal error: ...") when the image check finds a fault in
// image: the last guard before an image is written.
void require_valid_image(std::span<const uint8_t> image, uint16_t records_start, Program program);

const std::vector<const Target*>& all_targets();
const Target* find_target(std::string_view name);
std::string target_names();  // "native, image"
// How --runtime's help names the default runtimes: "<arch>/<program>, dos/<program>.bin or ...".
std::string runtime_homes();

}  // namespace docbuild
