// SPDX-License-Identifier: MIT
// The one table of keys on the host side: the PC's keys without a character (what the terminal
// decoder and the page turn host keys into), and the keys each program takes with the words the
// hosts name them by. The terminal decoder, the page's keys and buttons (through the module),
// --help and the manual's key list are all made from it; the core's key cycle, its help box and
// its status row are the DOS program's own, and a test holds them to this table.
#pragma once

#include <stdint.h>

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "image_check/image_check.h"

namespace keys {

using Program = image_check::Program;

// The PC's keys that type no character.
enum class Key : uint8_t {
  up,
  down,
  right,
  left,
  home,
  end,
  insert,
  del,
  page_up,
  page_down,
  back_tab,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12,
};

// A key's scan codes alone and with Shift, Ctrl or Alt (Alt wins over Ctrl, Ctrl over Shift, as
// in the BIOS); the cursor block keeps its code with Shift.
struct PcKey {
  Key key;
  std::string_view browser;  // the browser's KeyboardEvent.key for it; empty: the page has none
  uint8_t plain, shift, ctrl, alt;
};
inline constexpr std::array<PcKey, 23> PC_KEYS = {{
    {Key::up, "ArrowUp", 0x48, 0x48, 0x8D, 0x98},
    {Key::down, "ArrowDown", 0x50, 0x50, 0x91, 0xA0},
    {Key::right, "ArrowRight", 0x4D, 0x4D, 0x74, 0x9D},
    {Key::left, "ArrowLeft", 0x4B, 0x4B, 0x73, 0x9B},
    {Key::home, "Home", 0x47, 0x47, 0x77, 0x97},
    {Key::end, "End", 0x4F, 0x4F, 0x75, 0x9F},
    {Key::insert, "Insert", 0x52, 0x52, 0x92, 0xA2},
    {Key::del, "Delete", 0x53, 0x53, 0x93, 0xA3},
    {Key::page_up, "PageUp", 0x49, 0x49, 0x84, 0x99},
    {Key::page_down, "PageDown", 0x51, 0x51, 0x76, 0xA1},
    {Key::back_tab, "", 0x0F, 0x0F, 0x0F, 0x0F},  // the page sends Tab as its byte
    {Key::f1, "F1", 0x3B, 0x54, 0x5E, 0x68},
    {Key::f2, "F2", 0x3C, 0x55, 0x5F, 0x69},
    {Key::f3, "F3", 0x3D, 0x56, 0x60, 0x6A},
    {Key::f4, "F4", 0x3E, 0x57, 0x61, 0x6B},
    {Key::f5, "F5", 0x3F, 0x58, 0x62, 0x6C},
    {Key::f6, "F6", 0x40, 0x59, 0x63, 0x6D},
    {Key::f7, "F7", 0x41, 0x5A, 0x64, 0x6E},
    {Key::f8, "F8", 0x42, 0x5B, 0x65, 0x6F},
    {Key::f9, "F9", 0x43, 0x5C, 0x66, 0x70},
    {Key::f10, "F10", 0x44, 0x5D, 0x67, 0x71},
    // No program takes them, and a browser keeps them (full screen, its developer tools).
    {Key::f11, "", 0x85, 0x87, 0x89, 0x8B},
    {Key::f12, "", 0x86, 0x88, 0x8A, 0x8C},
}};

constexpr bool keys_in_order() {
  for (size_t i = 0; i < PC_KEYS.size(); ++i) {
    if (static_cast<size_t>(PC_KEYS[i].key) != i) return false;
  }
  return true;
}
static_assert(keys_in_order(), "PC_KEYS is indexed by Key");

constexpr uint8_t scan_code(Key key) { return PC_KEYS[static_cast<size_t>(key)].plain; }

// Alt with a key of the PC's main block: the scan code of that key (the BIOS gives no
// character). Letters, digits and the punctuation keys of the US layout, by the character they
// type alone.
struct AltKey {
  char ch;
  uint8_t scan;
};
inline constexpr std::array<AltKey, 47> ALT_KEYS = {{
    {'q', 0x10}, {'w', 0x11},  {'e', 0x12}, {'r', 0x13},  {'t', 0x14}, {'y', 0x15}, {'u', 0x16},
    {'i', 0x17}, {'o', 0x18},  {'p', 0x19}, {'[', 0x1A},  {']', 0x1B}, {'a', 0x1E}, {'s', 0x1F},
    {'d', 0x20}, {'f', 0x21},  {'g', 0x22}, {'h', 0x23},  {'j', 0x24}, {'k', 0x25}, {'l', 0x26},
    {';', 0x27}, {'\'', 0x28}, {'`', 0x29}, {'\\', 0x2B}, {'z', 0x2C}, {'x', 0x2D}, {'c', 0x2E},
    {'v', 0x2F}, {'b', 0x30},  {'n', 0x31}, {'m', 0x32},  {',', 0x33}, {'.', 0x34}, {'/', 0x35},
    {'1', 0x78}, {'2', 0x79},  {'3', 0x7A}, {'4', 0x7B},  {'5', 0x7C}, {'6', 0x7D}, {'7', 0x7E},
    {'8', 0x7F}, {'9', 0x80},  {'0', 0x81}, {'-', 0x82},  {'=', 0x83},
}};

constexpr uint8_t alt_scan_code(char letter) {
  for (const AltKey& a : ALT_KEYS) {
    if (a.ch == letter) return a.scan;
  }
  return 0;
}

constexpr uint8_t program_bit(Program program) {
  return static_cast<uint8_t>(1u << static_cast<unsigned>(program));
}
inline constexpr uint8_t PAGEVIEW = program_bit(Program::pageview);
inline constexpr uint8_t LISTVIEW = program_bit(Program::listview);
inline constexpr uint8_t LISTPRINT = program_bit(Program::listprint);

// A key (or a run of characters, 0-9) that a program's key cycle takes. Keys with the same
// `does` are one command: --help and the manual name them together, in the order of the table.
struct ProgramKey {
  uint8_t programs;       // PAGEVIEW, LISTVIEW, LISTPRINT
  std::string_view name;  // as --help and the manual name the key: "PgDn", "Alt-P"
  bool extended;          // the PC sends 00h and the scan code
  uint8_t code;           // the scan code, or the character (a capital takes its small letter too)
  uint8_t last_code;      // the last of a run of characters; 0 for one key
  std::string_view keycap;  // the German keyboard's name where it differs ("Bild↓"); or empty
  std::string_view screen;  // CP437 words of the help box or status row naming it; empty: none
  std::string_view button;  // the page's button for it (UTF-8); empty: none
  std::string_view does;    // --help's words for what it does
  std::string_view manual;  // the manual's words (scdoc) for the command, on its first key
};

std::span<const ProgramKey> program_keys();

// --help's list of the keys program takes, a command on each line.
std::string help_key_lines(Program program);
// The manual's key list for program, in scdoc: each command's keys, then its words indented.
std::string manual_key_list(Program program);

}  // namespace keys
