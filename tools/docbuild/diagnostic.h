// What docbuild tells an author about a bad input: where (file, and line and column when the
// fault lies in one place) and what.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace docbuild {

struct Diagnostic {
  std::string file;  // empty for a fault in the options
  int line = 0;      // 1-based; 0 when the fault concerns the whole file
  int column = 0;    // 1-based character position in the line
  std::string message;
};

// "FILE:LINE:COL: message", "FILE: message", or "docbuild: message" for the options.
std::string format(const Diagnostic& d);

// Thrown by every stage that finds a fault; the run ends with these messages and exit status 1.
class BuildError : public std::runtime_error {
 public:
  explicit BuildError(std::vector<Diagnostic> diagnostics);
  explicit BuildError(Diagnostic diagnostic)
      : BuildError(std::vector<Diagnostic>{std::move(diagnostic)}) {}
  BuildError(std::string file, std::string message)
      : BuildError(Diagnostic{std::move(file), 0, 0, std::move(message)}) {}
  const std::vector<Diagnostic>& diagnostics() const { return diagnostics_; }

 private:
  std::vector<Diagnostic> diagnostics_;
};

// A fault in the command line: reported as "docbuild: message" with a hint to --help.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A byte as authors see it in messages: "E0h".
std::string hex_byte(unsigned value);

}  // namespace docbuild
