// SPDX-License-Identifier: MIT
#include "tests/fuzz/user_input.h"

#include "input/key_event.h"

namespace fuzz {
namespace {

// Turns fuzz bytes into keystrokes and mouse actions on the emulated machine. Each call takes one
// selector byte and applies either a single input or a run of type-ahead, and returns false once
// the bytes are used up. A selector picks a raw character, a raw scan code or an entry of a fixed
// table, and the entry's kind decides which machine call carries it out.
enum class Kind { key, character, click, press, release, move };

struct NamedInput {
  Kind kind;
  // For a move, this is the first argument of mouse_move, the motion across: an entry with 40 and
  // 0 moves sideways only.
  int value;     // scan code, character or button
  int vertical;  // mickeys, for a move
};

// The keys and mouse actions the programs know, a few they do not, and the ones that end a
// viewer last.
constexpr NamedInput NAMED[NAMED_INPUTS] = {
    {Kind::key, SCAN_PGDN, 0},     {Kind::key, SCAN_PGUP, 0},  {Kind::key, SCAN_HOME, 0},
    {Kind::key, SCAN_END, 0},      {Kind::key, SCAN_UP, 0},    {Kind::key, SCAN_DOWN, 0},
    {Kind::key, SCAN_F1, 0},       {Kind::key, SCAN_F2, 0},    {Kind::key, SCAN_F3, 0},
    {Kind::key, SCAN_F7, 0},       {Kind::key, SCAN_F8, 0},    {Kind::key, SCAN_ALT_P, 0},
    {Kind::key, SCAN_ALT_D, 0},    {Kind::character, '\r', 0}, {Kind::character, 0x08, 0},
    {Kind::character, '0', 0},     {Kind::character, '1', 0},  {Kind::character, '2', 0},
    {Kind::character, '3', 0},     {Kind::character, '4', 0},  {Kind::character, '5', 0},
    {Kind::character, '6', 0},     {Kind::character, '7', 0},  {Kind::character, '8', 0},
    {Kind::character, '9', 0},     {Kind::character, 's', 0},  {Kind::character, 'S', 0},
    {Kind::character, 'w', 0},     {Kind::character, 'W', 0},  {Kind::character, 'j', 0},
    {Kind::character, 'J', 0},     {Kind::character, 'n', 0},  {Kind::character, '#', 0},
    {Kind::character, 'a', 0},     {Kind::character, 'E', 0},  {Kind::character, ' ', 0},
    {Kind::character, 'x', 0},     {Kind::click, 0, 0},        {Kind::press, 0, 0},
    {Kind::release, 0, 0},         {Kind::release, 1, 0},      {Kind::move, 0, 11},
    {Kind::move, 0, -11},          {Kind::move, 0, 4},         {Kind::move, 40, 0},
    {Kind::character, KEY_ESC, 0}, {Kind::click, 1, 0},        {Kind::press, 1, 0},
};

}  // namespace

void apply_input(uint8_t selector, uint8_t operand, emu::Machine& m) {
  // The higher range is tested first, as a raw character selector would also pass the RAW_EXTENDED
  // test below.
  if (selector >= RAW_CHARACTER) {
    // Queued as it stands: an operand of 00h goes in without a scan code after it.
    m.keyboard.push_back(operand);
    return;
  }
  if (selector >= RAW_EXTENDED) {
    m.press(operand);
    return;
  }
  // The remainder keeps the index inside the table, so several selectors can name the same input.
  const NamedInput& input = NAMED[selector % NAMED_INPUTS];
  switch (input.kind) {
    case Kind::key: m.press(static_cast<uint8_t>(input.value)); break;
    case Kind::character: m.keyboard.push_back(static_cast<uint8_t>(input.value)); break;
    case Kind::click: m.mouse_click(input.value); break;
    case Kind::press: m.mouse_press(input.value); break;
    case Kind::release: m.mouse_release(input.value); break;
    case Kind::move: m.mouse_move(input.value, input.vertical); break;
  }
}

bool give_next_input(ByteReader& in, emu::Machine& m) {
  if (in.empty()) return false;
  const uint8_t first = in.byte();
  const bool type_ahead = first >= TYPE_AHEAD && first < RAW_EXTENDED;
  // The low three bits give 2 to 9 inputs: a value of 3 there makes a run of 5. All are applied
  // before the function returns.
  const unsigned count = type_ahead ? 2 + (first & 7) : 1;
  // A run stops early when the bytes end; a single input still goes through, as its selector has
  // already been read.
  for (unsigned i = 0; i < count && !(type_ahead && in.empty()); ++i) {
    uint8_t selector = type_ahead ? in.byte() : first;
    // A run of type-ahead holds single inputs only.
    if (selector >= TYPE_AHEAD && selector < RAW_EXTENDED)
      selector = static_cast<uint8_t>(selector % NAMED_INPUTS);
    apply_input(selector, takes_operand(selector) ? in.byte() : 0, m);
  }
  return true;
}

}  // namespace fuzz
