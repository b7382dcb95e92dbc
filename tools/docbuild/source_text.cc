// SPDX-License-Identifier: MIT
#include "tools/docbuild/source_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/docbuild/image_limits.h"
#include "tools/docbuild/line_decoder.h"

namespace docbuild {
namespace {

// Reads a document from a path or standard input into a bounded buffer, and splits such content
// into numbered lines. SourceLines holds a view of the content and a cursor that next moves on, so
// the content must outlive both the walk and the lines taken from it. source_line and
// decode_source run that same walk, one to pick a line by its number, the other to pass the lines
// through a LineDecoder.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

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
  // The caller passes errno by value, so it is taken before close can overwrite it. Standard input
  // was not opened here and stays open.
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
  // A read may give less than was asked for, as a pipe does, so the loop goes on until the buffer
  // is full or the input ends.
  while (done < source.bytes.size()) {
    const ssize_t n = ::read(fd, source.bytes.data() + done, source.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) close_and_fail(errno);
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (!standard_input) ::close(fd);
  // With exactly LIMIT bytes the file is whole; with LIMIT + 1 it is cut, and the next line drops
  // the extra byte.
  source.cut = done > LIMIT;
  source.bytes.resize(std::min(done, LIMIT));
  source.bytes.shrink_to_fit();
  return source;
}

SourceLines::SourceLines(std::string_view content, bool skip_byte_order_mark) : content_(content) {
  if (skip_byte_order_mark && content_.substr(0, 3) == BYTE_ORDER_MARK) pos_ = 3;
  // A single LF keeps LF as the line end: a, CR, b, LF is one line with the CR inside it, while a,
  // CR, b is two lines.
  if (content_.find('\n', pos_) == std::string_view::npos &&
      content_.find('\r', pos_) != std::string_view::npos)
    end_ = '\r';
}

bool SourceLines::next(std::string_view& text, int& number) {
  if (pos_ >= content_.size()) return false;
  const size_t lf = content_.find(end_, pos_);
  const size_t end = lf == std::string_view::npos ? content_.size() : lf;
  text = content_.substr(pos_, end - pos_);
  // Without an LF after it, a CR at the end of the content stays in the text; of two CRs before an
  // LF, one stays.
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

std::vector<LineBytes> decode_source(const std::string& file, std::string_view content,
                                     const BuildOptions& options, DiagnosticList& problems) {
  std::vector<LineBytes> lines;
  SourceLines source(content, options.encoding == Encoding::utf8);
  const auto& pairs = options.markup_pairs;
  LineDecoder decoder(options.encoding, options.tabs,
                      {pairs[0].character, pairs[1].character, pairs[2].character});
  ByteOrigins origins;
  std::optional<size_t> first_invalid_utf8;
  std::string_view text;
  int number = 0;
  while (source.next(text, number)) {
    LineBytes bytes;
    decoder.decode(file, number, text, bytes, origins, problems, first_invalid_utf8);
    if (bytes.empty()) bytes.push_back(' ');
    lines.push_back(std::move(bytes));
  }
  return lines;
}

}  // namespace docbuild
