// SPDX-License-Identifier: MIT
#include "tests/fuzz/image_invariants.h"

namespace fuzz {
namespace {

// Walks a document image record by record, using only the image's own bytes. One routine tests the
// size, the line count and then each record's bounds and width, and returns text for the first
// rule that fails. The other routines read the same records without bounds checks, so an image
// must pass that test before it goes to them. All of them take the number of records from the
// header and step from one length byte to the next.
constexpr size_t HEADER_END = 45;
constexpr size_t PSP_BYTES = 256;
constexpr size_t SEGMENT_BYTES = 65536;
constexpr unsigned MAX_CELLS = 80;
constexpr unsigned MAX_PLAIN = 128;  // the size of expand_buffer
constexpr unsigned PAGEVIEW_MAX_LINES = 6144;
constexpr uint8_t TAB = 0x09;

std::string line_prefix(size_t index) { return "line " + std::to_string(index) + ": "; }

}  // namespace

uint16_t image_line_count(std::span<const uint8_t> image) {
  // Low byte first: 00h at offset 3 and 18h at offset 4 give 1800h, or 6144 lines. The image must
  // hold at least five bytes.
  return static_cast<uint16_t>(image[3] | (image[4] << 8));
}

std::optional<std::string> image_rule_broken(std::span<const uint8_t> image, uint16_t records_start,
                                             ImageRules rules) {
  // Must come first: the count and markup reads below index the header without a check.
  if (image.size() < HEADER_END) return "shorter than its header";
  // The sum must stay below 65536, so 65279 bytes is the largest image accepted.
  if (PSP_BYTES + image.size() >= SEGMENT_BYTES) return "image and PSP do not fit one segment";
  if (records_start < HEADER_END || records_start > image.size())
    return "records_start outside the image";
  const unsigned count = image_line_count(image);
  if (count == 0) return "no line";
  if (rules.pageview_line_limit && count > PAGEVIEW_MAX_LINES)
    return "more lines than 256 pages hold";

  // Pairs 1 to 3 are markup; when two share a character it is still markup either way.
  const uint8_t markup[3] = {image[8], image[10], image[12]};
  size_t pos = records_start;
  for (size_t line = 0; line < count; ++line) {
    // Tested before the length byte is read, since the previous record may end exactly at the end
    // of the image.
    if (pos >= image.size())
      return line_prefix(line) + "missing: the image ends before line_count records";
    const size_t length = image[pos];
    if (pos + 1 + length > image.size())
      return line_prefix(line) + "runs past the end of the image";
    unsigned cells = 0, plain = 0;
    for (size_t i = 0; i < length; ++i) {
      const uint8_t b = image[pos + 1 + i];
      // TAB is tested before markup, so it takes 8 cells even if a pair names 09h as its
      // character.
      if (b == TAB) {
        cells += 8;
        plain += 8;
        continue;
      }
      plain += 1;
      if (b != markup[0] && b != markup[1] && b != markup[2]) cells += 1;
    }
    if (cells > MAX_CELLS) return line_prefix(line) + std::to_string(cells) + " cells";
    if (plain > MAX_PLAIN)
      return line_prefix(line) + std::to_string(plain) + " bytes of plain text";
    pos += 1 + length;
  }
  // The count and the bytes must agree both ways: too few records fail in the loop, left-over
  // bytes here.
  if (pos != image.size()) return "bytes after the last record";
  return std::nullopt;
}

std::vector<uint8_t> plain_text(std::span<const uint8_t> image, uint16_t records_start) {
  std::vector<uint8_t> out;
  out.reserve(image.size() * 2);
  size_t pos = records_start;
  for (unsigned i = 0, n = image_line_count(image); i < n; ++i) {
    const size_t length = image[pos];
    // Starts at 1 to skip the length byte; a record of length 0 gives just CR LF.
    for (size_t k = 1; k <= length; ++k) {
      const uint8_t b = image[pos + k];
      if (b == TAB) {
        out.insert(out.end(), 8, ' ');
      } else {
        out.push_back(b);
      }
    }
    out.push_back(0x0D);
    out.push_back(0x0A);
    pos += 1 + length;
  }
  return out;
}

std::vector<std::vector<uint8_t>> stored_lines(std::span<const uint8_t> image,
                                               uint16_t records_start) {
  std::vector<std::vector<uint8_t>> lines;
  size_t pos = records_start;
  for (unsigned i = 0, n = image_line_count(image); i < n; ++i) {
    const size_t length = image[pos];
    lines.emplace_back(image.begin() + static_cast<std::ptrdiff_t>(pos + 1),
                       image.begin() + static_cast<std::ptrdiff_t>(pos + 1 + length));
    pos += 1 + length;
  }
  return lines;
}

}  // namespace fuzz
