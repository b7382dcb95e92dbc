#include "tools/docbuild/diagnostic.h"

#include <cstdio>

namespace docbuild {

std::string format(const Diagnostic& d) {
  const std::string kind = d.severity == Severity::note ? "note: " : "";
  if (d.file.empty()) return "docbuild: " + kind + d.message;
  if (d.line == 0) return d.file + ": " + kind + d.message;
  return d.file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) + ": " + kind +
         d.message;
}

void DiagnosticList::add(Diagnostic d) {
  ++total_;
  if (kept_.size() < KEPT) kept_.push_back(std::move(d));
}

void DiagnosticList::add_kept(Diagnostic d) {
  ++total_;
  kept_.push_back(std::move(d));
}

BuildError::BuildError(DiagnosticList diagnostics)
    : std::runtime_error(diagnostics.empty() ? std::string("build failed")
                                             : format(diagnostics.kept().front())),
      diagnostics_(std::move(diagnostics)) {}

std::string hex_byte(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", value & 0xFFu);
  return text;
}

}  // namespace docbuild
