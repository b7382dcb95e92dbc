// SPDX-License-Identifier: MIT
#include "tools/docbuild/line_rules.h"

#include <algorithm>

#include "cp437/cp437.h"
#include "docimage/document_image.h"

namespace docbuild {
namespace {

// Measures stored lines and reports those that the chosen program cannot take. There are two
// measures: screen cells, where markup counts 0, and plain length, where it counts 1; a TAB counts
// 8 in both. column_past finds the byte that passes a limit, and check_line turns its place into a
// source column through origins. line_width and plain_length add up the same costs for the whole
// line, so the total in a message fits the column it names.
constexpr unsigned LISTPRINT_MAX_LINE_BYTES = 80;
constexpr const char* WRAP_NOTE = "--wrap breaks lines that are too wide at word boundaries";

bool is_markup(uint8_t b, const std::array<uint8_t, 3>& markup) {
  return std::find(markup.begin(), markup.end(), b) != markup.end();
}

// The 1-based column of the byte that makes the running total pass limit, or 0.
int column_past(const LineBytes& line, unsigned limit,
                unsigned (*cost)(uint8_t, const std::array<uint8_t, 3>&),
                const std::array<uint8_t, 3>& markup) {
  unsigned total = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    total += cost(line[i], markup);
    // Exactly limit still fits. With limit 80, 79 letters and a TAB come to 87 at byte 80, so the
    // result is 80.
    if (total > limit) return static_cast<int>(i) + 1;
  }
  return 0;
}

unsigned cell_cost(uint8_t b, const std::array<uint8_t, 3>& markup) {
  // Tested before markup, so a TAB costs 8 even if it is also a markup character, as in
  // LineDecoder::put.
  if (b == TAB) return TAB_WIDTH;
  return is_markup(b, markup) ? 0 : 1;
}

unsigned plain_cost(uint8_t b, const std::array<uint8_t, 3>&) { return b == TAB ? TAB_WIDTH : 1; }

}  // namespace

std::array<uint8_t, 3> markup_characters(const std::array<MarkupPair, 4>& pairs) {
  // The fourth pair's character is left out, so it costs a cell like any other unless it equals
  // one of these three.
  return {pairs[0].character, pairs[1].character, pairs[2].character};
}

unsigned line_width(const LineBytes& line, const std::array<uint8_t, 3>& markup) {
  unsigned width = 0;
  for (uint8_t b : line) width += cell_cost(b, markup);
  return width;
}

unsigned plain_length(const LineBytes& line) {
  unsigned length = 0;
  for (uint8_t b : line) length += plain_cost(b, {});
  return length;
}

// Adds at most one problem for a line, for the first rule it breaks.
void check_line(const std::string& file, int number, const LineBytes& line,
                const std::vector<uint32_t>& origins, const BuildOptions& options,
                DiagnosticList& problems) {
  const auto markup = markup_characters(options.markup_pairs);
  // The source column of stored byte column (1-based).
  const auto source_column = [&](int column) {
    const size_t i = static_cast<size_t>(column) - 1;
    // After an expanded TAB, an x is stored in column 9, but origins[8] is 1, which gives source
    // column 2.
    return i < origins.size() ? static_cast<int>(origins[i]) + 1 : column;
  };
  if (options.program == Program::listprint) {
    // listprint prints a line as stored: a markup byte would reach the printer as a glyph.
    const auto m =
        std::find_if(line.begin(), line.end(), [&](uint8_t b) { return is_markup(b, markup); });
    if (m != line.end()) {
      problems.add({file, number, source_column(static_cast<int>(m - line.begin()) + 1),
                    "markup character " + hex_byte(*m) + " ('" + cp437::utf8(cp437::glyph(*m)) +
                        "'); listprint prints lines as they are and takes no markup"});
      return;
    }
    if (const int column = column_past(line, LISTPRINT_MAX_LINE_BYTES, plain_cost, markup)) {
      Diagnostic d{file, number, source_column(column),
                   "line is " + std::to_string(plain_length(line)) +
                       " bytes long once TABs are expanded; listprint prints at most 80"};
      if (options.wrap == 0) d.notes.push_back(WRAP_NOTE);
      problems.add(std::move(d));
      return;
    }
  }
  // A listprint line that got this far passes both checks below: its plain length is at most 80,
  // and its cells are never more than that.
  if (const int column = column_past(line, MAX_LINE_CELLS, cell_cost, markup)) {
    // Expanded TABs are blanks by now: only a TAB kept counts 8.
    const bool tabs_kept = options.tabs == Tabs::keep || options.encoding == Encoding::cp437;
    Diagnostic d{file, number, source_column(column),
                 "line is " + std::to_string(line_width(line, markup)) +
                     " cells wide; at most 80 fit on the screen (" +
                     (tabs_kept ? "TAB counts 8, markup 0)" : "markup counts 0)")};
    if (options.wrap == 0) d.notes.push_back(WRAP_NOTE);
    problems.add(std::move(d));
  } else if (const int column = column_past(line, MAX_LINE_BYTES, plain_cost, markup)) {
    // Only markup can bring a line here: 70 letters and 60 markup bytes fill 70 cells but make 130
    // bytes, one too many from byte 129 on.
    problems.add({file, number, source_column(column),
                  "line is " + std::to_string(plain_length(line)) +
                      " bytes long once TABs are expanded; at most 128 fit the line buffer"});
  }
}

}  // namespace docbuild
