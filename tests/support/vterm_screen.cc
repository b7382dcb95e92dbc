#include "bench/limit/vterm_screen.h"

#include <vterm.h>

#include <tuple>

namespace limit {
namespace {

int colour_of(const VTermColor& c, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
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
  return std::tie(fg, bg, bold, underline, blink, reverse) <
         std::tie(o.fg, o.bg, o.bold, o.underline, o.blink, o.reverse);
}

bool looks_alike(const Cell& a, const Cell& b) {
  const bool blank_a = a.ch == U' ' || a.ch == 0;
  const bool blank_b = b.ch == U' ' || b.ch == 0;
  const auto [fg_a, bg_a] = seen_colours(a.pen);
  const auto [fg_b, bg_b] = seen_colours(b.pen);
  if (blank_a != blank_b || bg_a != bg_b || a.pen.underline != b.pen.underline) return false;
  if (blank_a) return true;
  return a.ch == b.ch && fg_a == fg_b && a.pen.bold == b.pen.bold && a.pen.blink == b.pen.blink;
}

bool looks_alike(const Screen& a, const Screen& b) { return first_difference(a, b).empty(); }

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
  if (a.cursor_visible && (a.cursor_row != b.cursor_row || a.cursor_column != b.cursor_column)) {
    return "the cursor stands at " + std::to_string(a.cursor_row) + "," +
           std::to_string(a.cursor_column) + " against " + std::to_string(b.cursor_row) + "," +
           std::to_string(b.cursor_column);
  }
  return {};
}

struct VtermScreen::Callbacks {
  VTermScreenCallbacks table{};
  bool cursor_visible = true;
};

namespace {

int take_property(VTermProp prop, VTermValue* value, void* user) {
  auto* self = static_cast<bool*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) *self = value->boolean != 0;
  return 1;
}

}  // namespace

VtermScreen::VtermScreen() : vt_(vterm_new(ROWS, COLUMNS)), callbacks_(new Callbacks) {
  vterm_set_utf8(vt_, 1);
  VTermScreen* screen = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen, 1);
  callbacks_->table.settermprop = take_property;
  vterm_screen_set_callbacks(screen, &callbacks_->table, &callbacks_->cursor_visible);
  vterm_screen_reset(screen, 1);
}

VtermScreen::~VtermScreen() { vterm_free(vt_); }

void VtermScreen::feed(std::string_view bytes) {
  if (!bytes.empty()) vterm_input_write(vt_, bytes.data(), bytes.size());
  // Answers to queries are dropped: nobody reads them.
  char sink[256];
  while (vterm_output_read(vt_, sink, sizeof sink) > 0) {
  }
}

Screen VtermScreen::snapshot() const {
  Screen s;
  VTermScreen* screen = vterm_obtain_screen(vt_);
  for (int r = 0; r < ROWS; ++r) {
    for (int c = 0; c < COLUMNS; ++c) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, VTermPos{r, c}, &cell);
      Cell& out = s.cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
      out.ch = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
      out.pen.fg = colour_of(cell.fg, true);
      out.pen.bg = colour_of(cell.bg, false);
      out.pen.bold = cell.attrs.bold;
      out.pen.underline = cell.attrs.underline != 0;
      out.pen.blink = cell.attrs.blink;
      out.pen.reverse = cell.attrs.reverse;
    }
  }
  VTermState* state = vterm_obtain_state(vt_);
  VTermPos pos{};
  vterm_state_get_cursorpos(state, &pos);
  s.cursor_row = pos.row;
  s.cursor_column = pos.col;
  s.cursor_visible = callbacks_->cursor_visible;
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

}  // namespace limit
