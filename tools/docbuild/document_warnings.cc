// SPDX-License-Identifier: MIT
#include "tools/docbuild/document_warnings.h"

#include <unictype.h>

#include <algorithm>

#include "cp437/cp437.h"

namespace docbuild {
namespace {

// Turns two sources of doubt into warnings on a shared DiagnosticList. check_markup() scans the
// stored bytes of one line and maps each find back to its column in the source. report_warnings()
// takes the tallies of a decoded document and gives each kind that occurred one warning through
// tally_warning(), which stays silent on a count of zero.
bool is_markup(uint8_t b, const std::array<uint8_t, 3>& markup) {
  return std::find(markup.begin(), markup.end(), b) != markup.end();
}

// Markup is ruled out first because its glyph may itself be alphabetic: with E0h (α) as markup,
// neither α in "aααb" counts as a letter beside the other.
bool is_letter(uint8_t b, const std::array<uint8_t, 3>& markup) {
  return !is_markup(b, markup) && uc_is_alpha(static_cast<ucs4_t>(cp437::glyph(b)));
}

// Appended, not operator+: gcc 12 at -O3 warns of an overlapping memcpy there (-Wrestrict, a
// false positive of its own string code).
std::string glyph_of(uint8_t b) {
  std::string quoted = "'";
  return quoted.append(cp437::utf8(cp437::glyph(b))).append("'");
}

// message at the first place of tally, with how many there are and the next places.
void tally_warning(const std::string& file, const Tally& tally, std::string message,
                   std::string advice, DiagnosticList& warnings) {
  if (tally.count == 0) return;
  if (tally.count > 1) message += " (" + std::to_string(tally.count) + " times)";
  Diagnostic d{file, tally.places[0].first, tally.places[0].second, std::move(message),
               Severity::warning};
  if (tally.places.size() > 1) {
    // Lines only: the message's column is shown in the unit asked for, these are not.
    std::string also = tally.places.size() > 2 ? "also on lines" : "also on line";
    for (size_t i = 1; i < tally.places.size(); ++i)
      also += (i > 1 ? ", " : " ") + std::to_string(tally.places[i].first);
    if (tally.places.size() == Tally::PLACES) also += ", ...";
    d.notes.push_back(also);
  }
  if (!advice.empty()) d.notes.push_back(std::move(advice));
  warnings.add(std::move(d));
}

}  // namespace

void check_markup(const std::string& file, int number, const LineBytes& line,
                  const ByteOrigins& origins, const std::array<uint8_t, 3>& markup,
                  DiagnosticList& warnings) {
  // origins counts from 0 and must have an entry for each byte of line that is reported;
  // diagnostics count columns from 1.
  const auto column = [&](size_t i) { return static_cast<int>(origins[i]) + 1; };
  for (size_t m = 0; m < markup.size(); ++m) {
    const uint8_t c = markup[m];
    // Searches only the entries before m: for {E0h, E2h, E2h} the third finds the second and is
    // skipped, so no warning comes twice.
    if (std::find(markup.begin(), markup.begin() + static_cast<ptrdiff_t>(m), c) !=
        markup.begin() + static_cast<ptrdiff_t>(m))
      continue;  // a character two pairs share is looked at once
    size_t count = 0, last = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] != c) continue;
      ++count;
      last = i;
      // The bounds are tested before the neighbours are read; a character at either end of the
      // line is never between letters.
      if (i > 0 && i + 1 < line.size() && is_letter(line[i - 1], markup) &&
          is_letter(line[i + 1], markup)) {
        warnings.add({file, number, column(i),
                      "markup character " + hex_byte(c) + " (" + glyph_of(c) +
                          ") between letters reads like prose, but it switches colours and "
                          "shows nothing",
                      Severity::warning});
      }
    }
    // Occurrences switch on and off in turn, so an odd count leaves the last one open: with three,
    // the third is reported. A single one between letters gets this warning as well as the one
    // above.
    if (count % 2 == 1) {
      Diagnostic d{file, number, column(last),
                   "markup character " + hex_byte(c) + " (" + glyph_of(c) +
                       ") is left open: the colour it switches on stays to the end of the line",
                   Severity::warning};
      d.notes.push_back("to show " + glyph_of(c) +
                        " as a character, give its pair another one with --markup");
      warnings.add(std::move(d));
    }
  }
}

void report_warnings(const std::string& file, const DecodeReport& report,
                     DiagnosticList& warnings) {
  tally_warning(file, report.no_break_spaces, "no-break space U+00A0 stored as a blank",
                "byte FFh, the no-break space of code page 437, is the anchor pageview's F3 "
                "finds; write it with --encoding cp437",
                warnings);
  tally_warning(file, report.soft_hyphens,
                "soft hyphen U+00AD dropped: the programs break no words", "", warnings);
  std::string replaced = "characters outside code page 437 replaced:";
  size_t listed = 0;
  for (size_t i = 0; i < report.replacements.size(); ++i) {
    // Skipped before listed is raised, so an empty replacement uses up none of the six places; the
    // seventh that can be shown becomes ", ...".
    if (report.replacements[i].second.empty()) continue;  // an emoji's joiner: nothing to show
    if (listed++ == 6) {
      replaced += ", ...";
      break;
    }
    std::string plain;
    // The replacement is held as code page 437 bytes and is turned into UTF-8 for the message.
    // Without the cast, a byte from 80h up could be negative where char is signed.
    for (char b : report.replacements[i].second)
      plain += cp437::utf8(cp437::glyph(static_cast<uint8_t>(b)));
    replaced += std::string(listed > 1 ? ", " : " ") + "'" +
                cp437::utf8(report.replacements[i].first) + "' by '" + plain + "'";
  }
  // The text is built even when nothing was replaced; a zero count in the tally then drops it.
  tally_warning(file, report.replaced, replaced, "", warnings);
}

}  // namespace docbuild
