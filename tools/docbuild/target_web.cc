// SPDX-License-Identifier: MIT
// --target web: a copy of the program's page runtime (one self-contained HTML file: module,
// scripts and styles) with the document in its slot, so an author needs no compiler to make a
// page that opens from disk or from any web server.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "frontends/web/page_slot.h"
#include "tools/docbuild/diagnostic.h"
#include "tools/docbuild/target.h"

namespace docbuild {
namespace {

void write_web(const TargetRequest& request) {
  const std::vector<uint8_t> image = checked_host_image(request);

  std::ifstream in(request.runtime, std::ios::binary);
  if (!in) {
    throw BuildError(request.runtime,
                     std::string("cannot read the page runtime: ") + std::strerror(errno));
  }
  const std::string runtime{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    throw BuildError(request.runtime,
                     std::string("cannot read the page runtime: ") + std::strerror(errno));
  }
  web::PageError error;
  const std::optional<std::string> program = web::page_program(runtime, error);
  if (!program) throw BuildError(request.runtime, error.message);
  const std::string_view wanted = program_name(request.options.program);
  if (*program != wanted) {
    throw BuildError(request.runtime,
                     "the page runtime is " + *program + "'s, not " + std::string(wanted) + "'s");
  }
  // The page's title is the name the author gave it.
  const std::string title = std::filesystem::path(request.options.output).stem().string();
  const std::string page =
      web::fill_page(runtime, image, host_records_start(request.document), title);
  deliver(request, {reinterpret_cast<const uint8_t*>(page.data()), page.size()});
}

}  // namespace

const Target web_target = {"web", "one HTML page (page runtime and document)",
                           RuntimeHome{"web", ".html"}, write_web};

}  // namespace docbuild
