#include "tools/docbuild/docbuild.h"

#include <filesystem>
#include <ostream>

#include "tools/docbuild/compiler.h"
#include "tools/docbuild/diagnostic.h"
#include "tools/docbuild/image_builder.h"
#include "tools/docbuild/runtime_lookup.h"
#include "tools/docbuild/source_text.h"
#include "tools/docbuild/target.h"

namespace docbuild {
std::string runtime_path(const BuildOptions& options, const std::string& executable_dir) {
  if (!options.runtime.empty()) return options.runtime;
  return installed_runtime(executable_dir, options.target, program_name(options.program),
                           machine_arch())
      .string();
}

std::vector<Diagnostic> build(const BuildOptions& options, const std::string& executable_dir) {
  const Target* target = find_target(options.target);
  if (target == nullptr)
    throw BuildError(Diagnostic{"", 0, 0, "no target '" + options.target + "'"});
  const std::string runtime =
      target->uses_runtime ? runtime_path(options, executable_dir) : std::string();
  if (target->uses_runtime && options.runtime.empty() && !std::filesystem::exists(runtime)) {
    throw BuildError(runtime,
                     "no " + std::string(program_name(options.program)) +
                         " runtime here; build the runtimes first, or give --runtime FILE");
  }
  // Decided before any work, so that an output that can take nothing is refused at once.
  const OutputPlan output = plan_output(options.output);
  if (output_replaces(output, options.document)) {
    throw BuildError(options.output, "the output would replace the document itself");
  }
  if (!runtime.empty() && output_replaces(output, runtime)) {
    throw BuildError(options.output, "the output would replace the runtime itself");
  }

  const SourceText source = read_source(options.document);
  const RecordBudget budget =
      target->budget != nullptr ? target->budget(options, runtime) : RecordBudget{};
  const CompiledDocument document =
      compile_source(source.name, source.bytes, options, budget, source.cut);
  target->write(TargetRequest{options, document, runtime, &output});

  std::vector<Diagnostic> notes;
  if (output.link_target) {
    notes.push_back({options.output, 0, 0,
                     "this was a symbolic link to '" + *output.link_target +
                         "'; the link is replaced by the new file, what it named is unchanged",
                     Severity::note});
  }
  return notes;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const std::string& executable_dir) {
  try {
    const CommandLine command = parse_command_line(args);
    switch (command.action) {
      case CommandLine::Action::help: out << help_text(); return 0;
      case CommandLine::Action::version: out << version_text(); return 0;
      case CommandLine::Action::build: break;
    }
    for (const Diagnostic& note : build(command.options, executable_dir))
      err << format(note) << '\n';
    return 0;
  } catch (const UsageError& e) {
    err << "docbuild: " << e.what() << "\nTry 'docbuild --help' for more information.\n";
  } catch (const BuildError& e) {
    for (const Diagnostic& d : e.diagnostics()) {
      err << format(d) << '\n';
      for (const std::string& note : d.notes) {
        err << format(Diagnostic{d.file, d.line, d.column, note, Severity::note}) << '\n';
      }
    }
    if (e.list().dropped() > 0)
      err << "docbuild: " << e.list().dropped() << " more errors not shown\n";
  } catch (const std::exception& e) {
    err << "docbuild: " << e.what() << '\n';
  }
  return 1;
}

}  // namespace docbuild
