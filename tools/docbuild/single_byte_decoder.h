// SPDX-License-Identifier: MIT
// The characters of a single-byte encoding (Latin-1, Windows-1252), through the C library's
// iconv: the table is the library's, not one of ours.
#pragma once

#include <iconv.h>

#include <optional>
#include <string_view>
#include <vector>

namespace docbuild {

class SingleByteDecoder {
 public:
  // iconv_name as iconv knows it ("ISO-8859-1", "WINDOWS-1252"). Throws std::runtime_error when
  // the C library has no such conversion.
  explicit SingleByteDecoder(const char* iconv_name);
  ~SingleByteDecoder();
  SingleByteDecoder(const SingleByteDecoder&) = delete;
  SingleByteDecoder& operator=(const SingleByteDecoder&) = delete;

  // The character of each byte of text, one for each byte; nothing for a byte that the encoding
  // leaves undefined.
  void decode(std::string_view text, std::vector<std::optional<char32_t>>& out);

  // The character of one byte.
  std::optional<char32_t> character(unsigned char byte);

 private:
  iconv_t cd_;
};

}  // namespace docbuild
