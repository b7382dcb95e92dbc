// SPDX-License-Identifier: MIT
#include "image_check/image_check.h"

#include <bit>
#include <cstring>

#include "docimage/document_image.h"
#include "image_check/export_name.h"

namespace image_check {
namespace {

// The header is decoded by copying it into DocumentHeader, whose numbers are the PC's
// little-endian ones.
static_assert(std::endian::native == std::endian::little, "DocumentHeader is read in place");

// listview bounds its page moves with signed 16-bit comparisons against line_count.
constexpr unsigned MAX_LISTVIEW_LINES = 32767;

constexpr uint8_t RESERVED_TEXT[16] = {0x0D, 0x0A, ' ', ' ', ' ', ' ', ' ', ' ',
                                       ' ',  ' ',  ' ', ' ', ' ', ' ', ' ', ' '};

std::string line(size_t index) { return "line " + std::to_string(index + 1); }

// listprint has no limit of its own here. Its count still has to match the records that
// image_fault walks.
std::optional<std::string> line_count_fault(unsigned count, Program program) {
  if (count == 0) return "its header counts no lines";
  const auto too_many = [&](unsigned limit) {
    return "its header counts " + std::to_string(count) + " lines, more than " +
           std::string(program_name(program)) + "'s " + std::to_string(limit);
  };
  if (program == Program::pageview && count > MAX_PAGEVIEW_LINES)
    return too_many(MAX_PAGEVIEW_LINES);
  if (program == Program::listview && count > MAX_LISTVIEW_LINES)
    return too_many(MAX_LISTVIEW_LINES);
  return std::nullopt;
}

// Taking the array by reference keeps its size in the type, so sizeof gives 14 and not a pointer's
// size. At least one of the 14 bytes must be the ending zero.
std::optional<std::string> export_name_fault(const char (&field)[14]) {
  size_t length = 0;
  while (length < sizeof field && field[length] != 0) ++length;
  if (length == sizeof field) return "its export file name has no ending 00h";
  for (size_t i = length; i < sizeof field; ++i) {
    if (field[i] != 0) return "its export file name is not filled with 00h after its end";
  }
  // The name stops at the first zero, so it holds none itself. A field of zeros alone gives an
  // empty name, which export_name_problem refuses.
  const std::string name(field, length);
  if (const auto problem = export_name_problem(name))
    return "its export file name '" + name + "' " + *problem;
  return std::nullopt;
}

// The first broken rule is the one reported, in the order count, reserved text, export name.
std::optional<std::string> header_fault(const DocumentHeader& header, Program program) {
  if (auto fault = line_count_fault(header.line_count, program)) return fault;
  if (std::memcmp(header.reserved_text, RESERVED_TEXT, sizeof RESERVED_TEXT) != 0)
    return "its header's reserved text is not 0Dh 0Ah and 14 blanks";
  return export_name_fault(header.export_name);
}

// The first rule that the text of line index breaks, if it breaks one.
std::optional<std::string> record_fault(std::span<const uint8_t> text, size_t index,
                                        const DocumentHeader& header, Program program) {
  // The markup characters come from this image's own header, so the same byte may be markup in one
  // document and text in another. Just the first three pairs count; the fourth pair's character
  // takes a cell like other text.
  const auto is_markup = [&](uint8_t b) {
    for (int pair = 0; pair < 3; ++pair) {
      if (b == header.markup_pairs[pair].character) return true;
    }
    return false;
  };
  // cells is the width on the screen, where markup takes no room; plain is the expanded length,
  // where it takes a byte. Ten TABs and 48 markup characters make 80 cells and 128 bytes, which
  // just meets both limits.
  unsigned cells = 0, plain = 0;
  for (const uint8_t b : text) {
    // A TAB counts its full width wherever it stands, not up to the next stop: 73 characters and a
    // TAB make 81 cells. It is tested before markup, so a TAB is never taken for a markup
    // character.
    if (b == TAB) {
      cells += TAB_WIDTH;
      plain += TAB_WIDTH;
      continue;
    }
    // listprint prints a line as it expands; with no markup its width is its printed length,
    // so no line prints longer than 80 bytes.
    if (is_markup(b) && program == Program::listprint)
      return line(index) + " holds a markup character, which listprint does not take";
    cells += is_markup(b) ? 0 : 1;
    plain += 1;
  }
  if (cells > MAX_LINE_CELLS) {
    return line(index) + " is " + std::to_string(cells) + " cells wide, more than the screen's " +
           std::to_string(MAX_LINE_CELLS);
  }
  // This matters for lines with markup; without any, plain equals cells and the check above has
  // already bounded it.
  if (plain > EXPAND_BUFFER_SIZE) {
    return line(index) + " expands to " + std::to_string(plain) +
           " bytes, more than the line buffer's " + std::to_string(EXPAND_BUFFER_SIZE);
  }
  return std::nullopt;
}

}  // namespace

std::string_view program_name(Program program) {
  switch (program) {
    case Program::pageview: return "pageview";
    case Program::listview: return "listview";
    case Program::listprint: return "listprint";
  }
  // Reached when a number outside the enumeration was cast to Program.
  return "an unknown program";
}

std::optional<Program> parse_program(std::string_view name) {
  for (const Program p : PROGRAMS) {
    if (program_name(p) == name) return p;
  }
  return std::nullopt;
}

std::optional<Program> program_of(uint16_t value) {
  // The value is compared with the listed programs before it becomes a Program, so an unlisted
  // number gives nothing.
  for (const Program p : PROGRAMS) {
    if (static_cast<uint16_t>(p) == value) return p;
  }
  return std::nullopt;
}

std::string stored_program_name(uint16_t value) {
  if (const auto p = program_of(value)) return std::string(program_name(*p));
  return "an unknown program (" + std::to_string(value) + ")";
}

std::optional<std::string> image_fault(std::span<const uint8_t> image, uint16_t records_start,
                                       Program program) {
  const size_t size = image.size();
  // Must come before the header is copied, which reads up to HEADER_END.
  if (size < HEADER_END)
    return "the image of " + std::to_string(size) + " bytes is too short for its header";
  // The prefix takes 256 bytes of the segment: 65279 + 256 = 65535.
  if (size > MAX_IMAGE_BYTES) {
    return "the image of " + std::to_string(size) +
           " bytes does not fit one 64 KB segment with the program segment prefix";
  }
  // A start equal to the size passes here, but the walk then reports that the records end after 0,
  // as the count is at least 1 by then.
  if (records_start < HEADER_END || records_start > size) {
    return "its line records start at " + std::to_string(records_start) + ", outside the image's " +
           std::to_string(HEADER_END) + " to " + std::to_string(size);
  }

  DocumentHeader header;
  // Copying puts no demand on the alignment of the image's bytes.
  std::memcpy(&header, image.data() + HEADER_OFFSET, sizeof header);
  if (auto fault = header_fault(header, program)) return fault;

  size_t pos = records_start;
  for (size_t index = 0; index < header.line_count; ++index) {
    // Has to precede the read of the length byte. pos never exceeds size, because a record that
    // would pass the end is refused below.
    if (pos == size) {
      return "its header counts " + std::to_string(header.line_count) +
             " lines, but the records end after " + std::to_string(index);
    }
    // A record is a length byte and then its text. "eins" at 45 takes five bytes, so the next
    // record starts at 50. A length of 0 is an empty line.
    const size_t length = image[pos];
    if (pos + 1 + length > size) return line(index) + " runs past its end";
    if (auto fault = record_fault(image.subspan(pos + 1, length), index, header, program))
      return fault;
    pos += 1 + length;
  }
  // The count and the records must end together, so bytes left over are a fault too.
  if (pos != size) {
    return std::to_string(size - pos) + " bytes follow its last line (line " +
           std::to_string(header.line_count) + ")";
  }
  return std::nullopt;
}

}  // namespace image_check
