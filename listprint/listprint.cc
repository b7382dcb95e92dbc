// SPDX-License-Identifier: MIT
// listprint: the title and the question on the console, and the document on the printer
// after a yes.
#include "listprint/listprint.h"

#include "listprint/title_block.h"

#include "docimage/document_image.h"
#include "input/key_event.h"
#include "platform/platform.h"

// Not const: docbuild writes an author's title over it (in the file of a DOS program, in memory
// on the host through take_title_block).
CountedText listprint_title_block = {TITLE_BLOCK_LENGTH,
                                     "\r\n"
                                     "Preisliste f\x81r WUPPO Programme drucken (eine DIN-A4-Seite)"
                                     "                                  "
                                     "                                  "
                                     "                                  "
                                     "\r\n"};

namespace {

static_assert(sizeof("Preisliste f\x81r WUPPO Programme drucken (eine DIN-A4-Seite)") - 1 == 58,
              "the title is 58 bytes");

constexpr uint8_t PROMPT[] = "\r\nDrucker bereit? j/n : ";
constexpr uint16_t PROMPT_LENGTH = sizeof(PROMPT) - 1;
static_assert(PROMPT_LENGTH == 24, "the prompt is 24 bytes");

constexpr uint8_t LINE_END[] = {0x0D, 0x0A};
constexpr uint8_t PRINT_END[] = {0x0C, 0x0C};

// A write the printer took whole.
bool print_bytes(const uint8_t* bytes, uint16_t count) {
  const DosResult result = dos_write(DOS_PRINTER, bytes, count);
  return !result.failed && result.value == count;
}

}  // namespace

KeyEvent read_answer() {
  const uint8_t first = dos_read_direct();
  if (first != EXTENDED_PREFIX) return {false, first};
  return {true, dos_read_direct()};
}

bool take_title_block(const uint8_t* image, uint16_t records_start) {
  if (records_start != TITLED_RECORDS_START) return false;
  const uint8_t* block = image + HEADER_END;
  if ((block[0] | (block[1] << 8)) != TITLE_BLOCK_LENGTH) return false;
  for (uint16_t i = 0; i < TITLE_BLOCK_LENGTH; ++i) listprint_title_block.bytes[i] = block[2 + i];
  return true;
}

bool print_lines() {
  // Every write is made whatever the one before it gave; the outcome only decides the exit code.
  bool whole = true;
  LineRecord record = first_record();
  uint16_t printed = 0;
  do {
    const uint8_t length = expand_line(record);
    if (length != 0) whole &= print_bytes(expand_buffer(), length);
    whole &= print_bytes(LINE_END, sizeof LINE_END);
    record = next_record(record);
    ++printed;
  } while (printed < header().line_count);
  whole &= print_bytes(PRINT_END, sizeof PRINT_END);
  return whole;
}

void listprint_host_main() {
  take_title_block(program_image(), program_records_start());
  listprint_main();
}

void listprint_main() {
  // Every block is TITLE_BLOCK_LENGTH bytes, an author's too: the count is a constant.
  dos_write(DOS_STDOUT, listprint_title_block.bytes, TITLE_BLOCK_LENGTH);
  dos_write(DOS_STDOUT, PROMPT, PROMPT_LENGTH);
  const KeyEvent answer = read_answer();
  bool whole = true;
  // The code alone decides: an extended key with code 4Ah or 6Ah is a yes too.
  if (answer.code == 'J' || answer.code == 'j') whole = print_lines();
  dos_exit(static_cast<uint8_t>(!whole));  // 0, or 1 after a failed printer write
}
