// SPDX-License-Identifier: MIT
#include "devices/windows/windows_printer.h"

#include "cp437/cp437.h"
#include "devices/windows/windows_text.h"
#include "platform/emu/machine.h"

namespace devices {
namespace {

constexpr uint8_t CR = 0x0D;
constexpr uint8_t LF = 0x0A;
constexpr uint8_t FORM_FEED = 0x0C;
constexpr int POINTS = 10;
constexpr int POINTS_PER_INCH = 72;

std::optional<std::wstring> default_printer(DWORD& error) {
  DWORD size = 0;
  GetDefaultPrinterW(nullptr, &size);
  if (size == 0) {
    error = GetLastError();
    return std::nullopt;
  }
  std::wstring name(size, L'\0');
  if (!GetDefaultPrinterW(name.data(), &size)) {
    error = GetLastError();
    return std::nullopt;
  }
  name.resize(size > 0 ? size - 1 : 0);
  return name;
}

}  // namespace

WindowsPrinter::WindowsPrinter(PrinterTarget target, TextMode text, const std::string& job_title)
    : target_(std::move(target)),
      text_(text),
      job_title_(job_title.empty() ? L"Lesomatik" : wide(job_title)) {}

WindowsPrinter::~WindowsPrinter() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  if (dc_ != nullptr) {
    AbortDoc(dc_);
    DeleteDC(dc_);
  }
  if (font_ != nullptr) DeleteObject(font_);
}

std::string WindowsPrinter::name() const {
  switch (target_.kind) {
    case PrinterTarget::Kind::default_printer:
      return printer_name_.empty() ? "the default printer"
                                   : "the default printer \"" + narrow(printer_name_) + "\"";
    case PrinterTarget::Kind::printer: return "the printer \"" + target_.name + "\"";
    case PrinterTarget::Kind::path: return target_.name;
  }
  return target_.name;
}

bool WindowsPrinter::start_job(std::string& failure) {
  job_open_ = true;
  job_failure_.reset();
  if (target_.kind == PrinterTarget::Kind::path) {
    file_ = CreateFileW(wide(target_.name).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) {
      failure = name() + ": " + system_message(GetLastError());
      return false;
    }
    encoder_.emplace(text_ == TextMode::dos ? TextForm::dos_bytes : TextForm::printer_utf8);
    return true;
  }
  return start_document(failure);
}

bool WindowsPrinter::start_document(std::string& failure) {
  if (target_.kind == PrinterTarget::Kind::default_printer) {
    DWORD error = ERROR_SUCCESS;
    const std::optional<std::wstring> found = default_printer(error);
    if (!found) {
      failure = "no default printer: " + system_message(error);
      return false;
    }
    printer_name_ = *found;
  } else {
    printer_name_ = wide(target_.name);
  }
  dc_ = CreateDCW(L"WINSPOOL", printer_name_.c_str(), nullptr, nullptr);
  if (dc_ == nullptr) {
    failure = name() + ": " + system_message(GetLastError());
    return false;
  }
  const int height = -MulDiv(POINTS, GetDeviceCaps(dc_, LOGPIXELSY), POINTS_PER_INCH);
  font_ = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      FIXED_PITCH | FF_MODERN, L"Courier New");
  SelectObject(dc_, font_);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc_, &metrics);
  line_height_ = metrics.tmHeight + metrics.tmExternalLeading;
  lines_per_page_ = line_height_ > 0 ? GetDeviceCaps(dc_, VERTRES) / line_height_ : 0;
  if (lines_per_page_ < 1) lines_per_page_ = 1;
  DOCINFOW doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = job_title_.c_str();
  if (StartDocW(dc_, &doc) <= 0) {
    failure = name() + ": " + system_message(GetLastError());
    DeleteDC(dc_);
    dc_ = nullptr;
    return false;
  }
  line_on_page_ = 0;
  page_open_ = false;
  page_wanted_ = true;
  line_.clear();
  return true;
}

bool WindowsPrinter::ensure_page(std::string& failure) {
  if (page_open_ && line_on_page_ < lines_per_page_ && !page_wanted_) return true;
  if (page_open_ && EndPage(dc_) <= 0) {
    failure = name() + ": " + system_message(GetLastError());
    return false;
  }
  if (StartPage(dc_) <= 0) {
    failure = name() + ": " + system_message(GetLastError());
    return false;
  }
  SelectObject(dc_, font_);  // a new page starts with the device's defaults
  page_open_ = true;
  page_wanted_ = false;
  line_on_page_ = 0;
  return true;
}

bool WindowsPrinter::finish_line(std::string& failure) {
  if (!ensure_page(failure)) return false;
  if (!line_.empty() && !TextOutW(dc_, 0, line_on_page_ * line_height_, line_.data(),
                                  static_cast<int>(line_.size()))) {
    failure = name() + ": " + system_message(GetLastError());
    return false;
  }
  ++line_on_page_;
  line_.clear();
  return true;
}

bool WindowsPrinter::draw(std::string_view bytes, std::string& failure) {
  for (const char ch : bytes) {
    const uint8_t byte = static_cast<uint8_t>(ch);
    if (byte == CR) continue;  // the line ends at its LF
    if (byte == LF) {
      if (!finish_line(failure)) return false;
    } else if (byte == FORM_FEED) {
      if (!line_.empty() && !finish_line(failure)) return false;
      page_wanted_ = true;  // a new page once more text comes: none for the last form feeds
    } else {
      const char32_t glyph = byte == 0x00 ? U' ' : cp437::glyph(byte);
      line_ += static_cast<wchar_t>(glyph);  // every glyph of the code page is in the BMP
    }
  }
  return true;
}

DosResult WindowsPrinter::write(const uint8_t* bytes, uint16_t count, std::string& failure) {
  if (!job_open_ && !start_job(failure)) {
    job_failure_ = failure;
    return {true, emu::DOS_ERROR_WRITE_FAULT};
  }
  if (job_failure_) {
    failure = *job_failure_;
    return {true, emu::DOS_ERROR_WRITE_FAULT};
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes), count);
  if (file_ != INVALID_HANDLE_VALUE) {
    const std::string encoded = encoder_->encode(text);
    DWORD written = 0;
    if (!encoded.empty() &&
        (!WriteFile(file_, encoded.data(), static_cast<DWORD>(encoded.size()), &written, nullptr) ||
         written != encoded.size())) {
      const DWORD error = GetLastError();
      failure = name() + ": " + system_message(error);
      job_failure_ = failure;
      return {true, dos_write_error(error)};
    }
    return {false, count};
  }
  if (!draw(text, failure)) {
    job_failure_ = failure;
    return {true, emu::DOS_ERROR_WRITE_FAULT};
  }
  return {false, count};
}

std::optional<std::string> WindowsPrinter::end_job() {
  if (!job_open_) return std::nullopt;
  job_open_ = false;
  std::optional<std::string> late;
  if (file_ != INVALID_HANDLE_VALUE) {
    const std::string rest = encoder_->finish();
    DWORD written = 0;
    if (!rest.empty() &&
        !WriteFile(file_, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr) &&
        !job_failure_)
      late = name() + ": " + system_message(GetLastError());
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    encoder_.reset();
    return late;
  }
  if (dc_ == nullptr) return std::nullopt;
  std::string failure;
  if (!job_failure_) {
    if (!line_.empty() && !finish_line(failure)) late = failure;
    if (!late && page_open_ && EndPage(dc_) <= 0)
      late = name() + ": " + system_message(GetLastError());
    if (!late && EndDoc(dc_) <= 0) late = name() + ": " + system_message(GetLastError());
  }
  if (job_failure_ || late) AbortDoc(dc_);
  DeleteDC(dc_);
  dc_ = nullptr;
  page_open_ = false;
  return late;
}

}  // namespace devices
