// SPDX-License-Identifier: MIT
// From a document's text to its header and line records, in one pass over the lines: each is
// decoded, checked and stored, and the document's own limits (its line count, the bytes its
// target holds) are checked at the line where they are crossed.
#pragma once

#include <stddef.h>

#include <string>
#include <string_view>

#include "tools/docbuild/build_options.h"
#include "tools/docbuild/diagnostic.h"
#include "tools/docbuild/image_builder.h"
#include "tools/docbuild/image_limits.h"

namespace docbuild {

// How many bytes of line records a target's image has room for, and what a message calls it.
struct RecordBudget {
  size_t capacity = HOST_RECORD_CAPACITY;
  std::string holder = "the image";
};

// Compiles content, the text of file (the name used in messages). cut: the file goes on past
// content. Throws BuildError with the faults found, each at its line and column. Needs no file:
// the fuzzer calls it.
// warnings, when given, receives what the build warns of (with --werror they are errors).
CompiledDocument compile_source(const std::string& file, std::string_view content,
                                const BuildOptions& options, const RecordBudget& budget = {},
                                bool cut = false, DiagnosticList* warnings = nullptr);

}  // namespace docbuild
