// SPDX-License-Identifier: MIT
// DOS error codes for the host's system errors.
#pragma once

#include <cerrno>
#include <cstdint>

#include "platform/emu/machine.h"

namespace devices {

constexpr uint16_t DOS_ERROR_PATH_NOT_FOUND = 3;
constexpr uint16_t DOS_ERROR_TOO_MANY_OPEN_FILES = 4;

// The answer of 3Ch when the host refused to create a file.
inline uint16_t dos_create_error(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return DOS_ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return DOS_ERROR_TOO_MANY_OPEN_FILES;
    default: return emu::DOS_ERROR_ACCESS_DENIED;
  }
}

// The answer of 40h when the host failed a write: a protected target is access denied, any
// other failure (a full disk, a device error, a reader gone) a write fault.
inline uint16_t dos_write_error(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return emu::DOS_ERROR_ACCESS_DENIED;
    default: return emu::DOS_ERROR_WRITE_FAULT;
  }
}

}  // namespace devices
