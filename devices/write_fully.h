// SPDX-License-Identifier: MIT
// Writing a whole buffer to a file descriptor, as the devices and the console need it.
#pragma once

#include <stddef.h>

namespace devices {

// Writes all count bytes, again after a signal. Returns 0, or the errno of the write that
// failed; a write that takes nothing and reports no error is ENOSPC, as on a full device. A
// short write is never reported as done.
int write_fully(int fd, const void* bytes, size_t count);

}  // namespace devices
