// SPDX-License-Identifier: MIT
// From a source line in the document's encoding to the code page 437 bytes a line record stores:
// UTF-8 and the single-byte encodings an author's editor may have saved (Latin-1, Windows-1252)
// map each character to its code page 437 byte; cp437 takes the bytes as they are.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/docbuild/build_options.h"
#include "tools/docbuild/diagnostic.h"
#include "tools/docbuild/single_byte_decoder.h"

namespace docbuild {

using LineBytes = std::vector<uint8_t>;

// One character of a source line as its encoding gives it.
struct SourceCharacter {
  std::optional<char32_t> code_point;  // nothing: an invalid or undefined byte, or a cp437 byte
  uint8_t byte = 0;                    // the first byte of the character in the file
  size_t length = 1;                   // how many bytes of the file it takes
};

// Where each stored byte of a line came from: the 0-based index of its character in the source
// line (a TAB's blanks all come from the TAB).
using ByteOrigins = std::vector<uint32_t>;

// Characters that a line stores other than as they stand, each kind told once for the whole
// document with a count and the first places.
struct Tally {
  static constexpr size_t PLACES = 4;
  size_t count = 0;
  std::vector<std::pair<int, int>> places;  // line and column of the first, on PLACES lines
  void add(int line, int column) {
    ++count;
    // A line once: the characters a cluster composes to share its column.
    if (places.size() < PLACES && (places.empty() || places.back().first != line))
      places.emplace_back(line, column);
  }
};

struct DecodeReport {
  Tally no_break_spaces;  // U+00A0, stored as a blank
  Tally soft_hyphens;     // U+00AD, dropped
  Tally replaced;         // characters outside code page 437 that --replace replaced
  // Each character replaced and what it became (code page 437 bytes), in the order first met.
  std::vector<std::pair<char32_t, std::string>> replacements;
};

class LineDecoder {
 public:
  // tabs and markup matter only for decode(): a TAB is expanded to the next stop of 8 screen
  // cells, where a markup character takes none.
  // replace: a character outside code page 437 that has a plain form (replacement_for) is
  // stored as that form.
  explicit LineDecoder(Encoding encoding, Tabs tabs = Tabs::keep,
                       const std::array<uint8_t, 3>& markup = {}, bool replace = false);

  // What decode() stored other than as it stood, so far.
  const DecodeReport& report() const { return report_; }

  // The characters of text from number first (0-based, one per column) on, at most count of
  // them; returns whether more follow. Only what is asked for is decoded and kept.
  bool characters(std::string_view text, size_t first, size_t count,
                  std::vector<SourceCharacter>& out);

  // Sets out to the code page 437 bytes of text (line number line of file), and origins to where
  // each came from. A character that cannot be stored is reported in problems and stands as '?',
  // so that later checks still see the right columns. The first diagnostic about bytes that are
  // no UTF-8 gets its number (counted from 0 in problems) in first_invalid_utf8, when that is
  // still empty.
  void decode(const std::string& file, int line, std::string_view text, LineBytes& out,
              ByteOrigins& origins, DiagnosticList& problems,
              std::optional<size_t>& first_invalid_utf8);

 private:
  Diagnostic fault(const std::string& file, int line, int column, const SourceCharacter& ch) const;
  // Stores ch (the character of column) in out, or reports it.
  void store(const std::string& file, int line, int column, const SourceCharacter& ch,
             LineBytes& out, ByteOrigins& origins, DiagnosticList& problems,
             std::optional<size_t>& first_invalid_utf8);
  void put(uint8_t byte, int column, LineBytes& out, ByteOrigins& origins);

  Encoding encoding_;
  Tabs tabs_;
  std::array<uint8_t, 3> markup_;
  unsigned cells_ = 0;  // screen cells of the line stored so far
  bool replace_;
  bool replace_told_ = false;  // the note that --replace exists is given once
  DecodeReport report_;
  std::vector<SourceCharacter> line_characters_;
  std::unique_ptr<SingleByteDecoder> single_byte_;
  std::vector<std::optional<char32_t>> decoded_;
};

}  // namespace docbuild
