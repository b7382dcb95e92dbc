#include "frontends/keys/key_decoder.h"

#include <array>
#include <optional>

#include "cp437/cp437.h"

namespace terminal {
namespace {

constexpr uint8_t ESC = 0x1B;
constexpr size_t LONGEST_SEQUENCE = 64;  // past this, bytes without a final are noise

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

// Scan codes of the PC keyboard, alone and with Shift, Ctrl or Alt (Alt wins over Ctrl, Ctrl
// over Shift, as in the BIOS). The cursor block keeps its code with Shift.
struct PcKey {
  Key key;
  uint8_t plain, shift, ctrl, alt;
};
constexpr std::array<PcKey, 23> PC_KEYS = {{
    {Key::up, 0x48, 0x48, 0x8D, 0x98},       {Key::down, 0x50, 0x50, 0x91, 0xA0},
    {Key::right, 0x4D, 0x4D, 0x74, 0x9D},    {Key::left, 0x4B, 0x4B, 0x73, 0x9B},
    {Key::home, 0x47, 0x47, 0x77, 0x97},     {Key::end, 0x4F, 0x4F, 0x75, 0x9F},
    {Key::insert, 0x52, 0x52, 0x92, 0xA2},   {Key::del, 0x53, 0x53, 0x93, 0xA3},
    {Key::page_up, 0x49, 0x49, 0x84, 0x99},  {Key::page_down, 0x51, 0x51, 0x76, 0xA1},
    {Key::back_tab, 0x0F, 0x0F, 0x0F, 0x0F}, {Key::f1, 0x3B, 0x54, 0x5E, 0x68},
    {Key::f2, 0x3C, 0x55, 0x5F, 0x69},       {Key::f3, 0x3D, 0x56, 0x60, 0x6A},
    {Key::f4, 0x3E, 0x57, 0x61, 0x6B},       {Key::f5, 0x3F, 0x58, 0x62, 0x6C},
    {Key::f6, 0x40, 0x59, 0x63, 0x6D},       {Key::f7, 0x41, 0x5A, 0x64, 0x6E},
    {Key::f8, 0x42, 0x5B, 0x65, 0x6F},       {Key::f9, 0x43, 0x5C, 0x66, 0x70},
    {Key::f10, 0x44, 0x5D, 0x67, 0x71},      {Key::f11, 0x85, 0x87, 0x89, 0x8B},
    {Key::f12, 0x86, 0x88, 0x8A, 0x8C},
}};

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

// Alt with a letter or digit: the scan code of that key (the BIOS gives no character).
struct AltKey {
  char ch;
  uint8_t scan;
};
constexpr std::array<AltKey, 38> ALT_KEYS = {{
    {'q', 0x10}, {'w', 0x11}, {'e', 0x12}, {'r', 0x13}, {'t', 0x14}, {'y', 0x15}, {'u', 0x16},
    {'i', 0x17}, {'o', 0x18}, {'p', 0x19}, {'a', 0x1E}, {'s', 0x1F}, {'d', 0x20}, {'f', 0x21},
    {'g', 0x22}, {'h', 0x23}, {'j', 0x24}, {'k', 0x25}, {'l', 0x26}, {'z', 0x2C}, {'x', 0x2D},
    {'c', 0x2E}, {'v', 0x2F}, {'b', 0x30}, {'n', 0x31}, {'m', 0x32}, {'1', 0x78}, {'2', 0x79},
    {'3', 0x7A}, {'4', 0x7B}, {'5', 0x7C}, {'6', 0x7D}, {'7', 0x7E}, {'8', 0x7F}, {'9', 0x80},
    {'0', 0x81}, {'-', 0x82}, {'=', 0x83},
}};

// xterm's modifier parameter is 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
uint8_t scan_code(Key key, unsigned modifier_parameter, bool alt) {
  const unsigned bits = modifier_parameter > 1 ? modifier_parameter - 1 : 0;
  for (const PcKey& k : PC_KEYS) {
    if (k.key != key) continue;
    if (alt || (bits & (2 | 8))) return k.alt;
    if (bits & 4) return k.ctrl;
    if (bits & 1) return k.shift;
    return k.plain;
  }
  return 0;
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

std::optional<uint8_t> alt_scan(char ch) {
  if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  for (const AltKey& a : ALT_KEYS) {
    if (a.ch == ch) return a.scan;
  }
  return std::nullopt;
}

// Numeric parameters "1;5" of a CSI sequence; an empty one counts as 0.
std::vector<unsigned> parameters(std::string_view text) {
  std::vector<unsigned> values{0};
  for (char ch : text) {
    if (ch == ';') {
      values.push_back(0);
    } else if (ch >= '0' && ch <= '9' && values.back() < 100000) {
      values.back() = values.back() * 10 + static_cast<unsigned>(ch - '0');
    }
  }
  return values;
}

// The outcome of looking at the start of the buffer.
struct Step {
  size_t used = 0;  // 0: more bytes are needed
  std::vector<uint8_t> dos;
  std::optional<MouseReport> mouse;
};

Step key_step(size_t used, uint8_t scan) {
  Step step{used, {}, std::nullopt};
  if (scan != 0) step.dos = {0x00, scan};
  return step;
}

Step bytes_step(size_t used, std::vector<uint8_t> dos) {
  return Step{used, std::move(dos), std::nullopt};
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
    const std::vector<unsigned> p = parameters(text.substr(1));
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
  if (!plain_parameters ||
      (!text.empty() && !(text[0] >= '0' && text[0] <= '9') && text[0] != ';')) {
    return key_step(used, 0);  // private sequences (CSI ? ...) are not keys
  }
  const std::vector<unsigned> p = parameters(text);
  const unsigned modifier = p.size() > 1 ? p[1] : 1;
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

// A UTF-8 character at in[0] as its CP437 byte; dropped when CP437 has none or it is broken.
Step character_step(std::string_view in) {
  const cp437::Utf8Char ch = cp437::decode_utf8(in, 0);
  if (ch.cut_short) return {};  // the rest of the character is still to come
  const std::optional<uint8_t> byte = ch.code_point ? cp437::byte_of(*ch.code_point) : std::nullopt;
  if (!byte) return bytes_step(ch.length, {});
  return bytes_step(ch.length, {*byte});
}

// One key, report or dropped piece from the start of in; used 0 when it is incomplete.
Step next_step(std::string_view in) {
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
    if (const std::optional<uint8_t> scan = alt_scan(static_cast<char>(second)))
      return key_step(2, *scan);
    // Alt with anything else has no PC key: drop the pair (a whole UTF-8 character with it).
    Step rest = second >= 0x80 ? character_step(in.substr(1)) : bytes_step(1, {});
    if (rest.used == 0) return {};
    return bytes_step(1 + rest.used, {});
  }
  if (b == 0x7F || b == 0x08) return bytes_step(1, {0x08});
  if (b == 0x00) return key_step(1, 0x03);  // Ctrl-@: the PC gives 00h 03h, never a lone 00h
  if (b < 0x80) return bytes_step(1, {b});
  return character_step(in);
}

// What an incomplete start of the buffer means once nothing more has come.
Step flushed_step(std::string_view in) {
  if (in == "\x1b" || in == "\x1b\x1b") return bytes_step(in.size(), {ESC});
  // ESC O alone was Alt-O after all; ESC [ alone has no PC key.
  if (in.size() == 2 && in[0] == '\x1b') {
    if (const std::optional<uint8_t> scan = alt_scan(in[1])) return key_step(2, *scan);
  }
  return bytes_step(in.size(), {});
}

}  // namespace

DecodedInput KeyDecoder::take(bool flush) {
  DecodedInput out;
  size_t pos = 0;
  while (pos < buffer_.size()) {
    const std::string_view rest = std::string_view(buffer_).substr(pos);
    Step step = next_step(rest);
    if (step.used == 0) {
      if (!flush) break;
      step = flushed_step(rest);
    }
    out.dos.insert(out.dos.end(), step.dos.begin(), step.dos.end());
    if (step.mouse) out.mouse.push_back(*step.mouse);
    pos += step.used;
  }
  buffer_.erase(0, pos);
  return out;
}

}  // namespace terminal
