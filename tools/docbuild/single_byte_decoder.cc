// SPDX-License-Identifier: MIT
#include "tools/docbuild/single_byte_decoder.h"

#include <cerrno>
#include <stdexcept>
#include <string>

namespace docbuild {

SingleByteDecoder::SingleByteDecoder(const char* iconv_name)
    : cd_(::iconv_open("UTF-32LE", iconv_name)) {
  // iconv_open reports failure as -1, not null. Throwing here also keeps the destructor from
  // running, so iconv_close never gets that value.
  if (cd_ == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error(std::string("the C library cannot convert from ") + iconv_name);
  }
}

SingleByteDecoder::~SingleByteDecoder() { ::iconv_close(cd_); }

// Results are appended to out, which is not cleared. The call with null pointers puts the
// converter back in its initial state.
void SingleByteDecoder::decode(std::string_view text, std::vector<std::optional<char32_t>>& out) {
  ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  // Room for 256 characters of four bytes; longer text fills it, gets E2BIG and goes round again.
  char buffer[4 * 256];
  char* in = const_cast<char*>(text.data());
  size_t in_left = text.size();
  while (in_left > 0) {
    char* to = buffer;
    size_t to_left = sizeof buffer;
    const size_t result = ::iconv(cd_, &in, &in_left, &to, &to_left);
    for (const char* p = buffer; p < to; p += 4) {
      const auto u = [&](int i) { return static_cast<char32_t>(static_cast<unsigned char>(p[i])); };
      out.push_back(u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24);
    }
    // The characters before the bad byte are already in out, so the empty entry keeps its place;
    // stepping over the byte lets the loop end.
    if (result == static_cast<size_t>(-1) && errno != E2BIG) {
      // EILSEQ: a byte with no character; one byte, one (missing) character, and on.
      out.push_back(std::nullopt);
      ++in;
      --in_left;
    }
  }
}

std::optional<char32_t> SingleByteDecoder::character(unsigned char byte) {
  std::vector<std::optional<char32_t>> one;
  const char c = static_cast<char>(byte);
  decode(std::string_view(&c, 1), one);
  return one.empty() ? std::nullopt : one.front();
}

}  // namespace docbuild
