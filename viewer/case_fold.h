// SPDX-License-Identifier: MIT
// The case fold of the search: the letters of code page 437 that have a small and a capital
// form are compared without regard to case, as a German reader types them.
#pragma once

#include <stdint.h>

#include "input/key_event.h"

// Beyond A-Z: the capitals, then their small letters in the same order. All the capitals lie
// from 80h to A5h.
constexpr uint8_t CASE_PAIR_COUNT = 8;
inline constexpr uint8_t CASE_PAIRS[2 * CASE_PAIR_COUNT] = {
    0x8E, 0x99, 0x9A, 0x90, 0x8F, 0x92, 0x80, 0xA5,  // Ä Ö Ü É Å Æ Ç Ñ
    0x84, 0x94, 0x81, 0x82, 0x86, 0x91, 0x87, 0xA4,  // ä ö ü é å æ ç ñ
};
constexpr uint8_t FIRST_PAIRED_CAPITAL = 0x80;
constexpr uint8_t LAST_PAIRED_CAPITAL = 0xA5;

// A to Z and the capitals of the pairs become small; every other byte, ß (E1h) among them, stays
// as it is.
constexpr uint8_t fold(uint8_t ch) {
  if (ch >= 'A' && ch <= 'Z') return static_cast<uint8_t>(ch | CASE_BIT);
  if (ch >= FIRST_PAIRED_CAPITAL && ch <= LAST_PAIRED_CAPITAL) {
    for (const uint8_t* capital = CASE_PAIRS; capital != CASE_PAIRS + CASE_PAIR_COUNT; ++capital) {
      if (ch == *capital) return capital[CASE_PAIR_COUNT];
    }
  }
  return ch;
}
