// SPDX-License-Identifier: MIT
// Terminal key sequences (xterm, VT220 and their kin) to DOS key bytes, one key at a time.
#include "frontends/console/terminal_key.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "frontends/console/raw_terminal.h"
#include "frontends/keys/key_decoder.h"

namespace console {

namespace {

constexpr uint8_t ESC = 0x1B;
constexpr int FOLLOW_MS = 30;  // the rest of a sequence arrives together with its start

// The decoder's bytes for a key that began with first, made a console program's answer. A key
// the decoder drops is still a key to a program that waits for one: an escape sequence of no PC
// key gives 00h 00h, a character CP437 lacks '?'. A typed glyph of 01h-1Fh or 7Fh is '?' too:
// it would reach the program as a control byte.
std::vector<uint8_t> console_key(std::vector<uint8_t> dos, char first) {
  if (dos.empty()) {
    if (static_cast<uint8_t>(first) == ESC) return {0x00, 0x00};
    return {'?'};
  }
  const bool typed_character = static_cast<uint8_t>(first) >= 0x80;
  if (typed_character && dos.size() == 1 && (dos[0] < 0x20 || dos[0] == 0x7F)) return {'?'};
  return dos;
}

// One byte; with a timeout, only if it comes within that many milliseconds.
bool read_byte(int fd, char& byte, int timeout_ms, int& error,
               const std::function<void()>& continued = {}) {
  if (timeout_ms >= 0) {
    pollfd ready{fd, POLLIN, 0};
    int polled;
    do {
      polled = poll(&ready, 1, timeout_ms);
    } while (polled < 0 && errno == EINTR);
    if (polled <= 0) return false;
  }
  ssize_t got;
  for (;;) {
    got = read(fd, &byte, 1);
    if (got >= 0 || errno != EINTR) break;
    if (RawTerminal::take_continued() && continued) continued();
  }
  if (got < 0) error = errno;
  return got == 1;
}

}  // namespace

std::vector<uint8_t> dos_key_bytes(std::string_view sequence) {
  if (sequence.empty()) return {};
  terminal::KeyDecoder decoder;
  decoder.feed(sequence);
  return console_key(decoder.take(true).dos, sequence[0]);
}

std::vector<uint8_t> read_dos_key(int fd, int& error, const std::function<void()>& continued) {
  char byte;
  if (!read_byte(fd, byte, -1, error, continued)) return {};
  const char first = byte;
  // Byte by byte, so that keys typed ahead stay in the terminal, as in the PC's keyboard buffer.
  terminal::KeyDecoder decoder;
  for (;;) {
    decoder.feed(std::string_view(&byte, 1));
    std::vector<uint8_t> dos = decoder.take().dos;
    if (!dos.empty() || !decoder.pending()) return console_key(std::move(dos), first);
    if (!read_byte(fd, byte, FOLLOW_MS, error)) return console_key(decoder.take(true).dos, first);
  }
}

}  // namespace console
