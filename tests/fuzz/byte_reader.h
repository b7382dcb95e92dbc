// SPDX-License-Identifier: MIT
// Reads a fuzz input front to back. Past the end every read gives 0, so any input, however
// short, decodes to something: the fuzzer never has to get a length right.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace fuzz {

class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool empty() const { return pos_ >= size_; }
  size_t left() const { return empty() ? 0 : size_ - pos_; }
  uint8_t byte() { return empty() ? 0 : data_[pos_++]; }
  uint16_t word() {  // little-endian, as everything else here
    const uint8_t low = byte();
    return static_cast<uint16_t>(low | (byte() << 8));
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace fuzz
