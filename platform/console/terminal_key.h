// One key as a terminal sends it, turned into the bytes DOS gives for it.
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

namespace console {

// The DOS bytes of the key whose terminal bytes are sequence: a character key gives its CP437
// byte, a key without a character 00h and its PC scan code (Alt-F3: 00h 6Ah), ESC alone 1Bh.
// A key that has neither gives 00h 00h; a character CP437 lacks gives '?'.
std::vector<uint8_t> dos_key_bytes(std::string_view sequence);

// Reads the bytes of one key from fd (a terminal in raw mode): the first byte waits, the rest of
// an escape sequence or a UTF-8 character is taken when it follows at once. Returns an empty
// string at the end of input; sets error on a read error.
std::string read_terminal_key(int fd, int& error);

}  // namespace console
