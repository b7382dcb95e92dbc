// SPDX-License-Identifier: MIT
// One run of the document compiler, callable without a process: the executable is a thin main
// over run(), and tests and the fuzzer call build() or run() directly.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/docbuild/build_options.h"
#include "tools/docbuild/compiler.h"
#include "tools/docbuild/diagnostic.h"
#include "tools/docbuild/image_builder.h"

namespace docbuild {

// What a build that succeeded has to say.
struct BuildReport {
  DiagnosticList warnings;                    // about places in the document
  std::vector<Diagnostic> notes;              // about the output
  std::shared_ptr<const std::string> source;  // the document's text, for the warnings' lines
};

// Reads options.document ("-": standard input), checks it, and writes options.output ("-":
// standard output) through the chosen target. executable_dir is where docbuild lies; the default
// runtime is found from there. Returns the warnings and notes of a build that succeeded; throws
// BuildError when anything is wrong (its warnings attached), and nothing is written then.
BuildReport build(const BuildOptions& options, const std::string& executable_dir);

// The runtime a build starts from: --runtime, or the one installed beside docbuild for the
// machine docbuild runs on (runtime_lookup.h).
std::string runtime_path(const BuildOptions& options, const std::string& executable_dir);

// The exit status of a run.
constexpr int EXIT_DONE = 0;   // the output was written (or, with --check, would be)
constexpr int EXIT_FAULT = 1;  // a fault in the document, the runtime or the output
constexpr int EXIT_USAGE = 2;  // a fault in the command line

// The whole command: args are the arguments after the program name. Help and version go to out,
// every message to err. Returns the exit status.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const std::string& executable_dir);

}  // namespace docbuild
