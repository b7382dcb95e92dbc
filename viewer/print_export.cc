// SPDX-License-Identifier: MIT
// Alt-P prints the document on the DOS printer, Alt-D writes it as a text file named by the
// header. Both ask first, on a cleared text area, and end with the page drawn again.
#include "viewer/print_export.h"

#include "docimage/document_image.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "viewer/viewer_state.h"

namespace {

constexpr uint8_t PRINT_QUESTION[] = " Drucker bereit j/n : ";
constexpr uint8_t EXPORT_QUESTION[] =
    "  Es wird eine Textdatei von dem File erstellt  !    Weiter  j/n    ";
constexpr uint8_t DOS_ERROR_MESSAGE[] = "DOS Fehler !    \r\n";
constexpr uint8_t CRLF[] = {0x0D, 0x0A};
static_assert(sizeof(PRINT_QUESTION) - 1 == 22, "print question is 22 bytes");
static_assert(sizeof(EXPORT_QUESTION) - 1 == 68, "export question is 68 bytes");
static_assert(sizeof(DOS_ERROR_MESSAGE) - 1 == 18, "DOS error message is 18 bytes");

constexpr uint8_t QUESTION_ROW = 10;
constexpr uint8_t PRINT_COLUMN = 29;
constexpr uint8_t EXPORT_COLUMN = 5;
constexpr uint16_t NORMAL_FILE = 0;
constexpr uint8_t EXIT_DOS_ERROR = 1;

void ask(uint8_t column, const uint8_t* question, uint16_t length) {
  clear_text_area();
  set_cursor(QUESTION_ROW, column);
  write_stdout(question, length);
}

// A short count is a failure too: a full disk would otherwise give a cut file and no message.
void write_or_end(uint16_t handle, const uint8_t* bytes, uint16_t count) {
  const DosResult result = dos_write(handle, bytes, count);
  if (result.failed || result.value != count) end_with_dos_error();
}

}  // namespace

void end_with_dos_error() {
  write_stdout(DOS_ERROR_MESSAGE, sizeof(DOS_ERROR_MESSAGE) - 1);
  restore_cursor();
  dos_exit(EXIT_DOS_ERROR);
}

void write_all_lines(uint16_t handle) {
  LineRecord record = find_line(viewer.next_line);
  while (viewer.next_line != header().line_count) {
    const uint8_t length = expand_line(record);
    record = next_record(record);
    viewer.next_line = static_cast<uint16_t>(viewer.next_line + 1);
    write_or_end(handle, expand_buffer(), length);
    write_or_end(handle, CRLF, sizeof(CRLF));
  }
}

KeyEvent print_document() {
  ask(PRINT_COLUMN, PRINT_QUESTION, sizeof(PRINT_QUESTION) - 1);
  // J and j; extended is not looked at.
  if ((read_key().code | CASE_BIT) == 'j') {
    viewer.next_line = 0;
    write_all_lines(DOS_PRINTER);
  }
  viewer.restore_pending = true;
  return EMPTY_KEY_EVENT;
}

KeyEvent export_document() {
  ask(EXPORT_COLUMN, EXPORT_QUESTION, sizeof(EXPORT_QUESTION) - 1);
  const uint8_t answer = read_key().code;
  if (answer == 'J' || answer == 'j') {
    // A name without drive or directory: the file lies in the current directory, and an
    // existing one is cut to length 0.
    const DosResult created = dos_create(header().export_name, NORMAL_FILE);
    if (created.failed) end_with_dos_error();
    const uint16_t handle = created.value;
    viewer.next_line = 0;
    write_all_lines(handle);
    if (dos_close(handle).failed) end_with_dos_error();
  }
  viewer.restore_pending = true;
  return EMPTY_KEY_EVENT;
}
