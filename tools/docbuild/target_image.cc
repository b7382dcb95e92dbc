// --target image: the bare image in the host layout, for tests and for tools that embed it.
#include "tools/docbuild/image_validator.h"
#include "tools/docbuild/output_file.h"
#include "tools/docbuild/target.h"

namespace docbuild {
namespace {

void write_image(const TargetRequest& request) {
  const std::vector<uint8_t> image = host_image(request.document);
  check_image_fits(request.options.document, image.size());
  require_valid_image(image, HOST_RECORDS_START, request.options.program);
  write_file_atomically(request.options.output, image);
}

}  // namespace

const Target image_target = {"image", "the bare document image (records from byte 45)", false,
                             write_image};

}  // namespace docbuild
