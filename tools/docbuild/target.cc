// SPDX-License-Identifier: MIT
#include "tools/docbuild/target.h"

#include "image_check/image_check.h"
#include "tools/docbuild/diagnostic.h"

namespace docbuild {

// Keeps the table of targets, with the lookups and help texts drawn from it, and the last steps
// shared by targets: checking an image and writing the bytes. A target builds its bytes, has them
// pass require_valid_image, which throws on a fault, and then calls deliver, so a faulty image
// does not reach the output.
void deliver(const TargetRequest& request, std::span<const uint8_t> bytes, mode_t mode) {
  if (request.output != nullptr) write_output(*request.output, bytes, mode);
}

std::vector<uint8_t> checked_host_image(const TargetRequest& request) {
  std::vector<uint8_t> image = host_image(request.document);
  require_valid_image(image, host_records_start(request.document), request.options.program);
  return image;
}

void require_valid_image(std::span<const uint8_t> image, uint16_t records_start, Program program) {
  if (const auto fault = image_check::image_fault(image, records_start, program)) {
    throw BuildError(Diagnostic{
        "", 0, 0, "internal error: the image made breaks a rule of the programs: " + *fault});
  }
}

const std::vector<const Target*>& all_targets() {
#define DOCBUILD_LIST_TARGET(name) &name##_target,
  // The list macro expands to &native_target, &image_target and so on, which gives the vector the
  // order of DOCBUILD_TARGETS.
  static const std::vector<const Target*> targets = {DOCBUILD_TARGETS(DOCBUILD_LIST_TARGET)};
#undef DOCBUILD_LIST_TARGET
  return targets;
}

const Target* find_target(std::string_view name) {
  for (const Target* t : all_targets()) {
    if (t->name == name) return t;
  }
  return nullptr;
}

std::string target_names() {
  std::string names;
  for (const Target* t : all_targets()) names += (names.empty() ? "" : ", ") + std::string(t->name);
  return names;
}

std::string runtime_homes() {
  std::vector<std::string> homes;
  for (const Target* t : all_targets()) {
    if (!t->runtime) continue;
    const std::string folder = t->runtime->per_machine ? "<arch>" : std::string(t->runtime->folder);
    homes.push_back(folder + "/<program>" + std::string(t->runtime->suffix));
  }
  std::string text;
  for (size_t i = 0; i < homes.size(); ++i) {
    // The last of several homes is joined with "or", the others with commas: A, B or C.
    if (i > 0) text += i + 1 == homes.size() ? " or " : ", ";
    text += homes[i];
  }
  return text;
}

}  // namespace docbuild
