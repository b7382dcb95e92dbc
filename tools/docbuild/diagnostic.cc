// SPDX-License-Identifier: MIT
#include "tools/docbuild/diagnostic.h"

#include <uniwidth.h>

#include <algorithm>
#include <cstdio>

#include "docimage/document_image.h"
#include "tools/docbuild/line_decoder.h"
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

int shown_column(std::string_view line, int column, Encoding encoding, ColumnUnit unit) {
  // A column of 0 means no one place in the line, so it is passed through unconverted.
  if (column < 1) return column;
  std::vector<SourceCharacter> characters;
  // Only the characters before the wanted one count: shown starts at 1 and grows by the width of
  // each.
  LineDecoder(encoding).characters(line, 0, static_cast<size_t>(column - 1), characters);
  int shown = 1;
  for (const SourceCharacter& ch : characters) {
    if (unit == ColumnUnit::byte) {
      shown += static_cast<int>(ch.length);
    } else if (ch.code_point && *ch.code_point == TAB) {
      // (shown - 1) % TAB_WIDTH is the distance from the last stop. With stops of 8, a TAB at
      // column 3 adds 8 - 2 = 6 and leads to column 9.
      shown += TAB_WIDTH - (shown - 1) % TAB_WIDTH;
    } else if (!ch.code_point || encoding == Encoding::cp437) {
      ++shown;
    } else {
      // A combining mark has width 0 and a wide East Asian character 2, so the result can differ
      // from the character count either way.
      const int cells = uc_width(static_cast<ucs4_t>(*ch.code_point), "UTF-8");
      shown += cells < 0 ? 1 : cells;  // a control takes one, as a byte that is no character
    }
  }
  // Past the end of the line: as many columns on as characters.
  return shown + std::max(0, column - 1 - static_cast<int>(characters.size()));
}

std::string render(const Diagnostic& d, const std::string* source, Encoding encoding,
                   ColumnUnit unit) {
  // Works on a copy because only the printed column changes; the excerpt is still given d.column,
  // the character position.
  Diagnostic shown = d;
  std::string excerpt;
  if (source != nullptr && d.line > 0) {
    const std::string_view line = source_line(*source, d.line, encoding == Encoding::utf8);
    // An empty file has no line 1 to show.
    if (!line.empty() || !source->empty())
      excerpt = source_excerpt(line, d.line, d.column, encoding);
    shown.column = shown_column(line, d.column, encoding, unit);
  }
  std::string text = format(shown) + "\n" + excerpt;
  // Notes take the converted column too, so that they name the same place as the message above
  // them.
  for (const std::string& note : d.notes)
    text += format(Diagnostic{d.file, d.line, shown.column, note, Severity::note}) + "\n";
  return text;
}

// Diagnostics are dropped only once the list is full, so up to limit_ an entry's index in kept_
// equals the value of total() just before it was added. find() relies on this.
void DiagnosticList::add(Diagnostic d) {
  ++total_;
  if (kept_.size() < limit_) kept_.push_back(std::move(d));
}

// Past the limit, the entry's index in kept_ may no longer match its number, which is why find()
// refuses any index from limit_ on.
void DiagnosticList::add_kept(Diagnostic d) {
  ++total_;
  kept_.push_back(std::move(d));
}

// what() carries just the first message. The base class is initialised before the member, so the
// list is read here before it is moved from.
BuildError::BuildError(DiagnosticList diagnostics)
    : std::runtime_error(diagnostics.empty() ? std::string("build failed")
                                             : format(diagnostics.kept().front())),
      diagnostics_(std::move(diagnostics)) {}

std::string hex_byte(unsigned value) {
  // The mask limits the text to two digits, the h and the terminator, well within 8 bytes.
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", value & 0xFFu);
  return text;
}

}  // namespace docbuild
