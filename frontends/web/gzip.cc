// SPDX-License-Identifier: MIT
#include "frontends/web/gzip.h"

#include <stdexcept>

#include <zlib.h>

namespace web {
namespace {

// 15 bits of window, 16 more for the gzip header and trailer.
constexpr int GZIP_WINDOW = 15 + 16;

}  // namespace

std::string gzip(std::span<const uint8_t> bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, GZIP_WINDOW, 9, Z_DEFAULT_STRATEGY) !=
      Z_OK)
    throw std::runtime_error("zlib: cannot start");
  // deflateBound gives the largest size the result can have, so one deflate call with Z_FINISH can
  // complete the stream.
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  // The state is freed before the result is checked, so the throw below leaks nothing.
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("zlib: cannot compress");
  return out;
}

std::optional<std::vector<uint8_t>> gunzip(std::span<const uint8_t> stream_bytes) {
  z_stream stream{};
  if (inflateInit2(&stream, GZIP_WINDOW) != Z_OK) return std::nullopt;
  std::vector<uint8_t> out;
  uint8_t chunk[16384];
  stream.next_in = const_cast<Bytef*>(stream_bytes.data());
  stream.avail_in = static_cast<uInt>(stream_bytes.size());
  int result = Z_OK;
  // Z_OK means there may be more to come; the stream's end or an error ends the loop.
  while (result == Z_OK) {
    stream.next_out = chunk;
    stream.avail_out = sizeof chunk;
    result = inflate(&stream, Z_NO_FLUSH);
    // Only the filled part of the chunk is kept: its size less the room left over.
    out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    if (result == Z_BUF_ERROR && stream.avail_in == 0) break;  // cut short
  }
  // Bytes left after the trailer, a second gzip member included, make the whole input refused, as
  // does empty input, which never reaches the stream's end.
  const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
  inflateEnd(&stream);
  if (!whole) return std::nullopt;
  return out;
}

}  // namespace web
