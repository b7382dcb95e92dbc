#include "tools/docbuild/image_builder.h"

#include <algorithm>
#include <cstring>

#include "tools/docbuild/diagnostic.h"

namespace docbuild {

CompiledDocument compile_document(const std::vector<LineBytes>& lines,
                                  const BuildOptions& options) {
  CompiledDocument out;
  out.line_count = static_cast<uint16_t>(lines.size());
  DocumentHeader h{};
  h.line_count = out.line_count;
  h.text_attr = options.text_attr;
  h.status_attr = options.status_attr;
  for (int i = 0; i < 4; ++i) h.markup_pairs[i] = options.markup_pairs[i];
  h.reserved_text[0] = 0x0D;
  h.reserved_text[1] = 0x0A;
  std::memset(h.reserved_text + 2, ' ', sizeof h.reserved_text - 2);
  std::memset(h.export_name, 0, sizeof h.export_name);
  std::memcpy(h.export_name, options.export_name.data(),
              std::min(options.export_name.size(), sizeof h.export_name - 1));
  // The header's numbers are little-endian, as on the PC; write them so on any host.
  std::memcpy(out.header.data(), &h, HEADER_SIZE);
  out.header[0] = static_cast<uint8_t>(out.line_count & 0xFF);
  out.header[1] = static_cast<uint8_t>(out.line_count >> 8);

  for (const LineBytes& line : lines) {
    out.records.push_back(static_cast<uint8_t>(line.size()));
    out.records.insert(out.records.end(), line.begin(), line.end());
  }
  return out;
}

std::vector<uint8_t> host_image(const CompiledDocument& document) {
  std::vector<uint8_t> image(HOST_RECORDS_START, 0);
  std::memcpy(image.data() + HEADER_OFFSET, document.header.data(), HEADER_SIZE);
  image.insert(image.end(), document.records.begin(), document.records.end());
  return image;
}

void check_image_fits(const std::string& document_file, size_t image_size) {
  if (image_size > MAX_IMAGE_BYTES) {
    throw BuildError(
        document_file,
        "the program image would take " + std::to_string(image_size) +
            " bytes; with the 256-byte program segment prefix it must stay below 64 KB (at most " +
            std::to_string(MAX_IMAGE_BYTES) + " bytes)");
  }
}

}  // namespace docbuild
