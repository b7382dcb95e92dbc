#include "tools/docbuild/source_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cp437/cp437.h"
#include "docimage/document_image.h"
#include "tools/docbuild/image_limits.h"

namespace docbuild {
namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

std::string code_point_name(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// Why c cannot be stored, for a character that has no plain code page 437 byte.
std::string refusal(char32_t c) {
  if (c == 0x00) return "control character U+0000; byte 00h (an anchor) needs --encoding cp437";
  if (c < 0x20 || c == 0x7F) {
    const uint8_t b = static_cast<uint8_t>(c);
    return "control character " + code_point_name(c) + "; write its glyph '" +
           cp437::utf8(cp437::glyph(b)) + "' for byte " + hex_byte(b) + ", or use --encoding cp437";
  }
  return code_point_name(c) + " '" + cp437::utf8(c) + "' has no code page 437 byte";
}

void decode_utf8_line(const std::string& file, int line_number, std::string_view text,
                      LineBytes& out, DiagnosticList& problems) {
  const size_t start = out.size();
  for (size_t pos = 0; pos < text.size();) {
    const int column = static_cast<int>(out.size() - start) + 1;
    const cp437::Utf8Char ch = cp437::decode_utf8(text, pos);
    if (!ch.code_point) {
      problems.add({file, line_number, column,
                    "invalid UTF-8 (byte " + hex_byte(static_cast<uint8_t>(text[pos])) +
                        "); is the file in code page 437? then use --encoding cp437"});
      out.push_back('?');
    } else if (*ch.code_point == TAB) {
      out.push_back(TAB);
    } else if (const auto b = cp437::byte_of(*ch.code_point); b && *b == TAB) {
      // The screen glyph of 09h: a line holds that byte only as TAB.
      problems.add({file, line_number, column,
                    code_point_name(*ch.code_point) + " '" + cp437::utf8(*ch.code_point) +
                        "' is the glyph of byte 09h, which a line can only hold as TAB"});
      out.push_back('?');
    } else if (b) {
      out.push_back(*b);
    } else {
      problems.add({file, line_number, column, refusal(*ch.code_point)});
      out.push_back('?');
    }
    pos += ch.length;
  }
}

}  // namespace

SourceText read_source(const std::string& path) {
  SourceText source;
  source.name = path == "-" ? "<stdin>" : path;
  const auto fail = [&](int error) {
    throw BuildError(source.name, std::string("cannot read: ") + std::strerror(error));
  };
  const bool standard_input = path == "-";
  const int fd = standard_input ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(errno);
  const auto close_and_fail = [&](int error) {
    if (!standard_input) ::close(fd);
    fail(error);
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) close_and_fail(errno);
  if (S_ISDIR(info.st_mode)) close_and_fail(EISDIR);

  // Whatever the file's size (a device, a pipe, /dev/zero), no more than could become an image
  // is read; one byte more tells that the file goes on.
  constexpr size_t LIMIT = MAX_SOURCE_BYTES + SOURCE_READ_MARGIN;
  source.bytes.resize(LIMIT + 1);
  size_t done = 0;
  while (done < source.bytes.size()) {
    const ssize_t n = ::read(fd, source.bytes.data() + done, source.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) close_and_fail(errno);
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (!standard_input) ::close(fd);
  source.cut = done > LIMIT;
  source.bytes.resize(std::min(done, LIMIT));
  source.bytes.shrink_to_fit();
  return source;
}

SourceLines::SourceLines(std::string_view content, bool skip_byte_order_mark) : content_(content) {
  if (skip_byte_order_mark && content_.substr(0, 3) == BYTE_ORDER_MARK) pos_ = 3;
}

bool SourceLines::next(std::string_view& text, int& number) {
  if (pos_ >= content_.size()) return false;
  const size_t lf = content_.find('\n', pos_);
  const size_t end = lf == std::string_view::npos ? content_.size() : lf;
  text = content_.substr(pos_, end - pos_);
  if (lf != std::string_view::npos && !text.empty() && text.back() == '\r') text.remove_suffix(1);
  pos_ = lf == std::string_view::npos ? content_.size() : lf + 1;
  number = ++number_;
  return true;
}

std::string_view source_line(std::string_view content, int number, bool skip_byte_order_mark) {
  SourceLines lines(content, skip_byte_order_mark);
  std::string_view text;
  int n = 0;
  while (lines.next(text, n)) {
    if (n == number) return text;
  }
  return {};
}

void decode_line(const std::string& file, int line, std::string_view text, Encoding encoding,
                 LineBytes& out, DiagnosticList& problems) {
  switch (encoding) {
    case Encoding::cp437: out.insert(out.end(), text.begin(), text.end()); return;
    case Encoding::utf8: decode_utf8_line(file, line, text, out, problems); return;
  }
}

std::vector<LineBytes> decode_source(const std::string& file, std::string_view content,
                                     Encoding encoding, DiagnosticList& problems) {
  std::vector<LineBytes> lines;
  SourceLines source(content, encoding == Encoding::utf8);
  std::string_view text;
  int number = 0;
  while (source.next(text, number)) {
    LineBytes bytes;
    decode_line(file, number, text, encoding, bytes, problems);
    if (bytes.empty()) bytes.push_back(' ');
    lines.push_back(std::move(bytes));
  }
  return lines;
}

}  // namespace docbuild
