// SPDX-License-Identifier: MIT
// Text at the edge of the Windows API: UTF-8 inside the program, UTF-16 for Windows, and the
// system's words for an error.
#pragma once

#include <windows.h>

#include <string>

namespace devices {

std::wstring wide(const std::string& utf8);
std::string narrow(const std::wstring& utf16);

// The system's message for an error code (GetLastError), on one line.
std::string system_message(DWORD error);

// DOS error codes for Windows errors: of a create, and of a write.
uint16_t dos_create_error(DWORD error);
uint16_t dos_write_error(DWORD error);

}  // namespace devices
