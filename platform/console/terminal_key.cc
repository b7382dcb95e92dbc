// Terminal key sequences (xterm, VT220 and their kin) to DOS key bytes.
#include "platform/console/terminal_key.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/console/cp437_text.h"

namespace console {

namespace {

// Reads one keystroke from a terminal and turns it into the bytes DOS would deliver for it.
// read_terminal_key collects the raw bytes, and a short wait decides where an unfinished sequence
// ends. dos_key_bytes takes such a string and sends it by its form to the UTF-8 decoder, the
// CSI/SS3 tables or the Alt table. A character comes out as one byte, an extended key as 00h and
// its scan code.
constexpr uint8_t ESC = 0x1B;
constexpr int FOLLOW_MS = 30;  // the rest of a sequence arrives together with its start

std::vector<uint8_t> extended(uint8_t scan) { return {0x00, scan}; }

// Modifier bits of a CSI parameter m: m - 1, bit 0 shift, bit 1 alt, bit 2 ctrl.
enum Modifier { NONE, SHIFT, CTRL, ALT };
// With several modifiers one wins, ctrl before alt before shift: m = 6 gives bits 5 (shift and
// ctrl), hence CTRL.
Modifier modifier_of(int m) {
  const int bits = m > 0 ? m - 1 : 0;
  if (bits & 4) return CTRL;
  if (bits & 2) return ALT;
  if (bits & 1) return SHIFT;
  return NONE;
}

// F1 to F12, index 0 to 11, with their shifted, ctrl and alt scan codes.
uint8_t function_key(int index, Modifier mod) {
  // F1 to F10 run consecutively in each column, so ctrl F5 is 5Eh + 4 = 62h. F11 and F12 lie
  // elsewhere and need their own table.
  if (index < 10) {
    static constexpr uint8_t base[] = {0x3B, 0x54, 0x5E, 0x68};  // none, shift, ctrl, alt
    return static_cast<uint8_t>(base[mod] + index);
  }
  static constexpr uint8_t f11[] = {0x85, 0x87, 0x89, 0x8B};
  return static_cast<uint8_t>(f11[mod] + (index - 10));
}

struct NavKey {
  char final_byte;  // CSI/SS3 final letter, or 0
  int tilde;        // CSI n ~, or 0
  uint8_t plain, ctrl, alt;
};
constexpr NavKey NAV_KEYS[] = {
    {'A', 0, 0x48, 0x8D, 0x98}, {'B', 0, 0x50, 0x91, 0xA0}, {'C', 0, 0x4D, 0x74, 0x9D},
    {'D', 0, 0x4B, 0x73, 0x9B}, {'H', 1, 0x47, 0x77, 0x97}, {'F', 4, 0x4F, 0x75, 0x9F},
    {'E', 0, 0x4C, 0x8F, 0x00}, {0, 7, 0x47, 0x77, 0x97},   {0, 8, 0x4F, 0x75, 0x9F},
    {0, 2, 0x52, 0x92, 0xA2},   {0, 3, 0x53, 0x93, 0xA3},   {0, 5, 0x49, 0x84, 0x99},
    {0, 6, 0x51, 0x76, 0xA1},
};

// Shift has no code of its own here and gives the plain one.
uint8_t nav_scan(const NavKey& key, Modifier mod) {
  if (mod == CTRL) return key.ctrl;
  if (mod == ALT) return key.alt;
  return key.plain;
}

// CSI parameters "n" or "n;m" (missing ones are 1).
void parameters(std::string_view text, int& first, int& second) {
  first = 1;
  second = 1;
  int* target = &first;
  bool seen = false;
  for (char ch : text) {
    if (ch >= '0' && ch <= '9') {
      // The first digit replaces the default 1; an empty parameter keeps it, so ";5" gives 1 and
      // 5.
      if (!seen) *target = 0;
      seen = true;
      *target = *target * 10 + (ch - '0');
    } else if (ch == ';' && target == &first) {
      target = &second;
      seen = false;
    }
  }
}

std::vector<uint8_t> csi_key(std::string_view params, char final_byte) {
  int n = 1, m = 1;
  parameters(params, n, m);
  const Modifier mod = modifier_of(m);
  if (final_byte == '~') {
    // The position is the function key's index; 16 and 22 are gaps in the numbering. "15;5~" finds
    // index 4 with ctrl.
    static constexpr int F_CODES[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
    for (int i = 0; i < 12; ++i)
      if (F_CODES[i] == n) return extended(function_key(i, mod));
    for (const NavKey& key : NAV_KEYS)
      if (key.tilde == n) return extended(nav_scan(key, mod));
    // An unknown sequence still yields a whole extended key, so edit_field discards it as a pair
    // and none of its bytes is taken as typed text.
    return extended(0);
  }
  if (final_byte >= 'P' && final_byte <= 'S') return extended(function_key(final_byte - 'P', mod));
  for (const NavKey& key : NAV_KEYS)
    if (key.final_byte == final_byte) return extended(nav_scan(key, mod));
  return extended(0);
}

// Alt and a character key: the PC gives the scan code of the key, no character.
std::vector<uint8_t> alt_key(char ch) {
  // Each string follows the keyboard's order, because scan codes count along a row: p is index 9,
  // giving 19h (SCAN_ALT_P).
  static constexpr char ROWS[] = "qwertyuiop";
  static constexpr char HOME_ROW[] = "asdfghjkl";
  static constexpr char BOTTOM_ROW[] = "zxcvbnm";
  const char lower = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 32) : ch;
  for (int i = 0; ROWS[i]; ++i)
    if (ROWS[i] == lower) return extended(static_cast<uint8_t>(0x10 + i));
  for (int i = 0; HOME_ROW[i]; ++i)
    if (HOME_ROW[i] == lower) return extended(static_cast<uint8_t>(0x1E + i));
  for (int i = 0; BOTTOM_ROW[i]; ++i)
    if (BOTTOM_ROW[i] == lower) return extended(static_cast<uint8_t>(0x2C + i));
  if (ch >= '1' && ch <= '9') return extended(static_cast<uint8_t>(0x78 + (ch - '1')));
  if (ch == '0') return extended(0x81);
  if (ch == '-') return extended(0x82);
  if (ch == '=') return extended(0x83);
  return extended(0);
}

std::optional<char32_t> decode_utf8(std::string_view text) {
  const auto lead = static_cast<uint8_t>(text[0]);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length == 1 || text.size() != length) return std::nullopt;
  // The mask drops the length bits of the lead byte. For C3h BCh it leaves 3, and 3 << 6 | 3Ch is
  // FCh, the letter ü.
  char32_t c = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if ((byte & 0xC0) != 0x80) return std::nullopt;
    c = c << 6 | (byte & 0x3F);
  }
  return c;
}

size_t utf8_length(uint8_t lead) {
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// One more byte if it comes within FOLLOW_MS.
bool next_byte(int fd, char& byte) {
  pollfd ready{fd, POLLIN, 0};
  int polled;
  do {
    polled = poll(&ready, 1, FOLLOW_MS);
  } while (polled < 0 && errno == EINTR);
  if (polled <= 0) return false;
  ssize_t got;
  do {
    got = read(fd, &byte, 1);
  } while (got < 0 && errno == EINTR);
  return got == 1;
}

}  // namespace

std::vector<uint8_t> dos_key_bytes(std::string_view sequence) {
  if (sequence.empty()) return {};
  const auto first = static_cast<uint8_t>(sequence[0]);
  if (sequence.size() == 1) {
    if (first == 0x7F) return {0x08};  // the terminal's Backspace
    if (first < 0x80) return {first};
    return {'?'};
  }
  if (first != ESC) {
    const std::optional<char32_t> c = decode_utf8(sequence);
    if (!c) return {'?'};
    const std::optional<uint8_t> byte = cp437_byte(*c);
    return {byte ? *byte : static_cast<uint8_t>('?')};
  }
  const char intro = sequence[1];
  if ((intro == '[' || intro == 'O') && sequence.size() >= 3) {
    const char final_byte = sequence.back();
    // Cuts off the two introducer bytes and the final one: ESC [1;5A leaves "1;5" and 'A', ctrl
    // with cursor up, 8Dh.
    return csi_key(sequence.substr(2, sequence.size() - 3), final_byte);
  }
  // ESC O with nothing after it also lands here and counts as Alt with O.
  if (sequence.size() == 2) return alt_key(intro);
  return extended(0);
}

// Returns an empty string at end of input and on failure; error is written only on failure, so the
// caller must clear it beforehand to tell them apart.
std::string read_terminal_key(int fd, int& error) {
  char byte;
  ssize_t got;
  do {
    got = read(fd, &byte, 1);
  } while (got < 0 && errno == EINTR);
  if (got < 0) error = errno;
  if (got <= 0) return {};
  std::string key(1, byte);
  if (static_cast<uint8_t>(byte) == ESC) {
    // Silence after ESC means the Esc key itself, returned as a single byte.
    if (!next_byte(fd, byte)) return key;
    key += byte;
    if (byte == 'O') {
      if (next_byte(fd, byte)) key += byte;
    } else if (byte == '[') {
      // Parameters and intermediates run up to a final byte from 40h to 7Eh.
      while (key.size() < 32 && next_byte(fd, byte)) {
        key += byte;
        if (byte >= 0x40 && byte <= 0x7E) break;
      }
    }
    return key;
  }
  for (size_t length = utf8_length(static_cast<uint8_t>(byte)); key.size() < length;) {
    // A character cut short is returned as it is; dos_key_bytes makes it '?'.
    if (!next_byte(fd, byte)) break;
    key += byte;
  }
  return key;
}

}  // namespace console
