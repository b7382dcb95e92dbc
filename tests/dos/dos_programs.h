// SPDX-License-Identifier: MIT
// The DOS programs as the tests take them: the code images the build made
// (build/lib/lesomatik/dos/*.bin),
// .EXE files made from them for a test's own document, and the delivered .EXE files.
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

#include "tools/docbuild/build_options.h"
#include "tools/docbuild/target_dos.h"

namespace dostest {

std::string dos_dir();         // build/dos
std::string code_image_dir();  // build/lib/lesomatik/dos
std::vector<uint8_t> read_file(const std::string& path);

// build/lib/lesomatik/dos/<program>.bin, parsed.
docbuild::DosCodeImage code_image(docbuild::Program program);

// The .EXE of program carrying the document of a host-layout image (header at 3 to 44, records
// from 45 on), as docbuild --target dos makes it.
std::vector<uint8_t> exe_for(docbuild::Program program, const std::vector<uint8_t>& host_image);

// A delivered file, build/dos/<name> ("INFO.EXE", ...).
std::vector<uint8_t> delivery(std::string_view name);

}  // namespace dostest
