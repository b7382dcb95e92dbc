// Makes a program's page runtime at build time: the page template with its styles, its scripts
// and the program's WebAssembly module (as base64) put in, and the document slot left empty for
// docbuild.
//
//   pack_page PROGRAM TEMPLATE STYLE MODULE OUTPUT SCRIPT...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontends/web/base64.h"
#include "frontends/web/page_slot.h"

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot read");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Puts text in place of the one placeholder.
void put(std::string& page, const std::string& placeholder, const std::string& text) {
  const size_t at = page.find(placeholder);
  if (at == std::string::npos || page.find(placeholder, at + 1) != std::string::npos)
    throw std::runtime_error("the template must hold " + placeholder + " exactly once");
  page.replace(at, placeholder.size(), text);
}

// The text must not end the element it is put into.
void check_inline(const std::string& text, const std::string& file, const std::string& tag) {
  if (text.find("</" + tag) != std::string::npos)
    throw std::runtime_error(file + ": holds </" + tag + ", which would end the page's element");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: pack_page PROGRAM TEMPLATE STYLE MODULE OUTPUT SCRIPT...\n");
    return 2;
  }
  try {
    const std::string program = argv[1];
    std::string page = read_file(argv[2]);
    const std::string style = read_file(argv[3]);
    check_inline(style, argv[3], "style");
    const std::string module = read_file(argv[4]);
    const std::string output = argv[5];
    std::string script;
    for (int i = 6; i < argc; ++i) {
      const std::string part = read_file(argv[i]);
      check_inline(part, argv[i], "script");
      script += part;
    }
    put(page, "@PROGRAM@", program);
    put(page, "@STYLE@", style);
    put(page, "@SCRIPT@", script);
    put(page, "@MODULE@",
        web::base64_encode({reinterpret_cast<const uint8_t*>(module.data()), module.size()}));
    web::PageError error;
    if (!web::page_program(page, error)) throw std::runtime_error(argv[2] + (": " + error.message));

    const std::string temporary = output + ".tmp";
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out << page;
      if (!out.flush()) throw std::runtime_error(temporary + ": cannot write");
    }
    std::filesystem::rename(temporary, output);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pack_page: %s\n", e.what());
    return 1;
  }
  return 0;
}
