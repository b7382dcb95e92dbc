// SPDX-License-Identifier: MIT
// manual_keys IN OUT: writes the manual page IN to OUT with each line "@KEYS pageview@" (or
// listview, listprint) replaced by that program's key list from the host key table, so that the
// manual names the keys --help and the page do.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "frontends/keys/host_keys.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: manual_keys IN OUT\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "manual_keys: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream out;
  for (std::string line; std::getline(in, line);) {
    bool replaced = false;
    for (const auto program : image_check::PROGRAMS) {
      if (line == "@KEYS " + std::string(image_check::program_name(program)) + "@") {
        out << keys::manual_key_list(program);
        replaced = true;
      }
    }
    if (!replaced) out << line << "\n";
  }
  const std::string temporary = std::string(argv[2]) + ".new";
  std::ofstream file(temporary, std::ios::binary);
  file << out.str();
  file.close();
  if (!file || std::rename(temporary.c_str(), argv[2]) != 0) {
    std::cerr << "manual_keys: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
