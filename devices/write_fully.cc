// SPDX-License-Identifier: MIT
#include "devices/write_fully.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace devices {

int write_fully(int fd, const void* bytes, size_t count) {
  const uint8_t* next = static_cast<const uint8_t*>(bytes);
  while (count > 0) {
    const ssize_t n = ::write(fd, next, count);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // Without this return, a write that takes nothing would loop forever.
    if (n == 0) return ENOSPC;
    next += n;
    count -= static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace devices
