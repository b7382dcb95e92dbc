// SPDX-License-Identifier: MIT
// --target image: the bare image in the host layout, for tests and for tools that embed it.
#include "tools/docbuild/target.h"

namespace docbuild {
namespace {

void write_image(const TargetRequest& request) {
  const std::vector<uint8_t> image = checked_host_image(request);
  deliver(request, image);
}

}  // namespace

const Target image_target = {"image", "the bare document image (records from byte 45)",
                             std::nullopt, write_image};

}  // namespace docbuild
