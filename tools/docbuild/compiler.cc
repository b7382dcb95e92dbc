// SPDX-License-Identifier: MIT
#include "tools/docbuild/compiler.h"

#include <algorithm>
#include <optional>

#include "tools/docbuild/diagnostic.h"
#include "tools/docbuild/document_warnings.h"
#include "tools/docbuild/encoding_guess.h"
#include "tools/docbuild/line_decoder.h"
#include "tools/docbuild/line_rules.h"
#include "tools/docbuild/line_wrap.h"
#include "tools/docbuild/source_text.h"

namespace docbuild {
namespace {

// The header holds the line count in 16 bits.
constexpr size_t MAX_LINES = 65535;

std::string count(size_t n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// The records so far: every stored line's bytes, whether it is kept or not.
struct RecordTally {
  size_t used = 0;                     // bytes of records of every line so far
  size_t stored = 0;                   // lines: a source line broken by --wrap gives several
  std::optional<size_t> budget_fault;  // which diagnostic tells where the budget ran out
};

// The stored line n (1-based) is one past what the program or --expect-lines takes.
void check_line_count(const std::string& file, int number, size_t n, const BuildOptions& options,
                      DiagnosticList& problems) {
  const bool pageview = options.program == Program::pageview;
  const size_t max_lines = pageview ? MAX_PAGEVIEW_LINES : MAX_LINES;
  if (n == max_lines + 1) {
    problems.add({file, number, 1,
                  pageview ? "one line too many: pageview takes at most 6144 lines "
                             "(256 pages of 24 lines)"
                           : "one line too many: a document holds at most 65535 lines"});
  }
  if (options.expect_lines && n == *options.expect_lines + 1) {
    problems.add({file, number, 1,
                  "one line more than --expect-lines " + std::to_string(*options.expect_lines) +
                      " asks for"});
  }
}

// Counts the piece's record and tells where the first one that does not fit starts.
void check_fits(const std::string& file, int number, const StoredLine& piece,
                const RecordBudget& budget, RecordTally& tally, DiagnosticList& problems) {
  const size_t need = 1 + piece.bytes.size();
  if (!tally.budget_fault && tally.used + need > budget.capacity) {
    const size_t left = budget.capacity - tally.used;
    tally.budget_fault = problems.total();
    // The column of the first character that does not fit (1 when not even the length does).
    const int column = left >= 1 && left <= piece.origins.size()
                           ? static_cast<int>(piece.origins[left - 1]) + 1
                           : static_cast<int>(std::max<size_t>(left, 1));
    problems.add({file, number, column,
                  "the document does not fit: this line needs " + count(need, "byte") +
                      " (its length byte and " + count(piece.bytes.size(), "character") +
                      "), but only " + std::to_string(left) + " of the " +
                      std::to_string(budget.capacity) + " bytes that " + budget.holder +
                      " holds for lines are left"});
  }
  tally.used += need;
}

// What only the end of the document tells: a cut source, no lines, fewer than --expect-lines,
// and by how much the lines miss the budget.
void check_document_end(const std::string& file, std::string_view content, int number,
                        int last_characters, bool cut, const BuildOptions& options,
                        const RecordBudget& budget, const RecordTally& tally,
                        DiagnosticList& problems) {
  if (cut) {
    problems.add_kept({file, std::max(number, 1), last_characters + 1,
                       "docbuild reads no further than the first " +
                           std::to_string(content.size()) + " bytes: no document longer than " +
                           std::to_string(MAX_SOURCE_BYTES) + " bytes fits a program"});
  }
  if (number == 0) {
    problems.add({file, 1, 1, "no lines: a document needs at least one"});
  } else if (options.expect_lines && tally.stored < *options.expect_lines) {
    problems.add({file, number, last_characters + 1,
                  "the document ends after " + count(tally.stored, "line") +
                      "; --expect-lines asks for " + std::to_string(*options.expect_lines)});
  }
  if (tally.budget_fault) {
    if (Diagnostic* d = problems.find(*tally.budget_fault)) {
      d->notes.push_back(std::string(cut ? "the lines read so far" : "all the lines") + " take " +
                         std::to_string(tally.used) + " bytes, " +
                         std::to_string(tally.used - budget.capacity) + " more than fit");
    }
  }
}

// With --werror every warning kept is an error, and every one counted too.
void promote_warnings(const BuildOptions& options, DiagnosticList& warnings,
                      DiagnosticList& problems) {
  if (!options.werror) return;
  for (Diagnostic d : warnings.kept()) {
    d.severity = Severity::error;
    d.message += " [--werror]";
    problems.add(std::move(d));
  }
  for (size_t i = warnings.kept().size(); i < warnings.total(); ++i) problems.count();
  warnings = DiagnosticList(options.max_errors);
}

}  // namespace

CompiledDocument compile_source(const std::string& file, std::string_view content,
                                const BuildOptions& options, const RecordBudget& budget, bool cut,
                                DiagnosticList* warnings_out) {
  DiagnosticList problems(options.max_errors);
  DiagnosticList warnings(options.max_errors);
  CompiledDocument out;

  SourceLines lines(content, options.encoding == Encoding::utf8);
  LineDecoder decoder(options.encoding, options.tabs, markup_characters(options.markup_pairs),
                      options.replace);
  ByteOrigins origins;
  std::optional<size_t> first_invalid_utf8;
  std::string_view text;
  int number = 0;
  LineBytes line;
  RecordTally tally;
  int last_characters = 0;  // of the last line read, before an empty one's blank
  const auto markup = markup_characters(options.markup_pairs);
  while (lines.next(text, number)) {
    decoder.decode(file, number, text, line, origins, problems, first_invalid_utf8);
    last_characters = origins.empty() ? 0 : static_cast<int>(origins.back()) + 1;
    if (line.empty()) {
      line.push_back(' ');
      origins.push_back(0);
    }
    // listprint takes no markup at all: check_line says so.
    if (options.program != Program::listprint)
      check_markup(file, number, line, origins, markup, warnings);
    std::vector<StoredLine> pieces;
    if (options.wrap != 0) {
      pieces = wrap_line(line, origins, options.wrap, markup);
    } else {
      pieces.push_back({line, origins});
    }
    for (const StoredLine& piece : pieces) {
      check_line(file, number, piece.bytes, piece.origins, options, problems);
      check_line_count(file, number, ++tally.stored, options, problems);
      check_fits(file, number, piece, budget, tally, problems);
      if (problems.empty()) append_record(out.records, piece.bytes);
    }
  }

  check_document_end(file, content, number, last_characters, cut, options, budget, tally, problems);
  if (first_invalid_utf8) {
    if (Diagnostic* d = problems.find(*first_invalid_utf8))
      d->notes.push_back(invalid_utf8_note(content, markup));
  } else if (!problems.empty()) {
    if (const auto note = utf8_read_as_8bit_note(content, options.encoding)) {
      if (Diagnostic* d = problems.find(0)) d->notes.push_back(*note);
    }
  }
  if (lines.old_mac_line_ends()) {
    warnings.add({file, 0, 0,
                  "old Mac line ends: convert them (each CR alone is read as the end of a line)",
                  Severity::warning});
  }
  report_warnings(file, decoder.report(), warnings);
  if (!options.device_export_name.empty()) {
    warnings.add({file, 0, 0,
                  "'" + options.device_export_name +
                      "' is a DOS device name, which cannot name the export: Alt-D writes " +
                      options.export_name + " (--export-name names another)",
                  Severity::warning});
  }
  promote_warnings(options, warnings, problems);
  if (warnings_out != nullptr) *warnings_out = std::move(warnings);
  if (!problems.empty()) throw BuildError(std::move(problems));

  out.line_count = static_cast<uint16_t>(tally.stored);
  if (options.title) out.title_block = title_block(*options.title);
  out.header = document_header(options, out.line_count);
  return out;
}

}  // namespace docbuild
