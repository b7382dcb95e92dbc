// SPDX-License-Identifier: MIT
#include "tools/docbuild/docbuild.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>
#include <ostream>

#include "cp437/escaped_text.h"
#include "tools/docbuild/compiler.h"
#include "tools/docbuild/diagnostic.h"
#include "tools/docbuild/image_builder.h"
#include "tools/docbuild/runtime_lookup.h"
#include "tools/docbuild/source_text.h"
#include "tools/docbuild/target.h"

namespace docbuild {
// Drives one run of the compiler from arguments to exit status. run() parses the command line,
// hands the options to build(), and turns what comes back, a report or an exception, into messages
// and a status. build() settles target, runtime and output before it reads the document, then
// compiles it and lets the target write it. Warnings gathered while compiling travel in the report
// on success and inside the BuildError on failure, so show() can print them either way.
std::string runtime_path(const BuildOptions& options, const Target& target,
                         const std::string& executable_dir) {
  if (!options.runtime.empty()) return options.runtime;
  return installed_runtime(executable_dir, target, program_name(options.program),
                           options.arch.empty() ? machine_arch() : options.arch)
      .string();
}

BuildReport build(const BuildOptions& options, const std::string& executable_dir) {
  const Target* target = find_target(options.target);
  if (target == nullptr)
    throw BuildError(Diagnostic{"", 0, 0, "no target '" + options.target + "'"});
  // Stays empty for a target that takes no runtime, which also switches off the comparison of
  // output and runtime further down.
  const std::string runtime =
      target->takes_runtime() ? runtime_path(options, *target, executable_dir) : std::string();
  // Only the default path is checked here; a file named with --runtime passes on unchecked, as the
  // advice in this message would not fit it.
  if (target->takes_runtime() && options.runtime.empty() && !std::filesystem::exists(runtime)) {
    throw BuildError(runtime,
                     "no " + std::string(program_name(options.program)) +
                         " runtime here; build the runtimes first, or give --runtime FILE");
  }
  // Decided before any work, so that an output that can take nothing is refused at once. --check
  // looks at the output it is given as a build would, and writes nothing.
  std::optional<OutputPlan> output;
  if (!options.output.empty()) {
    output = plan_output(options.output);
    if (output_replaces(*output, options.document)) {
      throw BuildError(options.output, "the output would replace the document itself");
    }
    if (!runtime.empty() && output_replaces(*output, runtime)) {
      throw BuildError(options.output, "the output would replace the runtime itself");
    }
  }
  // Null with --check or when no output was named; otherwise it points into output, which must
  // outlive the uses below.
  const OutputPlan* destination = options.check_only || !output ? nullptr : &*output;

  SourceText source = read_source(options.document);
  const RecordBudget budget =
      target->budget != nullptr ? target->budget(options, runtime) : RecordBudget{};
  BuildReport report;
  try {
    const CompiledDocument document =
        compile_source(source.name, source.bytes, options, budget, source.cut, &report.warnings);
    target->write(TargetRequest{options, document, runtime, destination});
  } catch (BuildError& e) {
    // Caught by non-const reference, so the bare throw passes on this same object with the
    // warnings and the text attached; show() takes its excerpts from that text.
    e.attach_warnings(std::move(report.warnings));
    e.attach_source(std::make_shared<const std::string>(std::move(source.bytes)));
    throw;
  }
  report.source = std::make_shared<const std::string>(std::move(source.bytes));

  // Reached only once write() has returned, so the note does not speak of a replacement that
  // failed.
  if (destination != nullptr && destination->link_target) {
    report.notes.push_back(
        {options.output, 0, 0,
         "this was a symbolic link to '" + *destination->link_target +
             "'; the link is replaced by the new file, what it named is unchanged",
         Severity::note});
  }
  return report;
}

namespace {

std::string count_of(size_t n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// The errors and warnings of a run in the order of their places in the document (those about
// the whole file first), each with its line.
void show(std::ostream& err, const DiagnosticList& errors, const DiagnosticList& warnings,
          const std::string* source, Encoding encoding, ColumnUnit unit) {
  std::vector<const Diagnostic*> all;
  for (const Diagnostic& d : errors.kept()) all.push_back(&d);
  for (const Diagnostic& d : warnings.kept()) all.push_back(&d);
  // Without warnings the errors keep the order of their list. With them, errors went in first and
  // the sort is stable, so an error and a warning both at 3:5 print error first.
  if (!warnings.empty()) {
    std::stable_sort(all.begin(), all.end(), [](const Diagnostic* a, const Diagnostic* b) {
      return a->line != b->line ? a->line < b->line : a->column < b->column;
    });
  }
  // A file name or an option's value may hold anything; the excerpts are escaped already.
  for (const Diagnostic* d : all)
    err << cp437::escaped_text(render(*d, source, encoding, unit), /*keep_newlines=*/true);
  if (errors.dropped() > 0) {
    err << "docbuild: " << errors.dropped()
        << " more errors not shown (--max-errors 0 shows them all)\n";
  }
  // Errors alone end here without a count; two errors and one warning end with "docbuild: 2 errors
  // and 1 warning".
  if (warnings.empty()) return;
  if (warnings.dropped() > 0)
    err << "docbuild: " << warnings.dropped() << " more warnings not shown\n";
  err << "docbuild: " << (errors.empty() ? "" : count_of(errors.total(), "error") + " and ")
      << count_of(warnings.total(), "warning") << "\n";
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const std::string& executable_dir) {
  // Declared outside the try because the BuildError handler passes them to show(); the defaults
  // hold until the command line is parsed.
  Encoding encoding = Encoding::utf8;
  ColumnUnit unit = ColumnUnit::display;
  try {
    const CommandLine command = parse_command_line(args);
    switch (command.action) {
      case CommandLine::Action::help: out << help_text(); return EXIT_DONE;
      case CommandLine::Action::version: out << version_text(); return EXIT_DONE;
      case CommandLine::Action::build: break;
    }
    encoding = command.options.encoding;
    unit = command.options.column_unit;
    const BuildReport report = build(command.options, executable_dir);
    show(err, DiagnosticList(), report.warnings, report.source.get(), encoding, unit);
    for (const Diagnostic& note : report.notes) err << cp437::escaped_text(format(note)) << '\n';
    return EXIT_DONE;
  } catch (const UsageError& e) {
    err << "docbuild: error: " << cp437::escaped_text(e.what())
        << "\nTry 'docbuild --help' for more information.\n";
    // Returns at once, since the other handlers fall through to EXIT_FAULT at the end.
    return EXIT_USAGE;
  } catch (const BuildError& e) {
    show(err, e.list(), e.warnings(), e.source().get(), encoding, unit);
  } catch (const std::bad_alloc&) {
    // std::bad_alloc derives from std::exception, so its handler has to stand before the general
    // one to be reached.
    err << "docbuild: error: out of memory\n";
  } catch (const std::exception& e) {
    err << "docbuild: error: " << cp437::escaped_text(e.what()) << '\n';
  }
  return EXIT_FAULT;
}

}  // namespace docbuild
