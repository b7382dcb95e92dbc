// SPDX-License-Identifier: MIT
// What docbuild tells an author about a bad input: where (file, and line and column when the
// fault lies in one place), what, and what might help.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/docbuild/build_options.h"

namespace docbuild {

enum class Severity { error, warning, note };

struct Diagnostic {
  Diagnostic() = default;
  Diagnostic(std::string file, int line, int column, std::string message,
             Severity severity = Severity::error)
      : file(std::move(file)),
        line(line),
        column(column),
        message(std::move(message)),
        severity(severity) {}

  std::string file;  // empty for a fault in the options
  int line = 0;      // 1-based; 0 when the fault concerns no one place of the file
  int column = 0;    // 1-based character position in the line (render() shows it as gcc does)
  std::string message;
  Severity severity = Severity::error;
  std::vector<std::string> notes;  // suggestions for the same place, shown after the message
};

// "FILE:LINE:COL: error: message", "FILE: error: message", or "docbuild: error: message" for the
// options; a warning says "warning:", a note "note:" instead. The notes and the source line are not
// part of it.
std::string format(const Diagnostic& d);

// d as a compiler shows it: format(d), the source line with a caret when d has a place in
// source (the bytes of d.file, read in encoding), then each note at the same place. With a
// source the column shown is in unit.
std::string render(const Diagnostic& d, const std::string* source, Encoding encoding,
                   ColumnUnit unit = ColumnUnit::display);

// The column that unit gives to the character number column (1-based; one past the end
// allowed) of line, whose bytes are in encoding: display columns count each character's cells
// (a TAB goes on to the next stop of 8, a byte that is no character takes 1), bytes its offset.
int shown_column(std::string_view line, int column, Encoding encoding, ColumnUnit unit);

// The diagnostics of one run: the first KEPT are kept whole, the rest only counted, so that an
// input of any size costs the same memory.
class DiagnosticList {
 public:
  static constexpr size_t KEPT = DEFAULT_MAX_ERRORS;

  DiagnosticList() = default;
  explicit DiagnosticList(Diagnostic d) { add(std::move(d)); }
  // Keeps the first limit (0: every one).
  explicit DiagnosticList(size_t limit) : limit_(limit == 0 ? SIZE_MAX : limit) {}

  void add(Diagnostic d);
  // Adds d and keeps it whatever the count: for the one message that ends a run early.
  void add_kept(Diagnostic d);
  // Whether a diagnostic added now would only be counted; then count() saves making it.
  bool full() const { return kept_.size() >= limit_; }
  void count() { ++total_; }
  bool empty() const { return total_ == 0; }
  size_t total() const { return total_; }
  size_t dropped() const { return total_ - kept_.size(); }
  const std::vector<Diagnostic>& kept() const { return kept_; }
  // The diagnostic added as number index (from 0), if it was kept.
  Diagnostic* find(size_t index) {
    return index < limit_ && index < kept_.size() ? &kept_[index] : nullptr;
  }

 private:
  size_t limit_ = KEPT;
  std::vector<Diagnostic> kept_;
  size_t total_ = 0;
};

// Thrown by every stage that finds a fault; the run ends with these messages and exit status 1.
class BuildError : public std::runtime_error {
 public:
  explicit BuildError(DiagnosticList diagnostics);
  explicit BuildError(Diagnostic diagnostic) : BuildError(DiagnosticList(std::move(diagnostic))) {}
  BuildError(std::string file, std::string message)
      : BuildError(Diagnostic{std::move(file), 0, 0, std::move(message)}) {}
  const std::vector<Diagnostic>& diagnostics() const { return diagnostics_.kept(); }
  const DiagnosticList& list() const { return diagnostics_; }

  // The warnings of the run that failed, shown with its errors.
  void attach_warnings(DiagnosticList warnings) { warnings_ = std::move(warnings); }
  const DiagnosticList& warnings() const { return warnings_; }

  // The text of the document the diagnostics point into, for showing their lines.
  void attach_source(std::shared_ptr<const std::string> bytes) { source_ = std::move(bytes); }
  const std::shared_ptr<const std::string>& source() const { return source_; }

 private:
  DiagnosticList diagnostics_;
  DiagnosticList warnings_;
  std::shared_ptr<const std::string> source_;
};

// A fault in the command line: reported as "docbuild: error: message" with a hint to --help, and
// exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A byte as authors see it in messages: "E0h".
std::string hex_byte(unsigned value);

}  // namespace docbuild
