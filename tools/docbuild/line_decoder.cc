// SPDX-License-Identifier: MIT
#include "tools/docbuild/line_decoder.h"

#include <unictype.h>
#include <uninorm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "cp437/cp437.h"
#include "docimage/document_image.h"
#include "tools/docbuild/source_excerpt.h"
#include "tools/docbuild/suggestions.h"

namespace docbuild {
namespace {

// Turns a source line into code page 437 bytes, each paired with the index of the character it
// came from. decode splits the line by encoding: cp437 bytes are copied straight through, UTF-8 is
// composed cluster by cluster, and the single-byte encodings go through a SingleByteDecoder.
// Outside cp437 each resulting character goes to store, which maps, expands, drops, replaces or
// reports it, and put appends the bytes and counts screen cells. The cell count restarts with each
// line, while the report and the once-only note about --replace last as long as the LineDecoder.
std::string code_point_name(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// Why c cannot be stored, for a character that has no plain code page 437 byte.
std::string refusal(char32_t c) {
  if (c == 0x00) return "control character U+0000; byte 00h (an anchor) needs --encoding cp437";
  if (c < 0x20 || c == 0x7F) {
    // A control character has the same number as its byte, so U+0007 leads to the glyph of byte 7,
    // a bullet.
    const uint8_t b = static_cast<uint8_t>(c);
    return "control character " + code_point_name(c) + "; write its glyph '" +
           cp437::utf8(cp437::glyph(b)) + "' for byte " + hex_byte(b) + ", or use --encoding cp437";
  }
  // No glyph is offered here: the code page 437 byte of the same number is an unrelated character,
  // such as a capital C with cedilla for U+0080.
  if (c >= 0x80 && c < 0xA0) return "control character " + code_point_name(c);
  // The character itself only where it shows as what it is.
  if (!printable(c)) return code_point_name(c) + " has no code page 437 byte";
  return code_point_name(c) + " '" + cp437::utf8(c) + "' has no code page 437 byte";
}

std::optional<char32_t> windows1252_character(uint8_t byte) {
  // Made on the first call and kept, because the caller's own single_byte_ decodes Latin-1 when
  // this is needed.
  static SingleByteDecoder windows1252("WINDOWS-1252");
  return windows1252.character(byte);
}

}  // namespace

LineDecoder::LineDecoder(Encoding encoding, Tabs tabs, const std::array<uint8_t, 3>& markup,
                         bool replace)
    : encoding_(encoding), tabs_(tabs), markup_(markup), replace_(replace) {
  // For utf8 and cp437 single_byte_ stays null, so only code for the two single-byte encodings may
  // use it.
  if (encoding == Encoding::latin1)
    single_byte_ = std::make_unique<SingleByteDecoder>("ISO-8859-1");
  if (encoding == Encoding::windows1252)
    single_byte_ = std::make_unique<SingleByteDecoder>("WINDOWS-1252");
}

// Characters come out as the file has them, with no composing, TAB expansion or mapping, so their
// numbers match source columns.
bool LineDecoder::characters(std::string_view text, size_t first, size_t count,
                             std::vector<SourceCharacter>& out) {
  out.clear();
  if (encoding_ == Encoding::utf8) {
    size_t pos = 0, index = 0;
    // UTF-8 characters differ in length, so those before first must be decoded too, just to step
    // over them. With first 2 and count 3 the loop stops at index 5, and bytes left over mean that
    // more follow.
    for (; pos < text.size() && index < first + count; ++index) {
      const cp437::Utf8Char ch = cp437::decode_utf8(text, pos);
      if (index >= first)
        out.push_back({ch.code_point, static_cast<uint8_t>(text[pos]), ch.length});
      pos += ch.length;
    }
    return pos < text.size();
  }
  // One byte, one character.
  const std::string_view part = text.substr(std::min(first, text.size()), count);
  if (encoding_ == Encoding::cp437) {
    // Here a missing code point does not mean a bad byte: a cp437 character is known by its byte
    // alone.
    for (char c : part) out.push_back({std::nullopt, static_cast<uint8_t>(c), 1});
  } else {
    decoded_.clear();
    single_byte_->decode(part, decoded_);
    for (size_t i = 0; i < part.size(); ++i)
      out.push_back({decoded_[i], static_cast<uint8_t>(part[i]), 1});
  }
  return first + count < text.size();
}

// out and origins grow in step, so origins[i] always belongs to out[i]; check_line depends on this
// to name source columns.
void LineDecoder::decode(const std::string& file, int line, std::string_view text, LineBytes& out,
                         ByteOrigins& origins, DiagnosticList& problems,
                         std::optional<size_t>& first_invalid_utf8) {
  out.clear();
  origins.clear();
  cells_ = 0;
  switch (encoding_) {
    case Encoding::cp437:
      // These bytes bypass store, so a TAB stays a TAB whatever tabs_ says, and nothing is tallied
      // or reported.
      out.assign(text.begin(), text.end());
      for (size_t i = 0; i < text.size(); ++i) origins.push_back(static_cast<uint32_t>(i));
      return;
    case Encoding::utf8: {
      line_characters_.clear();
      for (size_t pos = 0; pos < text.size();) {
        const cp437::Utf8Char ch = cp437::decode_utf8(text, pos);
        line_characters_.push_back({ch.code_point, static_cast<uint8_t>(text[pos]), ch.length});
        pos += ch.length;
      }
      // Decomposed text (u and U+0308) is composed first: code page 437 has many of the
      // composed letters. What a cluster gives stands in the column of its first character.
      for (size_t i = 0; i < line_characters_.size();) {
        // A cluster is a character and the combining marks right behind it: for u, U+0308, x it
        // ends at index 2. An invalid byte has no code point and ends the cluster.
        size_t end = i + 1;
        while (end < line_characters_.size() && line_characters_[end].code_point &&
               uc_combining_class(static_cast<ucs4_t>(*line_characters_[end].code_point)) != 0)
          ++end;
        const int column = static_cast<int>(i) + 1;
        if (end - i > 1 && line_characters_[i].code_point) {
          std::vector<uint32_t> cluster;
          // Each entry has a code point to read: the first was just tested, and the loop above
          // took in only marks that have one.
          for (size_t k = i; k < end; ++k) cluster.push_back(*line_characters_[k].code_point);
          size_t length = 0;
          uint32_t* composed =
              u32_normalize(UNINORM_NFC, cluster.data(), cluster.size(), nullptr, &length);
          if (composed != nullptr) {
            // More than one character can remain, since a mark with no composed form stays
            // separate; store then judges each by itself.
            for (size_t k = 0; k < length; ++k) {
              store(file, line, column, {composed[k], line_characters_[i].byte, 1}, out, origins,
                    problems, first_invalid_utf8);
            }
            // With no buffer passed in, u32_normalize allocates the result and leaves it to the
            // caller to free.
            std::free(composed);
            i = end;
            continue;
          }
        }
        // Reached by a lone character, by marks behind an invalid byte, and when normalizing
        // fails. Each character then keeps its own column.
        for (; i < end; ++i) {
          store(file, line, static_cast<int>(i) + 1, line_characters_[i], out, origins, problems,
                first_invalid_utf8);
        }
      }
      return;
    }
    case Encoding::latin1:
    case Encoding::windows1252:
      decoded_.clear();
      single_byte_->decode(text, decoded_);
      // Needs decoded_ to hold one entry per byte of text, undefined bytes included.
      for (size_t i = 0; i < text.size(); ++i) {
        store(file, line, static_cast<int>(i) + 1, {decoded_[i], static_cast<uint8_t>(text[i]), 1},
              out, origins, problems, first_invalid_utf8);
      }
      return;
  }
}

// column counts from 1 and origins from 0. The cells counted here tell store where the next TAB
// stop lies, so every stored byte outside cp437 must come through this method.
void LineDecoder::put(uint8_t byte, int column, LineBytes& out, ByteOrigins& origins) {
  out.push_back(byte);
  origins.push_back(static_cast<uint32_t>(column - 1));
  if (byte == TAB) {
    cells_ += TAB_WIDTH;
  } else if (std::find(markup_.begin(), markup_.end(), byte) == markup_.end()) {
    ++cells_;
  }
}

// The first case that fits ends the work, so their order matters: TAB, no-break space and soft
// hyphen come before the general mapping, then --replace, and last '?' with a problem counted.
void LineDecoder::store(const std::string& file, int line, int column, const SourceCharacter& ch,
                        LineBytes& out, ByteOrigins& origins, DiagnosticList& problems,
                        std::optional<size_t>& first_invalid_utf8) {
  if (ch.code_point && *ch.code_point == TAB && tabs_ == Tabs::expand) {
    // To the next stop of 8 cells on the screen, where the editor put the next column.
    do {
      // At least one blank is written: from cell 3 five blanks lead to 8, and from cell 8 eight
      // lead to 16.
      put(' ', column, out, origins);
    } while (cells_ % TAB_WIDTH != 0);
    return;
  }
  if (ch.code_point && *ch.code_point == 0xA0) {
    // Byte FFh, the no-break space of code page 437, is pageview's F3 anchor, not a blank.
    put(' ', column, out, origins);
    report_.no_break_spaces.add(line, column);
    return;
  }
  if (ch.code_point && *ch.code_point == 0xAD) {
    // Nothing is stored, so origins skips this character's index and the columns after it stay
    // right.
    report_.soft_hyphens.add(line, column);  // the programs break no words
    return;
  }
  // A TAB is stored as TAB; the glyph of 09h cannot be.
  const std::optional<uint8_t> b = !ch.code_point          ? std::nullopt
                                   : *ch.code_point == TAB ? std::optional<uint8_t>(TAB)
                                                           : cp437::byte_of(*ch.code_point);
  // The glyph of 09h also maps to TAB, but storing it would turn a visible character into a jump,
  // so only a real TAB passes.
  if (b && (*b != TAB || *ch.code_point == TAB)) {
    put(*b, column, out, origins);
    return;
  }
  // A character that --replace could replace (controls keep their own advice).
  const bool replaceable = ch.code_point && *ch.code_point != TAB &&
                           !cp437::byte_of(*ch.code_point) && *ch.code_point >= 0xA0;
  const auto replacement =
      replaceable && replace_ ? std::optional(replacement_for(*ch.code_point)) : std::nullopt;
  // A character without a plain form has no replacement even with --replace, and goes on to be
  // reported.
  if (replace_ && replacement) {
    // Every byte of the replacement gets the column of the one character it stands for.
    for (char r : *replacement) put(static_cast<uint8_t>(r), column, out, origins);
    report_.replaced.add(line, column);
    const auto known = std::find_if(report_.replacements.begin(), report_.replacements.end(),
                                    [&](const auto& r) { return r.first == *ch.code_point; });
    if (known == report_.replacements.end())
      report_.replacements.emplace_back(*ch.code_point, *replacement);
    return;
  }
  put('?', column, out, origins);
  // Must come before the problem is counted or added: with 4 problems so far, this one gets number
  // 4, counting from 0.
  if (!ch.code_point && encoding_ == Encoding::utf8 && !first_invalid_utf8)
    first_invalid_utf8 = problems.total();
  if (problems.full()) {
    problems.count();  // past the kept messages, making one would be for nothing
    return;
  }
  Diagnostic d = fault(file, line, column, ch);
  // Placed after the check for a full list, so the single note is not used up on a problem that is
  // only counted.
  if (replaceable && !replace_told_) {
    d.notes.push_back("--replace writes the plain form in place of every such character");
    replace_told_ = true;
  }
  problems.add(std::move(d));
}

// Goes from the special cases to the general refusal; the missing code point must come first, as
// all later tests read it.
Diagnostic LineDecoder::fault(const std::string& file, int line, int column,
                              const SourceCharacter& ch) const {
  if (!ch.code_point) {
    if (encoding_ == Encoding::utf8)
      return {file, line, column, "invalid UTF-8 (byte " + hex_byte(ch.byte) + ")"};
    return {file, line, column,
            "byte " + hex_byte(ch.byte) + " is no character in " +
                std::string(encoding_name(encoding_))};
  }
  const char32_t c = *ch.code_point;
  // Only the glyph gets here, since store has already dealt with a real TAB.
  if (cp437::byte_of(c) == TAB) {
    return {file, line, column,
            code_point_name(c) + " '" + cp437::utf8(c) +
                "' is the glyph of byte 09h, which a line can only hold as TAB"};
  }
  if (encoding_ == Encoding::latin1 && c >= 0x80 && c < 0xA0) {
    // Latin-1 has only controls here; an editor that wrote such bytes wrote Windows-1252.
    Diagnostic d{file, line, column,
                 "byte " + hex_byte(ch.byte) + " is a control character in Latin-1"};
    // Byte 80h, for example, is the euro sign there. A byte with no character in Windows-1252 gets
    // the message without the note.
    if (const auto w = windows1252_character(ch.byte)) {
      d.notes.push_back("in Windows-1252 it is '" + cp437::utf8(*w) +
                        "': try --encoding windows-1252");
    }
    return d;
  }
  Diagnostic d{file, line, column, refusal(c)};
  if (const auto note = suggestion_for(c)) d.notes.push_back(*note);
  return d;
}

}  // namespace docbuild
