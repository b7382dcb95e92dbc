#include "tools/docbuild/diagnostic.h"

#include <cstdio>

namespace docbuild {

std::string format(const Diagnostic& d) {
  if (d.file.empty()) return "docbuild: " + d.message;
  if (d.line == 0) return d.file + ": " + d.message;
  return d.file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) + ": " + d.message;
}

BuildError::BuildError(std::vector<Diagnostic> diagnostics)
    : std::runtime_error(diagnostics.empty() ? std::string("build failed")
                                             : format(diagnostics.front())),
      diagnostics_(std::move(diagnostics)) {}

std::string hex_byte(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", value & 0xFFu);
  return text;
}

}  // namespace docbuild
