// SPDX-License-Identifier: MIT
#include "devices/host_text.h"

#include "cp437/cp437.h"

namespace devices {
namespace {

constexpr uint8_t CR = 0x0D;
constexpr uint8_t LF = 0x0A;
constexpr uint8_t FORM_FEED = 0x0C;

}  // namespace

std::optional<TextMode> text_mode(const char* value, std::string& error) {
  if (value == nullptr || *value == '\0') return TextMode::utf8;
  const std::string_view text(value);
  if (text == "utf-8") return TextMode::utf8;
  if (text == "dos") return TextMode::dos;
  error = "LESOMATIK_TEXT is \"" + std::string(text) + "\"; it takes utf-8 or dos";
  return std::nullopt;
}

void TextEncoder::append_glyph(std::string& out, uint8_t byte) const {
  // The PC draws 00h as a blank; a text file must not get U+0000 for it.
  cp437::append_utf8(out, byte == 0x00 ? U' ' : cp437::glyph(byte));
}

std::string TextEncoder::encode(std::string_view bytes) {
  if (form_ == TextForm::dos_bytes) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (const char ch : bytes) {
    const uint8_t byte = static_cast<uint8_t>(ch);
    if (form_ == TextForm::printer_utf8) {
      if (byte == CR || byte == LF || byte == FORM_FEED)
        out += ch;
      else
        append_glyph(out, byte);
      continue;
    }
    // A text file: CR LF is a line end, a CR on its own is the glyph the screen shows, and an LF
    // on its own ends a line too.
    const char* const line_end = form_ == TextForm::windows_text ? "\r\n" : "\n";
    const auto glyph = [&](uint8_t b) {
      out.append(blanks_held_, ' ');
      blanks_held_ = 0;
      append_glyph(out, b);
    };
    const auto end_line = [&] {
      blanks_held_ = 0;  // the blanks at the end of the line
      out += line_end;
    };
    if (cr_held_) {
      cr_held_ = false;
      if (byte == LF) {
        end_line();
        continue;
      }
      glyph(CR);
    }
    if (byte == CR)
      cr_held_ = true;
    else if (byte == LF)
      end_line();
    else if (byte == ' ')
      ++blanks_held_;
    else
      glyph(byte);
  }
  return out;
}

std::string TextEncoder::finish() {
  std::string out;
  if (cr_held_) {
    out.append(blanks_held_, ' ');
    append_glyph(out, CR);
  }
  cr_held_ = false;
  blanks_held_ = 0;
  return out;
}

}  // namespace devices
