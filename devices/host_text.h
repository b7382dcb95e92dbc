// SPDX-License-Identifier: MIT
// The text that leaves the programs on a Unix host: the DOS bytes as they are (CP437, CR LF), or
// UTF-8 in the form each kind of output needs.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>

namespace devices {

// LESOMATIK_TEXT: utf-8 (the default) or dos.
enum class TextMode { utf8, dos };

// The mode a value names (null or empty: the default); nothing, with error saying what the
// variable takes, for any other value.
std::optional<TextMode> text_mode(const char* value, std::string& error);

// What a stream of DOS bytes becomes.
enum class TextForm {
  dos_bytes,     // every byte as the program wrote it
  printer_utf8,  // UTF-8 glyphs; CR, LF and form feed stay the printer's controls
  // The text files: the blanks at the end of each line are dropped, so that a line the document
  // stores as one blank (an empty line) is empty again.
  unix_text,     // UTF-8 glyphs with LF line ends: a CR LF pair becomes LF
  windows_text,  // UTF-8 glyphs with CR LF line ends: a pair stays, a lone CR is its glyph
};

// The glyphs the screen shows for DOS bytes, in UTF-8, written in pieces: a CR at the end of
// one piece may pair with an LF at the start of the next.
class TextEncoder {
 public:
  explicit TextEncoder(TextForm form) : form_(form) {}

  // The encoded text of bytes, as far as it is known: a CR at the end waits for what follows.
  std::string encode(std::string_view bytes);
  // What is still held back (a CR that no LF followed), at the end of the stream; blanks at the
  // end of the last line are dropped as at every line end.
  std::string finish();

 private:
  void append_glyph(std::string& out, uint8_t byte) const;

  TextForm form_;
  bool cr_held_ = false;
  size_t blanks_held_ = 0;  // blanks that stay only if something other than a line end follows
};

}  // namespace devices
