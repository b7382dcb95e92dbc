// SPDX-License-Identifier: MIT
#include "frontends/keys/key_decoder.h"

#include <array>
#include <optional>

#include "cp437/cp437.h"
#include "frontends/keys/host_keys.h"

namespace terminal {
namespace {

constexpr uint8_t ESC = 0x1B;
constexpr size_t LONGEST_SEQUENCE = 64;  // past this, bytes without a final are noise

using keys::ALT_KEYS;
using keys::AltKey;
using keys::Key;
using keys::PC_KEYS;
using keys::PcKey;

// Final bytes of CSI and SS3 sequences that name a key (CSI 1;5A is Ctrl-Up, SS3 P is F1).
struct FinalKey {
  char final;
  Key key;
};
constexpr std::array<FinalKey, 11> FINAL_KEYS = {{
    {'A', Key::up},
    {'B', Key::down},
    {'C', Key::right},
    {'D', Key::left},
    {'H', Key::home},
    {'F', Key::end},
    {'P', Key::f1},
    {'Q', Key::f2},
    {'R', Key::f3},
    {'S', Key::f4},
    {'Z', Key::back_tab},
}};

// CSI n ~ (VT220 style; 1/4 and 7/8 are Home/End of the Linux console and rxvt).
struct TildeKey {
  unsigned number;
  Key key;
};
constexpr std::array<TildeKey, 20> TILDE_KEYS = {{
    {1, Key::home},      {2, Key::insert}, {3, Key::del},  {4, Key::end},  {5, Key::page_up},
    {6, Key::page_down}, {7, Key::home},   {8, Key::end},  {11, Key::f1},  {12, Key::f2},
    {13, Key::f3},       {14, Key::f4},    {15, Key::f5},  {17, Key::f6},  {18, Key::f7},
    {19, Key::f8},       {20, Key::f9},    {21, Key::f10}, {23, Key::f11}, {24, Key::f12},
}};

// The Linux console's F1-F5: CSI [ A to CSI [ E.
constexpr std::array<Key, 5> LINUX_F_KEYS = {Key::f1, Key::f2, Key::f3, Key::f4, Key::f5};

// What a key of the main block types with Shift, and the key itself (Alt-Shift-[ is Alt-[).
constexpr std::string_view SHIFTED = "{}:\"~|<>?_+!@#$%^&*()";
constexpr std::string_view UNSHIFTED = "[];'`\\,./-=1234567890";

// Alt with the keys that type a control byte, and with the keypad's operators.
constexpr uint8_t ALT_ESC = 0x01;
constexpr uint8_t ALT_BACKSPACE = 0x0E;
constexpr uint8_t ALT_ENTER = 0x1C;
constexpr uint8_t ALT_TAB = 0xA5;
constexpr uint8_t CTRL_TAB = 0x94;
constexpr uint8_t SHIFT_TAB = 0x0F;

// xterm's modifier parameter is 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
uint8_t scan_code(Key key, unsigned modifier_parameter, bool alt) {
  const unsigned bits = modifier_parameter > 1 ? modifier_parameter - 1 : 0;
  for (const PcKey& k : PC_KEYS) {
    if (k.key != key) continue;
    if (alt || (bits & (2 | 8 | 32))) return k.alt;
    if (bits & 4) return k.ctrl;
    if (bits & 1) return k.shift;
    return k.plain;
  }
  return 0;
}

std::vector<uint8_t> key_bytes(Key key, unsigned modifier_parameter, bool alt = false) {
  return {0x00, scan_code(key, modifier_parameter, alt)};
}

std::optional<Key> final_key(char final) {
  for (const FinalKey& f : FINAL_KEYS) {
    if (f.final == final) return f.key;
  }
  return std::nullopt;
}

std::optional<Key> tilde_key(unsigned number) {
  for (const TildeKey& t : TILDE_KEYS) {
    if (t.number == number) return t.key;
  }
  return std::nullopt;
}

std::optional<uint8_t> alt_scan(char32_t ch) {
  if (ch >= 'A' && ch <= 'Z') ch = ch - 'A' + 'a';
  if (ch < 0x80) {
    if (const size_t at = SHIFTED.find(static_cast<char>(ch)); at != std::string_view::npos)
      ch = static_cast<unsigned char>(UNSHIFTED[at]);
  }
  for (const AltKey& a : ALT_KEYS) {
    if (static_cast<unsigned char>(a.ch) == ch) return a.scan;
  }
  return std::nullopt;
}

// Numeric parameters "1;5" of a CSI sequence; an empty one counts as 0. A parameter may carry
// sub-parameters after colons ("99:67;5:1"): first holds each parameter's value, second its
// first sub-parameter (0 when it has none).
struct Parameters {
  std::vector<unsigned> first{0};
  std::vector<unsigned> second{0};
  size_t size() const { return first.size(); }
  unsigned operator[](size_t i) const { return i < first.size() ? first[i] : 0; }
};
Parameters parameters(std::string_view text) {
  Parameters values;
  int sub = 0;  // 0: the value, 1: its first sub-parameter, 2 and on: ignored
  for (char ch : text) {
    if (ch == ';') {
      values.first.push_back(0);
      values.second.push_back(0);
      sub = 0;
    } else if (ch == ':') {
      ++sub;
    } else if (ch >= '0' && ch <= '9' && sub < 2) {
      unsigned& value = sub == 0 ? values.first.back() : values.second.back();
      if (value < 100000) value = value * 10 + static_cast<unsigned>(ch - '0');
    }
  }
  return values;
}

// The outcome of looking at the start of the buffer.
struct Step {
  size_t used = 0;  // 0: more bytes are needed
  std::vector<uint8_t> dos;
  std::optional<MouseReport> mouse;
  // The terminal sends keys with modifiers in the kitty protocol's or modifyOtherKeys' form: a
  // key came so, or the terminal answered the query of either.
  bool modified_keys = false;
};

Step key_step(size_t used, uint8_t scan) {
  Step step{used, {}, std::nullopt};
  if (scan != 0) step.dos = {0x00, scan};
  return step;
}

Step bytes_step(size_t used, std::vector<uint8_t> dos) {
  return Step{used, std::move(dos), std::nullopt};
}

std::vector<uint8_t> extended_bytes(uint8_t scan) { return {0x00, scan}; }

// Modifier bits of the CSI forms: the parameter is 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta in
// xterm's forms or Super in kitty's, 32 kitty's Meta); 64 and 128 are Caps Lock and Num Lock,
// which change nothing here.
constexpr unsigned SHIFT = 1;
constexpr unsigned ALT = 2 | 8 | 32;
constexpr unsigned CTRL = 4;
unsigned modifier_bits(unsigned parameter) { return parameter > 1 ? (parameter - 1) & 0x3F : 0; }

// The kitty protocol's numbers for the keypad (numbers from 57399 on, in this order).
constexpr char32_t KEYPAD_FIRST = 57399;
enum Keypad : unsigned {
  kp_9 = 9,
  kp_decimal,
  kp_divide,
  kp_multiply,
  kp_subtract,
  kp_add,
  kp_enter,
  kp_equal,
  kp_separator,
  kp_left,
  kp_right,
  kp_up,
  kp_down,
  kp_page_up,
  kp_page_down,
  kp_home,
  kp_end,
  kp_insert,
  kp_delete,
};
struct KeypadCharacter {
  char ch;
  uint8_t alt;  // 0: none
};
constexpr std::array<KeypadCharacter, 8> KEYPAD_CHARACTERS = {{
    {'.', 0},
    {'/', 0xA4},
    {'*', 0x37},
    {'-', 0x4A},
    {'+', 0x4E},
    {'\r', 0xA6},  // kp_enter, taken before the table
    {'=', 0},
    {',', 0},
}};
constexpr std::array<Key, 10> KEYPAD_MOVES = {Key::left,    Key::right,     Key::up,   Key::down,
                                              Key::page_up, Key::page_down, Key::home, Key::end,
                                              Key::insert,  Key::del};

// Ctrl with a key of the main block: the control byte the PC gives, if any (Ctrl-C is 03h, the
// break; Ctrl-2 is 00h 03h).
std::vector<uint8_t> control_bytes(char32_t ch) {
  if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))
    return {static_cast<uint8_t>(ch & 0x1F)};
  switch (ch) {
    case '[': return {0x1B};
    case '\\': return {0x1C};
    case ']': return {0x1D};
    case '6':
    case '^': return {0x1E};
    case '-':
    case '_': return {0x1F};
    case '2':
    case '@':
    case ' ': return extended_bytes(0x03);
    case '?': return {0x7F};
    default: return {};
  }
}

// A character as the DOS byte that typing it gives; nothing where CP437 lacks it.
std::vector<uint8_t> character_bytes(char32_t ch) {
  if (ch < 0x20 || ch == 0x7F) return {};
  const std::optional<uint8_t> byte = cp437::byte_of(ch);
  if (!byte) return {};
  return {*byte};
}

// A key with modifiers, as the kitty protocol (CSI code;modifiers u) and xterm's modifyOtherKeys
// (CSI 27;modifiers;code ~) name it: code is the key's Unicode character, or one of the kitty
// protocol's numbers for the keys that type none. Alt wins over Ctrl, Ctrl over Shift, as in the
// BIOS.
std::vector<uint8_t> modified_key(char32_t code, unsigned bits) {
  const bool alt = (bits & ALT) != 0, ctrl = (bits & CTRL) != 0, shift = (bits & SHIFT) != 0;
  switch (code) {
    case 0x1B: return alt ? extended_bytes(ALT_ESC) : std::vector<uint8_t>{0x1B};
    case 0x0D:
      if (alt) return extended_bytes(ALT_ENTER);
      return {static_cast<uint8_t>(ctrl ? 0x0A : 0x0D)};
    case 0x09:
      if (alt) return extended_bytes(ALT_TAB);
      if (ctrl) return extended_bytes(CTRL_TAB);
      if (shift) return extended_bytes(SHIFT_TAB);
      return {0x09};
    case 0x08:
    case 0x7F:
      if (alt) return extended_bytes(ALT_BACKSPACE);
      return {static_cast<uint8_t>(ctrl ? 0x7F : 0x08)};
    default: break;
  }
  if (code >= KEYPAD_FIRST && code <= KEYPAD_FIRST + kp_delete) {
    const unsigned key = static_cast<unsigned>(code - KEYPAD_FIRST);
    const unsigned parameter = bits + 1;
    if (key >= kp_left) return key_bytes(KEYPAD_MOVES[key - kp_left], parameter);
    if (key <= kp_9) return {static_cast<uint8_t>('0' + key)};
    if (key == kp_enter) {
      if (alt) return extended_bytes(0xA6);
      return {static_cast<uint8_t>(ctrl ? 0x0A : 0x0D)};
    }
    // The operators, and their Alt codes where the PC has one.
    const KeypadCharacter& typed = KEYPAD_CHARACTERS[key - kp_decimal];
    if (alt) return typed.alt ? extended_bytes(typed.alt) : std::vector<uint8_t>{};
    return {static_cast<uint8_t>(typed.ch)};
  }
  if (code >= 0xE000 && code <= 0xF8FF) return {};  // the protocol's other keys: no PC key
  if (alt) {
    if (const std::optional<uint8_t> scan = alt_scan(code)) return extended_bytes(*scan);
    return {};
  }
  if (ctrl) return control_bytes(code);
  if (shift && code >= 'a' && code <= 'z') code = code - 'a' + 'A';
  return character_bytes(code);
}

bool parameter_byte(uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool intermediate_byte(uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool final_byte(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// A CSI sequence at in[0] (ESC [) or, for Alt with a cursor key (ESC ESC [), at in[1].
Step csi_step(std::string_view in, size_t start, bool alt) {
  const size_t body = start + 2;
  if (in.size() <= body) return {};
  const auto at = [&](size_t i) { return static_cast<uint8_t>(in[i]); };
  if (at(body) == '[') {  // Linux console F1-F5
    if (in.size() <= body + 1) return {};
    const uint8_t letter = at(body + 1);
    if (letter >= 'A' && letter <= 'E')
      return key_step(body + 2, scan_code(LINUX_F_KEYS[letter - 'A'], 1, alt));
    return key_step(body + 2, 0);
  }
  size_t i = body;
  while (i < in.size() && parameter_byte(at(i))) ++i;
  const size_t parameters_end = i;
  while (i < in.size() && intermediate_byte(at(i))) ++i;
  // A sequence that runs on past the longest one is noise, cut at a fixed length from its ESC, so
  // what follows does not depend on how the terminal's bytes were split between reads.
  if (i - start > LONGEST_SEQUENCE) return key_step(start + LONGEST_SEQUENCE + 1, 0);
  if (i >= in.size()) return Step{};
  if (!final_byte(at(i))) return key_step(i, 0);  // broken: drop it, keep what follows
  const char final = static_cast<char>(at(i));
  const size_t used = i + 1;
  const std::string_view text = in.substr(body, parameters_end - body);
  const bool plain_parameters = parameters_end == i;

  if (!text.empty() && text[0] == '<') {  // SGR mouse: CSI < code ; column ; row M|m
    const Parameters p = parameters(text.substr(1));
    if ((final != 'M' && final != 'm') || p.size() != 3 || !plain_parameters)
      return key_step(used, 0);
    Step step{
        used, {}, MouseReport{p[0], static_cast<int>(p[1]), static_cast<int>(p[2]), final == 'm'}};
    return step;
  }
  if (final == 'M' && text.empty() && plain_parameters) {  // X10 mouse: CSI M and three bytes
    if (in.size() < used + 3) return {};
    const unsigned code = static_cast<unsigned>(at(used)) - 32;
    MouseReport report{code, at(used + 1) - 32, at(used + 2) - 32, false};
    // A release is button 3 without motion: X10 does not say which button went up.
    report.release = (code & (3 | 32 | 64)) == 3;
    return Step{used + 3, {}, report};
  }
  if (plain_parameters && !text.empty() && (text[0] == '?' || text[0] == '>')) {
    // The answers to the keyboard queries: the kitty protocol's flags (CSI ? flags u), and
    // modifyOtherKeys' mode (CSI > 4 ; mode m), set when above 0.
    const Parameters p = parameters(text.substr(1));
    Step step = key_step(used, 0);
    step.modified_keys =
        (text[0] == '?' && final == 'u') || (text[0] == '>' && final == 'm' && p[0] == 4 && p[1]);
    return step;
  }
  if (!plain_parameters ||
      (!text.empty() && !(text[0] >= '0' && text[0] <= '9') && text[0] != ';')) {
    return key_step(used, 0);  // other private sequences (CSI ? ...) are not keys
  }
  const Parameters p = parameters(text);
  const unsigned modifier = p.size() > 1 ? p[1] : 1;
  // The second sub-parameter of the modifiers is the kitty protocol's event: 3 is a release.
  if (p.size() > 1 && p.second[1] == 3) return key_step(used, 0);
  if (final == 'u' && p[0] != 0) {  // CSI code;modifiers u
    Step step = bytes_step(used, modified_key(p[0], modifier_bits(modifier) | (alt ? 2u : 0u)));
    step.modified_keys = true;
    return step;
  }
  if (final == '~' && p[0] == 27 && p.size() >= 3) {  // CSI 27;modifiers;code ~
    Step step = bytes_step(used, modified_key(p[2], modifier_bits(modifier) | (alt ? 2u : 0u)));
    step.modified_keys = true;
    return step;
  }
  if (final == '~') {
    const std::optional<Key> key = tilde_key(p[0]);
    return key_step(used, key ? scan_code(*key, modifier, alt) : 0);
  }
  const std::optional<Key> key = final_key(final);
  return key_step(used, key ? scan_code(*key, modifier, alt) : 0);
}

// SS3: ESC O and a final byte, perhaps with a modifier digit between (ESC O 5 A).
Step ss3_step(std::string_view in, size_t start, bool alt) {
  size_t i = start + 2;
  unsigned modifier = 1;
  while (i < in.size() && in[i] >= '0' && in[i] <= '9')
    modifier = static_cast<unsigned>(in[i++] - '0');
  if (i >= in.size()) return {};
  const std::optional<Key> key = final_key(in[i]);
  return key_step(i + 1, key ? scan_code(*key, modifier, alt) : 0);
}

// The characters that xterm's eightBitInput sends for Alt with an ASCII key: that key's code
// with the eighth bit set, which tmux and GNU screen pass on as UTF-8 (Alt-P is U+00F0).
constexpr char32_t FIRST_EIGHT_BIT_ALT = 0xA1;
constexpr char32_t LAST_EIGHT_BIT_ALT = 0xFE;

// A UTF-8 character at in[0] as its CP437 byte; dropped when CP437 has none or it is broken.
// With eight_bit_alt, a character U+00A1-U+00FE is Alt with the ASCII key of its code less 80h.
Step character_step(std::string_view in, bool eight_bit_alt = false) {
  const cp437::Utf8Char ch = cp437::decode_utf8(in, 0);
  if (ch.cut_short) return {};  // the rest of the character is still to come
  if (eight_bit_alt && ch.code_point && *ch.code_point >= FIRST_EIGHT_BIT_ALT &&
      *ch.code_point <= LAST_EIGHT_BIT_ALT) {
    const std::optional<uint8_t> scan = alt_scan(*ch.code_point - 0x80);
    return key_step(ch.length, scan ? *scan : 0);
  }
  const std::optional<uint8_t> byte = ch.code_point ? cp437::byte_of(*ch.code_point) : std::nullopt;
  if (!byte) return bytes_step(ch.length, {});
  return bytes_step(ch.length, {*byte});
}

// One key, report or dropped piece from the start of in; used 0 when it is incomplete.
Step next_step(std::string_view in, bool eight_bit_alt) {
  const uint8_t b = static_cast<uint8_t>(in[0]);
  if (b == ESC) {
    if (in.size() < 2) return {};
    const uint8_t second = static_cast<uint8_t>(in[1]);
    if (second == '[') return csi_step(in, 0, false);
    if (second == 'O') return ss3_step(in, 0, false);
    if (second == ESC) {
      // ESC ESC is one ESC, unless it starts Alt with a cursor or function key.
      if (in.size() < 3) return {};
      if (in[2] == '[') return csi_step(in, 1, true);
      if (in[2] == 'O') return ss3_step(in, 1, true);
      return bytes_step(2, {ESC});
    }
    if (second < 0x80) {
      if (second == BREAK_BYTE) return bytes_step(2, {BREAK_BYTE});  // Ctrl-C is never lost
      if (second < 0x20 || second == 0x7F) {
        // Alt with Enter, Tab or Backspace has its scan code; with another control byte none.
        const std::vector<uint8_t> key = modified_key(second, ALT);
        return bytes_step(2, key.size() == 2 ? key : std::vector<uint8_t>{});
      }
      if (const std::optional<uint8_t> scan = alt_scan(second)) return key_step(2, *scan);
    }
    // Alt with anything else has no PC key: drop the pair (a whole UTF-8 character with it).
    Step rest = second >= 0x80 ? character_step(in.substr(1)) : bytes_step(1, {});
    if (rest.used == 0) return {};
    return bytes_step(1 + rest.used, {});
  }
  if (b == 0x7F || b == 0x08) return bytes_step(1, {0x08});
  if (b == 0x00) return key_step(1, 0x03);  // Ctrl-@: the PC gives 00h 03h, never a lone 00h
  if (b < 0x80) return bytes_step(1, {b});
  return character_step(in, eight_bit_alt);
}

// What an incomplete start of the buffer means once nothing more has come.
Step flushed_step(std::string_view in) {
  if (in == "\x1b" || in == "\x1b\x1b") return bytes_step(in.size(), {ESC});
  // ESC O and ESC [ alone were Alt-O and Alt-[ after all.
  if (in.size() == 2 && in[0] == '\x1b') {
    if (const std::optional<uint8_t> scan = alt_scan(static_cast<uint8_t>(in[1])))
      return key_step(2, *scan);
  }
  return bytes_step(in.size(), {});
}

}  // namespace

std::vector<DosKey> dos_keys(const std::vector<uint8_t>& dos) {
  std::vector<DosKey> keys;
  for (size_t i = 0; i < dos.size(); ++i) {
    if (dos[i] == 0x00 && i + 1 < dos.size()) {
      keys.push_back({true, dos[++i]});
    } else {
      keys.push_back({false, dos[i]});
    }
  }
  return keys;
}

bool DecodedInput::holds_break() const {
  for (const DosKey& key : dos_keys(dos)) {
    if (!key.extended && key.code == BREAK_BYTE) return true;
  }
  return false;
}

DecodedInput KeyDecoder::take(bool flush) {
  DecodedInput out;
  size_t pos = 0;
  while (pos < buffer_.size()) {
    const std::string_view rest = std::string_view(buffer_).substr(pos);
    Step step = next_step(rest, eight_bit_alt_ && !modified_keys_);
    if (step.used == 0) {
      if (!flush) break;
      step = flushed_step(rest);
    }
    out.dos.insert(out.dos.end(), step.dos.begin(), step.dos.end());
    if (step.mouse) out.mouse.push_back(*step.mouse);
    modified_keys_ = modified_keys_ || step.modified_keys;
    pos += step.used;
  }
  buffer_.erase(0, pos);
  return out;
}

}  // namespace terminal
