// SPDX-License-Identifier: MIT
#include "tools/docbuild/diagnostic.h"

#include <cstdio>

#include "tools/docbuild/source_excerpt.h"
#include "tools/docbuild/source_text.h"

namespace docbuild {

std::string format(const Diagnostic& d) {
  const std::string kind = d.severity == Severity::note      ? "note: "
                           : d.severity == Severity::warning ? "warning: "
                                                             : "error: ";
  if (d.file.empty()) return "docbuild: " + kind + d.message;
  if (d.line == 0) return d.file + ": " + kind + d.message;
  return d.file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) + ": " + kind +
         d.message;
}

std::string render(const Diagnostic& d, const std::string* source, Encoding encoding) {
  std::string text = format(d) + "\n";
  if (source != nullptr && d.line > 0) {
    const std::string_view line = source_line(*source, d.line, encoding == Encoding::utf8);
    // An empty file has no line 1 to show.
    if (!line.empty() || !source->empty()) text += source_excerpt(line, d.line, d.column, encoding);
  }
  for (const std::string& note : d.notes)
    text += format(Diagnostic{d.file, d.line, d.column, note, Severity::note}) + "\n";
  return text;
}

void DiagnosticList::add(Diagnostic d) {
  ++total_;
  if (kept_.size() < limit_) kept_.push_back(std::move(d));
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
