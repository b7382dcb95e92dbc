// SPDX-License-Identifier: MIT
// --target dos: see target_dos.h.
#include "tools/docbuild/target_dos.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "listprint/title_block.h"
#include "platform/dos/code_image.h"
#include "tools/docbuild/diagnostic.h"
#include "tools/docbuild/target.h"

namespace docbuild {
namespace {

// Builds a DOS executable from a prebuilt code image and a compiled document. write_dos reads the
// code image, has parse_dos_code_image check its layout, compares its program with the one asked
// for, and passes it to dos_executable, which puts in the document's header, title block and
// records and sets the MZ header in front. dos_budget parses the same file to tell how many record
// bytes fit. Later steps do their offset arithmetic on the parsed fields without checking them
// again, so a code image has to go through the parser first.
constexpr uint16_t PARAGRAPH = 16;
constexpr uint16_t HEADER_PARAGRAPHS = MZ_HEADER_BYTES / PARAGRAPH;
// From the load segment (the prefix's segment + 10h) to the end of the prefix's 64 KB segment.
static_assert(dos_image::LOAD_OFFSET == PSP_BYTES, "DOS loads the image above the prefix");
constexpr uint16_t SEGMENT_PARAGRAPHS_ABOVE_PSP = IMAGE_ROOM_BYTES / PARAGRAPH;
// CS and SS relative to the load segment: 10h paragraphs back, to the prefix's own segment.
constexpr uint16_t PSP_RELATIVE_SEGMENT = 0xFFF0;
constexpr uint16_t ENTRY_IP = dos_image::LOAD_OFFSET;
// The highest even offset of the segment; the stack grows down from here towards the image.
constexpr uint16_t ENTRY_SP = 0xFFFE;

// Both helpers put the low byte first, as the 8086 does, whatever the byte order of the machine
// docbuild runs on. The caller makes sure that two bytes are there.
uint16_t read_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void put_u16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw BuildError(path, std::string("cannot read the DOS code image: ") + std::strerror(errno));
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad())
    throw BuildError(path, std::string("cannot read the DOS code image: ") + std::strerror(errno));
  return bytes;
}

void write_dos(const TargetRequest& request) {
  const DosCodeImage code = parse_dos_code_image(read_file(request.runtime), request.runtime);
  // The parser accepts a code image of any program number, and dos_executable does not compare it
  // either, so the check has to stand here, before anything is built.
  if (code.program != static_cast<uint16_t>(request.options.program)) {
    throw BuildError(request.runtime, "this is the DOS code image of " +
                                          image_check::stored_program_name(code.program) +
                                          ", not of " +
                                          std::string(program_name(request.options.program)));
  }
  const std::vector<uint8_t> exe =
      dos_executable(code, request.document, request.options.program, request.options.document);
  deliver(request, exe);
}

RecordBudget dos_budget(const BuildOptions& options, const std::string& runtime) {
  const DosCodeImage code = parse_dos_code_image(read_file(runtime), runtime);
  // The parser has refused an image limit below the records' start, so the difference cannot be
  // negative. With records from 100 and a limit of 180, 80 bytes are left for records.
  return {static_cast<size_t>(code.image_limit - code.records_start),
          "the DOS " + std::string(program_name(options.program))};
}

}  // namespace

// The checks run in an order they depend on: the length first, since the fields are read from the
// header place, then the magic, which shows that those fields mean anything. The lambda returns
// the error, and the throw stands at the place of the check.
DosCodeImage parse_dos_code_image(std::span<const uint8_t> bytes, const std::string& file) {
  const auto fail = [&](const std::string& why) -> BuildError {
    return BuildError(file, "not a Lesomatik DOS code image: " + why +
                                " (lib/lesomatik/dos/pageview.bin, listview.bin or listprint.bin)");
  };
  if (bytes.size() < HEADER_END) throw fail("it is shorter than 45 bytes");
  if (std::memcmp(bytes.data() + dos_image::MAGIC_OFFSET, dos_image::MAGIC, 8) != 0) {
    throw fail("no \"LESODOS1\" at byte 3");
  }
  DosCodeImage code;
  code.records_start = read_u16(bytes.data() + dos_image::RECORDS_START_OFFSET);
  code.image_limit = read_u16(bytes.data() + dos_image::IMAGE_LIMIT_OFFSET);
  code.program = read_u16(bytes.data() + dos_image::PROGRAM_OFFSET);
  // Only listprint has a title block; the other programs' layouts leave the field unread.
  if (code.program == static_cast<uint16_t>(Program::listprint))
    code.title_block = read_u16(bytes.data() + dos_image::TITLE_BLOCK_OFFSET);
  // The block must lie wholly between the header and the records. Its start is compared with
  // records_start before the subtraction, so the difference is not negative when it is measured
  // against the block's length.
  if (code.title_block != 0 &&
      (code.title_block < HEADER_END || code.title_block > code.records_start ||
       code.records_start - code.title_block < TITLE_BLOCK_IMAGE_BYTES)) {
    throw fail("its title block at " + std::to_string(code.title_block) + " is out of place");
  }
  // dos_executable appends the records at the end of these bytes, so the file's length must be the
  // very offset at which the program looks for them. A file truncated to 90 bytes that names 100
  // is refused here.
  if (code.records_start != bytes.size()) {
    throw fail("it holds " + std::to_string(bytes.size()) +
               " bytes but says its records start at " + std::to_string(code.records_start));
  }
  if (code.image_limit < code.records_start || code.image_limit > IMAGE_ROOM_BYTES) {
    throw fail("its image limit " + std::to_string(code.image_limit) + " is out of place");
  }
  const bool near_entry = bytes[0] == dos_image::NEAR_JUMP;
  // A short jump takes two bytes where a near one takes three, so the byte left over before the
  // header must be 0.
  const bool short_entry = bytes[0] == dos_image::SHORT_JUMP && bytes[2] == 0x00;
  if (!near_entry && !short_entry) throw fail("byte 0 is no entry jump");
  code.bytes.assign(bytes.begin(), bytes.end());
  return code;
}

// The image must be no larger than IMAGE_ROOM_BYTES, or the subtraction for the extra paragraphs
// would wrap; dos_executable keeps to this through the image limit. For 1000 bytes, the image
// rounds up to 63 paragraphs, and 4080 - 63 = 4017 are asked for on top.
std::vector<uint8_t> mz_header(size_t image_size) {
  const size_t file_size = MZ_HEADER_BYTES + image_size;
  const uint16_t image_paragraphs = static_cast<uint16_t>((image_size + PARAGRAPH - 1) / PARAGRAPH);
  // Exactly the rest of the segment, at least and at most: the stack lies at its top.
  const uint16_t extra_paragraphs =
      static_cast<uint16_t>(SEGMENT_PARAGRAPHS_ABOVE_PSP - image_paragraphs);
  std::vector<uint8_t> h(MZ_HEADER_BYTES, 0);
  h[0] = 'M';
  h[1] = 'Z';
  // The 64 header bytes count in both fields: an image of 1000 bytes makes a file of 1064, so 3
  // pages with 40 bytes in the last. A remainder of 0 stands for a full last page, as with a file
  // of 512 bytes.
  put_u16(h, 0x02, static_cast<uint16_t>(file_size % 512));          // bytes in the last page
  put_u16(h, 0x04, static_cast<uint16_t>((file_size + 511) / 512));  // 512-byte pages
  put_u16(h, 0x06, 0);                                               // relocations
  put_u16(h, 0x08, HEADER_PARAGRAPHS);
  put_u16(h, 0x0A, extra_paragraphs);      // minimum allocation
  put_u16(h, 0x0C, extra_paragraphs);      // maximum allocation
  put_u16(h, 0x0E, PSP_RELATIVE_SEGMENT);  // SS
  put_u16(h, 0x10, ENTRY_SP);
  put_u16(h, 0x12, 0);  // checksum
  put_u16(h, 0x14, ENTRY_IP);
  put_u16(h, 0x16, PSP_RELATIVE_SEGMENT);  // CS
  put_u16(h, 0x18, 0x1C);                  // the (empty) relocation table follows the fixed fields
  put_u16(h, 0x1A, 0);                     // overlay number
  return h;
}

std::vector<uint8_t> dos_executable(const DosCodeImage& code, const CompiledDocument& document,
                                    Program program, const std::string& document_file) {
  const size_t image_size = code.bytes.size() + document.records.size();
  // With records from 100, a limit of 180 and 81 record bytes, the image would be 181 bytes: the
  // message then names 80 as the room and 1 byte too many.
  if (image_size > code.image_limit) {
    const size_t room = code.image_limit - code.records_start;
    throw BuildError(document_file,
                     "the document's line records take " + std::to_string(document.records.size()) +
                         " bytes; the DOS " + std::string(program_name(program)) +
                         " holds at most " + std::to_string(room) +
                         " (its code and data end at image byte " +
                         std::to_string(code.records_start) + ", .bss and the stack begin at " +
                         std::to_string(code.image_limit) + "), " +
                         std::to_string(image_size - code.image_limit) + " bytes too many");
  }
  std::vector<uint8_t> image = code.bytes;
  // This overwrites the place where the linker left the magic and the layout fields, so from here
  // on they must be taken from code and not read back from image.
  std::copy(document.header.begin(), document.header.end(), image.begin() + HEADER_OFFSET);
  if (!document.title_block.empty()) {
    if (code.title_block == 0) {
      throw BuildError(document_file, "this DOS code image has no title block for --title");
    }
    // The block the code writes, count first: the author's has the same count.
    if (read_u16(image.data() + code.title_block) != TITLE_BLOCK_LENGTH) {
      throw BuildError(document_file, "the DOS code image's title block is not one of " +
                                          std::to_string(TITLE_BLOCK_LENGTH) + " bytes");
    }
    std::copy(document.title_block.begin(), document.title_block.end(),
              image.begin() + code.title_block);
  }
  image.insert(image.end(), document.records.begin(), document.records.end());
  // The check works with image offsets, so it comes before the MZ header shifts everything by 64
  // bytes.
  require_valid_image(image, code.records_start, program);

  std::vector<uint8_t> exe = mz_header(image.size());
  exe.insert(exe.end(), image.begin(), image.end());
  return exe;
}

// The extern declaration in target.h gives this constant external linkage; without it, a const at
// namespace scope would be local to its file and all_targets could not link to it.
const Target dos_target = {
    "dos", "a 16-bit DOS executable: a DOS code image (<program>.bin), then the document",
    RuntimeHome{"dos", ".bin"}, write_dos, dos_budget};

}  // namespace docbuild
