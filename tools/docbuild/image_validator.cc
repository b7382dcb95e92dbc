/*
 * Walks a finished image from header to last record and words the first broken rule as a message,
 * or gives nothing. The checks run in order of dependence: sizes first, so that the header can be
 * read, then the header's fields, then the records, whose number and markup characters come from
 * that header. require_valid_image turns a fault into an exception.
 */
#include "tools/docbuild/image_validator.h"

#include "docimage/document_image.h"
#include "tools/docbuild/diagnostic.h"
#include "tools/docbuild/export_name.h"

namespace docbuild {
namespace {

std::string at_line(size_t index) { return "line " + std::to_string(index + 1) + ": "; }

}  // namespace

std::optional<std::string> image_fault(std::span<const uint8_t> image, uint16_t records_start,
                                       Program program) {
  const size_t size = image.size();
  if (size < HEADER_END)
    return "image of " + std::to_string(size) + " bytes has no room for the header";
  // 256 is the size of the PSP in front of the image. 65280 + 256 = 65536 is refused, so 65279
  // bytes is the longest image that passes.
  if (256 + size >= 65536)
    return "image of " + std::to_string(size) + " bytes and the PSP reach 64 KB";
  // A start equal to size passes here; the record loop then reports that the image ends after 0
  // records.
  if (records_start < HEADER_END || records_start > size) {
    return "records_start " + std::to_string(records_start) + " lies outside 45.." +
           std::to_string(size);
  }

  const uint8_t* h = image.data() + HEADER_OFFSET;
  const unsigned line_count = h[0] | (h[1] << 8);
  if (line_count < 1) return "line_count is 0";
  // listprint has no line limit of its own; its count is bounded by the 16-bit field and the image
  // size.
  if (program == Program::pageview && line_count > MAX_PAGEVIEW_LINES) {
    return "line_count " + std::to_string(line_count) + " is more than pageview's 6144";
  }
  // listview bounds its page moves with signed 16-bit comparisons against line_count.
  if (program == Program::listview && line_count > 32767) {
    return "line_count " + std::to_string(line_count) + " is more than listview's 32767";
  }
  static const uint8_t kReserved[16] = {0x0D, 0x0A, ' ', ' ', ' ', ' ', ' ', ' ',
                                        ' ',  ' ',  ' ', ' ', ' ', ' ', ' ', ' '};
  for (int i = 0; i < 16; ++i) {
    if (h[12 + i] != kReserved[i]) return "reserved_text is not 0Dh 0Ah and 14 blanks";
  }
  const uint8_t* name = h + 28;
  size_t name_length = 0;
  while (name_length < 14 && name[name_length] != 0) ++name_length;
  if (name_length == 14) return "export_name has no ending 00h";
  // The first 00h ends the name, and whatever follows it in the field must be 00h too.
  for (size_t i = name_length; i < 14; ++i) {
    if (name[i] != 0) return "export_name is not filled with 00h after its end";
  }
  const std::string export_name(reinterpret_cast<const char*>(name), name_length);
  if (const auto problem = export_name_problem(export_name))
    return "export_name '" + export_name + "' " + *problem;

  // The second byte of each of the first three markup pairs. The fourth pair is left out, so its
  // bytes count as ordinary characters.
  const uint8_t markup[3] = {h[5], h[7], h[9]};
  const auto is_markup = [&](uint8_t b) {
    return b == markup[0] || b == markup[1] || b == markup[2];
  };
  size_t pos = records_start;
  for (size_t index = 0; index < line_count; ++index) {
    if (pos >= size) {
      return "the image ends after " + std::to_string(index) + " of " + std::to_string(line_count) +
             " records";
    }
    const size_t length = image[pos];
    // A record may end exactly at the end of the image, hence > and not >=.
    if (pos + 1 + length > size) return at_line(index) + "record runs past the end of the image";
    // width counts screen cells, where markup takes none; plain counts markup too. Ten TABs and 48
    // markup characters are 80 cells wide but 128 plain bytes. A TAB adds the full TAB_WIDTH
    // wherever it stands.
    unsigned width = 0, plain = 0;
    for (size_t i = 0; i < length; ++i) {
      const uint8_t b = image[pos + 1 + i];
      if (b == TAB) {
        width += TAB_WIDTH;
        plain += TAB_WIDTH;
      } else {
        width += is_markup(b) ? 0 : 1;
        plain += 1;
        if (program == Program::listprint && is_markup(b))
          return at_line(index) + "markup character in listprint";
      }
    }
    // A listprint line that gets here has no markup, so width equals plain. Testing plain first
    // makes the message name the listprint rule.
    if (program == Program::listprint && plain > 80) {
      return at_line(index) + "plain text of " + std::to_string(plain) + " bytes in listprint";
    }
    if (width > MAX_LINE_CELLS) return at_line(index) + std::to_string(width) + " cells wide";
    if (plain > MAX_LINE_BYTES)
      return at_line(index) + "plain text of " + std::to_string(plain) + " bytes";
    pos += 1 + length;
  }
  // The records must use up the image exactly; a count that is too low shows here as bytes left
  // over.
  if (pos != size) {
    return std::to_string(size - pos) + " bytes follow the last of " + std::to_string(line_count) +
           " records";
  }
  return std::nullopt;
}

}  // namespace docbuild

namespace docbuild {

void require_valid_image(std::span<const uint8_t> image, uint16_t records_start, Program program) {
  if (const auto fault = image_fault(image, records_start, program)) {
    throw BuildError(Diagnostic{
        "", 0, 0, "internal error: the image made breaks a rule of the programs: " + *fault});
  }
}

}  // namespace docbuild
