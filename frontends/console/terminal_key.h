// SPDX-License-Identifier: MIT
// One key as a terminal sends it, turned into the bytes DOS gives for it. The terminal front
// end's decoder reads the sequences; what it drops still answers a console program's question.
#pragma once

#include <stdint.h>

#include <functional>
#include <string_view>
#include <vector>

namespace console {

// The DOS bytes of the key whose terminal bytes are sequence: a character key gives its CP437
// byte, a key without a character 00h and its PC scan code (Alt-F3: 00h 6Ah), ESC alone 1Bh.
// A key that has neither gives 00h 00h; a character CP437 lacks gives '?'.
std::vector<uint8_t> dos_key_bytes(std::string_view sequence);

// Reads one key from fd (a terminal in raw mode) and gives its DOS bytes as dos_key_bytes does:
// the first byte waits, the rest of an escape sequence or a UTF-8 character is taken when it
// follows at once. Returns nothing at the end of input; sets error on a read error. continued
// is called when the program was continued in the foreground while it waited for the key.
std::vector<uint8_t> read_dos_key(int fd, int& error, const std::function<void()>& continued = {});

}  // namespace console
