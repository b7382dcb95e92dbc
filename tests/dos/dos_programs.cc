// SPDX-License-Identifier: MIT
#include "tests/dos/dos_programs.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "docimage/document_image.h"
#include "tests/support/fixture_image.h"
#include "tools/docbuild/image_builder.h"

namespace dostest {

// Finds and reads the build's DOS artefacts and assembles executables for tests. exe_for() splits
// a host image into header and records, joins them with the code image that code_image() reads and
// parses, and has docbuild make the .EXE. File contents come through read_file(), which throws
// when a file cannot be opened.
std::string dos_dir() { return LESOMATIK_DOS_DIR; }
std::string code_image_dir() { return LESOMATIK_CODE_IMAGE_DIR; }

std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

docbuild::DosCodeImage code_image(docbuild::Program program) {
  const std::string path =
      code_image_dir() + "/" + std::string(docbuild::program_name(program)) + ".bin";
  return docbuild::parse_dos_code_image(read_file(path), path);
}

std::vector<uint8_t> exe_for(docbuild::Program program, const std::vector<uint8_t>& host_image) {
  docbuild::CompiledDocument document;
  std::copy(host_image.begin() + HEADER_OFFSET, host_image.begin() + HEADER_END,
            document.header.begin());
  // Everything from HEADER_END on counts as records, so host_image must reach at least that far;
  // an image ending there gives none.
  document.records.assign(host_image.begin() + HEADER_END, host_image.end());
  document.line_count = fixture::header_of(host_image).line_count;
  return docbuild::dos_executable(code_image(program), document, program, "test document");
}

std::vector<uint8_t> delivery(std::string_view name) {
  return read_file(dos_dir() + "/" + std::string(name));
}

}  // namespace dostest
