// SPDX-License-Identifier: MIT
// Handle 4 on Windows: one print job per print command (it ends when the program next waits for
// a key, or ends), sent where LESOMATIK_PRINTER says. A Windows printer gets the job as one
// document that the GDI draws as plain text, 10-point Courier New, a new page where the text
// area is full and at each form feed (none for form feeds at the end), so that any printer the
// system has prints it, whatever language it speaks. A file gets the bytes appended, as UTF-8
// text or as the DOS bytes (LESOMATIK_TEXT).
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "devices/host_text.h"
#include "devices/windows/windows_devices.h"
#include "platform/platform.h"

namespace devices {

class WindowsPrinter {
 public:
  // job_title: the document's name in the printer's queue (empty: "Lesomatik").
  WindowsPrinter(PrinterTarget target, TextMode text, const std::string& job_title = {});
  WindowsPrinter(const WindowsPrinter&) = delete;
  WindowsPrinter& operator=(const WindowsPrinter&) = delete;
  ~WindowsPrinter();  // a job still open is cancelled

  // The first write after end_job starts a job. A failure sets failure to its reason; once a
  // write of a job failed, the rest of that job fails too.
  DosResult write(const uint8_t* bytes, uint16_t count, std::string& failure);
  // Ends the open job, if any; a failure that only now comes to light is returned as one line.
  std::optional<std::string> end_job();

 private:
  bool start_job(std::string& failure);
  bool start_document(std::string& failure);
  // The job's text through the GDI: false, with failure set, when the printer refuses it.
  bool draw(std::string_view bytes, std::string& failure);
  bool finish_line(std::string& failure);
  bool ensure_page(std::string& failure);
  std::string name() const;

  PrinterTarget target_;
  TextMode text_;
  std::wstring job_title_;
  bool job_open_ = false;
  std::optional<std::string> job_failure_;
  // A file target.
  HANDLE file_ = INVALID_HANDLE_VALUE;
  std::optional<TextEncoder> encoder_;
  // A printer target.
  std::wstring printer_name_;
  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
  int line_height_ = 0, lines_per_page_ = 0, line_on_page_ = 0;
  bool page_open_ = false, page_wanted_ = false;
  std::wstring line_;
};

}  // namespace devices
