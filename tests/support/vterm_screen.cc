// SPDX-License-Identifier: MIT
#include "tests/support/vterm_screen.h"

#include <vterm.h>

#include <tuple>

namespace vterm {
namespace {

// Shows bytes to libvterm and reads back cells, pen and cursor as plain values that can be
// compared by what is visible. feed() gives the bytes first to follow_region(), whose small parser
// keeps the scroll margins, and then to libvterm, which reports cursor visibility through
// take_property(). snapshot() joins these sources into a Screen. first_difference() compares two
// such screens cell by cell and then by cursor, and looks_alike() for screens is its empty result.
int colour_of(const VTermColor& c, bool foreground) {
  // The default flag is tested first because a default colour also carries an ordinary indexed or
  // RGB value.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  // The offset keeps RGB values clear of the palette's 0 to 255: red 1, green 0, blue 0 gives 256
  // + 65536 = 65792.
  return 256 + (c.rgb.red << 16 | c.rgb.green << 8 | c.rgb.blue);  // not used by the programs
}

// The colours a reader sees: reverse video swaps them.
std::pair<int, int> seen_colours(const Pen& p) {
  return p.reverse ? std::pair{p.bg, p.fg} : std::pair{p.fg, p.bg};
}

std::string glyph_text(char32_t c) {
  if (c < 0x80) return c == 0 ? std::string(" ") : std::string(1, static_cast<char>(c));
  return "U+" + std::to_string(static_cast<unsigned>(c));
}

}  // namespace

bool Pen::operator<(const Pen& o) const {
  // The same six fields as the defaulted ==; a field added to Pen belongs here too, or pens
  // differing only in it would count as equivalent in an ordered container.
  return std::tie(fg, bg, bold, underline, blink, reverse) <
         std::tie(o.fg, o.bg, o.bold, o.underline, o.blink, o.reverse);
}

bool looks_alike(const Cell& a, const Cell& b) {
  const bool blank_a = a.ch == U' ' || a.ch == 0;
  const bool blank_b = b.ch == U' ' || b.ch == 0;
  // Colours are compared after the swap, so 7 on 0 reversed equals a plain 0 on 7.
  const auto [fg_a, bg_a] = seen_colours(a.pen);
  const auto [fg_b, bg_b] = seen_colours(b.pen);
  // Background and underline show on a blank too, so they are compared before blanks are let
  // through.
  if (blank_a != blank_b || bg_a != bg_b || a.pen.underline != b.pen.underline) return false;
  if (blank_a) return true;
  return a.ch == b.ch && fg_a == fg_b && a.pen.bold == b.pen.bold && a.pen.blink == b.pen.blink;
}

bool looks_alike(const Screen& a, const Screen& b) { return first_difference(a, b).empty(); }

// Goes row by row, so the topmost, then leftmost, difference is named. The pen and the scroll
// region are not compared, and the message gives the colours before any reverse swap.
std::string first_difference(const Screen& a, const Screen& b) {
  for (int r = 0; r < ROWS; ++r) {
    for (int c = 0; c < COLUMNS; ++c) {
      if (!looks_alike(a.at(r, c), b.at(r, c))) {
        return "row " + std::to_string(r) + ", column " + std::to_string(c) + ": '" +
               glyph_text(a.at(r, c).ch) + "' fg " + std::to_string(a.at(r, c).pen.fg) + " bg " +
               std::to_string(a.at(r, c).pen.bg) + " against '" + glyph_text(b.at(r, c).ch) +
               "' fg " + std::to_string(b.at(r, c).pen.fg) + " bg " +
               std::to_string(b.at(r, c).pen.bg);
      }
    }
  }
  if (a.cursor_visible != b.cursor_visible) return "the cursor is shown on one only";
  // Both flags are equal by now, so a's stands for both; a hidden cursor may be anywhere.
  if (a.cursor_visible && (a.cursor_row != b.cursor_row || a.cursor_column != b.cursor_column)) {
    return "the cursor stands at " + std::to_string(a.cursor_row) + "," +
           std::to_string(a.cursor_column) + " against " + std::to_string(b.cursor_row) + "," +
           std::to_string(b.cursor_column);
  }
  return {};
}

// libvterm keeps pointers to the table and the flag, so both live on the heap at a fixed address
// for as long as the terminal does.
struct VtermScreen::Callbacks {
  VTermScreenCallbacks table{};
  bool cursor_visible = true;
};

namespace {

// user is the address of Callbacks::cursor_visible, as registered in the constructor; the cast
// here must match it.
int take_property(VTermProp prop, VTermValue* value, void* user) {
  auto* self = static_cast<bool*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) *self = value->boolean != 0;
  return 1;
}

}  // namespace

VtermScreen::VtermScreen(int rows, int columns)
    : vt_(vterm_new(rows, columns)),
      callbacks_(new Callbacks),
      rows_(rows),
      scroll_bottom_(rows - 1) {
  vterm_set_utf8(vt_, 1);
  VTermScreen* screen = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen, 1);
  callbacks_->table.settermprop = take_property;
  vterm_screen_set_callbacks(screen, &callbacks_->table, &callbacks_->cursor_visible);
  // The reset follows the registration, so the cursor visibility it sets already reaches the flag.
  vterm_screen_reset(screen, 1);
}

// The terminal is freed in the body, before callbacks_ is destroyed, so its pointers stay valid to
// the end.
VtermScreen::~VtermScreen() { vterm_free(vt_); }

// The parser's state lives in members, so a sequence may be split between feeds: "\x1b[5;" and
// then "20r" on 25 rows gives the zero-based margins 4 and 19.
void VtermScreen::follow_region(std::string_view bytes) {
  for (const char b : bytes) {
    switch (parse_) {
      case Parse::text:
        if (b == '\x1b') parse_ = Parse::escape;
        break;
      case Parse::escape:
        if (b == '[') {
          parse_ = Parse::csi;
          csi_.clear();
        } else {
          if (b == 'c') scroll_top_ = 0, scroll_bottom_ = rows_ - 1;  // RIS
          // A second ESC begins a new sequence instead of ending this one.
          parse_ = b == '\x1b' ? Parse::escape : Parse::text;
        }
        break;
      case Parse::csi:
        // Bytes 0x40 to 0x7E end a control sequence; whatever comes before them is collected in
        // csi_.
        if (b >= 0x40 && b <= 0x7E) {
          parse_ = Parse::text;
          // Only digits and semicolons pass, which leaves out private forms such as ESC [ ? 1 r
          // and keeps other characters from std::stoi.
          if (b != 'r' || csi_.find_first_not_of("0123456789;") != std::string::npos) break;
          const size_t semicolon = csi_.find(';');
          const std::string first = csi_.substr(0, semicolon);
          const std::string second =
              semicolon == std::string::npos ? std::string() : csi_.substr(semicolon + 1);
          // A missing or zero parameter means the screen's edge: ESC [ r on 25 rows gives 1 and
          // 25, stored as 0 and 24.
          const int top = first.empty() || first == "0" ? 1 : std::stoi(first);
          const int bottom = second.empty() || second == "0" ? rows_ : std::stoi(second);
          // A region of fewer than two rows, or one past the last row, leaves the old margins in
          // force.
          if (top < bottom && bottom <= rows_) scroll_top_ = top - 1, scroll_bottom_ = bottom - 1;
        } else if (b == '\x1b') {
          parse_ = Parse::escape;
        } else {
          csi_ += b;
        }
        break;
    }
  }
}

void VtermScreen::feed(std::string_view bytes) {
  follow_region(bytes);
  if (!bytes.empty()) vterm_input_write(vt_, bytes.data(), bytes.size());
  // Answers to queries are dropped: nobody reads them.
  char sink[256];
  // One read takes at most 256 bytes, so it repeats until nothing is left.
  while (vterm_output_read(vt_, sink, sizeof sink) > 0) {
  }
}

Cell VtermScreen::cell(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(vterm_obtain_screen(vt_), VTermPos{row, column}, &cell);
  Cell out;
  // An erased cell holds 0 and is given as a space; of a character with combining marks only the
  // first code point is kept.
  out.ch = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  out.pen.fg = colour_of(cell.fg, true);
  out.pen.bg = colour_of(cell.bg, false);
  out.pen.bold = cell.attrs.bold;
  // libvterm stores a kind of underline, not a flag; each kind counts as underlined.
  out.pen.underline = cell.attrs.underline != 0;
  out.pen.blink = cell.attrs.blink;
  out.pen.reverse = cell.attrs.reverse;
  return out;
}

int VtermScreen::cursor_row() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row;
}

int VtermScreen::cursor_column() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col;
}

bool VtermScreen::cursor_visible() const { return callbacks_->cursor_visible; }

Screen VtermScreen::snapshot() const {
  Screen s;
  for (int r = 0; r < ROWS; ++r) {
    for (int c = 0; c < COLUMNS; ++c)
      s.cells[static_cast<size_t>(r)][static_cast<size_t>(c)] = cell(r, c);
  }
  VTermState* state = vterm_obtain_state(vt_);
  s.cursor_row = cursor_row();
  s.cursor_column = cursor_column();
  s.cursor_visible = cursor_visible();
  s.scroll_top = scroll_top_;
  s.scroll_bottom = scroll_bottom_;
  // One union serves all the queries, and each attribute is read from its own member: boolean,
  // number or color.
  VTermValue v{};
  vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &v);
  s.pen.bold = v.boolean;
  vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &v);
  s.pen.underline = v.number != 0;
  vterm_state_get_penattr(state, VTERM_ATTR_BLINK, &v);
  s.pen.blink = v.boolean;
  vterm_state_get_penattr(state, VTERM_ATTR_REVERSE, &v);
  s.pen.reverse = v.boolean;
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &v);
  s.pen.fg = colour_of(v.color, true);
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &v);
  s.pen.bg = colour_of(v.color, false);
  return s;
}

Screen screen_after(std::string_view bytes) {
  VtermScreen vt;
  vt.feed(bytes);
  return vt.snapshot();
}

}  // namespace vterm
