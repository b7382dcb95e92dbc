// SPDX-License-Identifier: MIT
// Makes a program's page runtime at build time: the page template with its styles, its scripts
// and the program's WebAssembly module put in, and the document slot left empty for docbuild.
// The module goes in gzip-compressed (gzip.h) and as base64, which the page inflates with the
// browser's DecompressionStream; comments and indentation are left out of the scripts and the
// styles. So the page is about half as large as it would be.
//
// The feature check (CHECK) goes into a classic script of its own, which an old browser runs;
// the other scripts go in as one module, gzip-compressed like the module.
//
//   pack_page PROGRAM TEMPLATE STYLE CHECK MODULE OUTPUT SCRIPT...
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontends/web/base64.h"
#include "frontends/web/gzip.h"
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

// A script without its comment lines and indentation. A template literal running over lines
// would lose its blanks, so none may.
std::string compact_script(const std::string& text, const std::string& file) {
  std::string out;
  size_t line_number = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    ++line_number;
    line.erase(0, line.find_first_not_of(" \t"));
    if (std::count(line.begin(), line.end(), '`') % 2 != 0) {
      throw std::runtime_error(file + ":" + std::to_string(line_number) +
                               ": a template literal runs over the line's end");
    }
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    out += line;
    out += '\n';
  }
  return out;
}

// Styles without their comments and indentation.
std::string compact_style(const std::string& text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    if (text.compare(at, 2, "/*") == 0) {
      const size_t end = text.find("*/", at + 2);
      at = end == std::string::npos ? text.size() : end + 2;
    } else if (text[at] == '\n') {
      out += '\n';
      at = text.find_first_not_of(" \t\n", at);
      if (at == std::string::npos) break;
    } else {
      out += text[at++];
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 8) {
    std::fprintf(stderr, "usage: pack_page PROGRAM TEMPLATE STYLE CHECK MODULE OUTPUT SCRIPT...\n");
    return 2;
  }
  try {
    const std::string program = argv[1];
    std::string page = read_file(argv[2]);
    const std::string style = read_file(argv[3]);
    check_inline(style, argv[3], "style");
    const std::string check = read_file(argv[4]);
    check_inline(check, argv[4], "script");
    const std::string module = read_file(argv[5]);
    const std::string output = argv[6];
    std::string script;
    for (int i = 7; i < argc; ++i) {
      const std::string part = read_file(argv[i]);
      check_inline(part, argv[i], "script");
      script += compact_script(part, argv[i]);
    }
    put(page, "@PROGRAM@", program);
    put(page, "@STYLE@", compact_style(style));
    put(page, "@CHECK@", compact_script(check, argv[4]));
    // The page's own script goes in compressed like the module; the page's loader inflates it.
    const std::string packed_script =
        web::gzip({reinterpret_cast<const uint8_t*>(script.data()), script.size()});
    put(page, "@SCRIPT@",
        web::base64_encode(
            {reinterpret_cast<const uint8_t*>(packed_script.data()), packed_script.size()}));
    const std::string packed =
        web::gzip({reinterpret_cast<const uint8_t*>(module.data()), module.size()});
    put(page, "@MODULE@",
        web::base64_encode({reinterpret_cast<const uint8_t*>(packed.data()), packed.size()}));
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
