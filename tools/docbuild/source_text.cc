#include "tools/docbuild/source_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cp437/cp437.h"
#include "docimage/document_image.h"

namespace docbuild {
namespace {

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

LineBytes decode_utf8_line(const std::string& file, int line_number, std::string_view text,
                           std::vector<Diagnostic>& problems) {
  LineBytes out;
  for (size_t pos = 0; pos < text.size();) {
    const int column = static_cast<int>(out.size()) + 1;
    const cp437::Utf8Char ch = cp437::decode_utf8(text, pos);
    if (!ch.code_point) {
      problems.push_back({file, line_number, column,
                          "invalid UTF-8 (byte " + hex_byte(static_cast<uint8_t>(text[pos])) +
                              "); is the file in code page 437? then use --encoding cp437"});
      out.push_back('?');
    } else if (*ch.code_point == TAB) {
      out.push_back(TAB);
    } else if (const auto b = cp437::byte_of(*ch.code_point); b && *b == TAB) {
      // The screen glyph of 09h: a line holds that byte only as TAB.
      problems.push_back({file, line_number, column,
                          code_point_name(*ch.code_point) + " '" + cp437::utf8(*ch.code_point) +
                              "' is the glyph of byte 09h, which a line can only hold as TAB"});
      out.push_back('?');
    } else if (b) {
      out.push_back(*b);
    } else {
      problems.push_back({file, line_number, column, refusal(*ch.code_point)});
      out.push_back('?');
    }
    pos += ch.length;
  }
  return out;
}

}  // namespace

std::string read_source_file(const std::string& path) {
  const auto fail = [&](int error) {
    throw BuildError(path == "-" ? "<stdin>" : path,
                     std::string("cannot read: ") + std::strerror(error));
  };
  const bool standard_input = path == "-";
  const int fd = standard_input ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    if (!standard_input) ::close(fd);
    fail(error);
  }
  std::string content;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      if (!standard_input) ::close(fd);
      fail(error);
    }
    if (n == 0) break;
    content.append(chunk, static_cast<size_t>(n));
  }
  if (!standard_input) ::close(fd);
  return content;
}

std::vector<LineBytes> decode_source(const std::string& file, std::string_view content,
                                     Encoding encoding, std::vector<Diagnostic>& problems) {
  if (encoding == Encoding::utf8 && content.substr(0, 3) == "\xEF\xBB\xBF")
    content.remove_prefix(3);
  std::vector<LineBytes> lines;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    const size_t next = end == std::string_view::npos ? content.size() : end + 1;
    if (end == std::string_view::npos) end = content.size();
    std::string_view text = content.substr(start, end - start);
    if (next != end && !text.empty() && text.back() == '\r') text.remove_suffix(1);
    const int line_number = static_cast<int>(lines.size()) + 1;
    LineBytes bytes = encoding == Encoding::cp437
                          ? LineBytes(text.begin(), text.end())
                          : decode_utf8_line(file, line_number, text, problems);
    if (bytes.empty()) bytes.push_back(' ');
    lines.push_back(std::move(bytes));
    start = next;
  }
  return lines;
}

}  // namespace docbuild
