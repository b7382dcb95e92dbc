// SPDX-License-Identifier: MIT
// The one-line entry on the status row: reads keys through DOS, echoes the accepted ones at the
// cursor, handles Backspace, Enter and ESC, and ends by itself when the field is full. It serves
// the page number (page_field) and the search text (search_field).
#pragma once

#include <stdint.h>

// Places of the larger field (the search text). Both fields share this one layout, so the page
// number field simply leaves its last nine places unused.
constexpr uint8_t FIELD_PLACES = 12;

struct InputField {
  uint8_t capacity;  // character places in use, 1 to FIELD_PLACES
  uint8_t length;    // characters stored by the last entry
  uint8_t chars[FIELD_PLACES];
  uint8_t lowest;   // lowest accepted character code
  uint8_t highest;  // highest accepted character code
};

constexpr uint8_t KEY_BACKSPACE = 0x08;
constexpr uint8_t KEY_ENTER = 0x0D;

inline bool field_accepts(const InputField& field, uint8_t code) {
  return code >= field.lowest && code <= field.highest;  // both unsigned bytes
}

// Lets the user type into field from place 0 on (the old length is not looked at). The caller
// has shown the cursor where the first character goes. Returns true (cancelled) on ESC; Enter or
// a full field end the entry with false. Either way length holds the number of characters typed.
bool edit_field(InputField& field);
