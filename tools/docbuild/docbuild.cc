#include "tools/docbuild/docbuild.h"

#include <filesystem>
#include <ostream>

#include "tools/docbuild/diagnostic.h"
#include "tools/docbuild/image_builder.h"
#include "tools/docbuild/line_rules.h"
#include "tools/docbuild/runtime_lookup.h"
#include "tools/docbuild/source_text.h"
#include "tools/docbuild/target.h"

namespace docbuild {
namespace {

// A wrong document can yield a message per line; past this many the rest are only counted.
constexpr size_t MAX_MESSAGES = 50;

bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

}  // namespace

CompiledDocument compile_source(const std::string& file, std::string_view content,
                                const BuildOptions& options) {
  std::vector<Diagnostic> problems;
  const std::vector<LineBytes> lines = decode_source(file, content, options.encoding, problems);
  check_lines(file, lines, options, problems);
  if (!problems.empty()) throw BuildError(std::move(problems));
  return compile_document(lines, options);
}

std::string runtime_path(const BuildOptions& options, const std::string& executable_dir) {
  if (!options.runtime.empty()) return options.runtime;
  return installed_runtime(executable_dir, options.target, program_name(options.program),
                           machine_arch())
      .string();
}

void build(const BuildOptions& options, const std::string& executable_dir) {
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
  // The output replaces its file by a rename: it must not be the document or the runtime.
  if (same_file(options.output, options.document)) {
    throw BuildError(options.output, "the output would replace the document itself");
  }
  if (!runtime.empty() && same_file(options.output, runtime)) {
    throw BuildError(options.output, "the output would replace the runtime itself");
  }

  const CompiledDocument document =
      compile_source(options.document, read_source_file(options.document), options);
  target->write(TargetRequest{options, document, runtime});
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
    build(command.options, executable_dir);
    return 0;
  } catch (const UsageError& e) {
    err << "docbuild: " << e.what() << "\nTry 'docbuild --help' for more information.\n";
  } catch (const BuildError& e) {
    const auto& all = e.diagnostics();
    for (size_t i = 0; i < all.size() && i < MAX_MESSAGES; ++i) err << format(all[i]) << '\n';
    if (all.size() > MAX_MESSAGES)
      err << "docbuild: " << all.size() - MAX_MESSAGES << " more errors not shown\n";
  } catch (const std::exception& e) {
    err << "docbuild: " << e.what() << '\n';
  }
  return 1;
}

}  // namespace docbuild
