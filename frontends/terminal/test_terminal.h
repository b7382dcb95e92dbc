// SPDX-License-Identifier: MIT
// For the renderer's tests: a terminal of any size that understands what the renderer writes
// (the moves, TAB, BS, reverse index, SGR with bold, the erases, a scroll region with SU, SD,
// line feed and reverse index at its margins, insert and delete line, REP, cursor modes, UTF-8
// glyphs), with autowrap off and erasing in the current background or in its default colours,
// so that a test sees what the terminal shows after each frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "cp437/cp437.h"
#include "frontends/terminal/control_sequences.h"
#include "frontends/terminal/cp437_glyphs.h"
#include "frontends/terminal/screen_renderer.h"

namespace terminal {

// Replays the renderer's output on a grid of cells and compares the grid with the image a test
// expects. Bytes given to apply are split into glyphs, control characters and escape sequences,
// and each piece changes the cells, the cursor, the colours or the scroll region. That state lasts
// from one apply to the next, so frames build on each other as on a real terminal, while shows
// only looks at it. Output outside the understood set fails the test through gtest's assertions,
// which leave only the helper they stand in, so apply goes on with the next piece. A colour reset
// and a background must come before the first glyph.
class TestTerminal {
 public:
  // The scroll region starts as the whole screen, and each cell starts empty and plain, which
  // shows accepts around the view but not inside it.
  explicit TestTerminal(int columns = COLUMNS, int rows = ROWS, bool erases_in_background = true)
      : columns_(columns),
        rows_(rows),
        bce_(erases_in_background),
        cells_(static_cast<size_t>(columns * rows)),
        bottom_(rows - 1) {}

  // Each call must hold whole sequences and whole glyphs, since a piece cut in two is not carried
  // over to the next call.
  void apply(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      const char b = bytes[i];
      // REP repeats the glyph just written, and only that.
      const std::string repeatable = std::exchange(repeatable_, std::string());
      if (b == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == 'M') {
        reverse_index();
        i += 2;
        continue;
      }
      if (b == '\x1b') {
        ASSERT_EQ(bytes[i + 1], '[') << "an escape the renderer does not write";
        // The parameters run up to the first byte from 0x40 to 0x7E, which is the final one: ESC [
        // 2 ; 5 H gives the parameters "2;5" and the final byte H.
        size_t end = i + 2;
        while (!(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        // The glyph was taken out of the member above, so it is put back for REP alone; with any
        // other sequence in between, REP finds it empty and fails.
        if (bytes[end] == sequences::REP) repeatable_ = repeatable;
        sequence(bytes.substr(i + 2, end - i - 2), bytes[end]);
        // A second REP straight after the first has nothing to repeat.
        repeatable_.clear();
        i = end + 1;
        continue;
      }
      if (b == '\r' || b == '\n' || b == '\t' || b == '\b') {
        control(b);
        ++i;
        continue;
      }
      const uint8_t lead = static_cast<uint8_t>(b);
      // The lead byte alone tells the length: 0xE2 is below 0xF0 and not below 0xE0, so three
      // bytes make the glyph.
      const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      glyph(bytes.substr(i, length));
      repeatable_ = bytes.substr(i, length);
      i += length;
    }
  }

  // The terminal shows the image through view, and blanks in its default colours around it.
  // With bright_colours false a bright foreground must be bold and backgrounds the dark eight.
  // A blank's foreground and boldness do not show.
  bool shows(const ScreenImage& image, const View& view = View{}, bool bright_colours = true,
             std::string* where = nullptr) const {
    // Returns false so that a check can report and leave in one statement; rows and columns in the
    // message count from 0.
    const auto wrong = [&](int r, int c, const char* what) {
      if (where)
        *where =
            "terminal row " + std::to_string(r) + ", column " + std::to_string(c) + ": " + what;
      return false;
    };
    for (int r = 0; r < rows_; ++r) {
      for (int c = 0; c < columns_; ++c) {
        const Cell& t = cell(r, c);
        // With view.top 2 and view.first_row 5, terminal row 4 shows image row 4 - 2 + 5 = 7.
        const int row = r - view.top + view.first_row, column = c - view.left;
        if (!view.shows_row(row) || column < 0 || column >= COLUMNS) {
          // A blank is not enough here: one erased in a set background has lost plain and would
          // show as a coloured patch.
          if (!(t.text.empty() || t.text == " ") || !t.plain) return wrong(r, c, "surround");
          continue;
        }
        const ShownCell& want = image.cells[static_cast<size_t>(row * COLUMNS + column)];
        std::string expected;
        cp437::append_utf8(expected, cp437_glyph(want.ch));
        // An underlined space shows its line, so it is compared in full like a visible glyph.
        const bool is_blank = expected == " " && !want.style.underline;
        if ((t.text.empty() ? std::string(" ") : t.text) != expected) return wrong(r, c, "glyph");
        // Inside the image even a blank must have been given a background, as the user's default
        // may be any colour.
        if (t.plain) return wrong(r, c, "in the terminal's default colours");
        CellStyle shown = t.style;
        CellStyle wanted = want.style;
        if (!bright_colours) {
          if (shown.foreground >= 8) return wrong(r, c, "a bright code sent after all");
          // Bold stands for the bright bit: foreground 4 in bold counts as 12. The wanted
          // background loses that bit instead, so 13 is expected as 5.
          shown.foreground = static_cast<uint8_t>(shown.foreground | (t.bold ? 8 : 0));
          wanted.background &= 7;
        } else if (t.bold && !is_blank) {
          return wrong(r, c, "bold");
        }
        // Only background and underline count for a blank, which lets the renderer skip colour
        // changes that nobody would see.
        if (is_blank) {
          if (shown.background != wanted.background || shown.underline)
            return wrong(r, c, "blank's background");
        } else if (!(shown == wanted)) {
          return wrong(r, c, "style");
        }
      }
    }
    // A hidden cursor may stand anywhere and have any shape; place and shape are compared only
    // when it is visible.
    if (image.cursor.visible != cursor_visible_) return wrong(row_, column_, "cursor visibility");
    if (image.cursor.visible &&
        (row_ != view.terminal_row(image.cursor.row) ||
         column_ != view.terminal_column(image.cursor.column) || shape_ != image.cursor.shape))
      return wrong(row_, column_, "cursor place or shape");
    return true;
  }

  // Counts moves of rows, not the rows moved: SU by 3 adds one, and so do an inserted or deleted
  // line and a line feed at the bottom margin.
  int scrolls() const { return scrolls_; }

 private:
  // Text is empty until the cell is written or erased, and shows takes that for a space.
  struct Cell {
    std::string text;
    CellStyle style;
    bool bold = false;
    bool plain = true;  // in the terminal's default colours
  };

  Cell& cell(int r, int c) { return cells_[static_cast<size_t>(r * columns_ + c)]; }
  const Cell& cell(int r, int c) const { return cells_[static_cast<size_t>(r * columns_ + c)]; }

  // An erased cell takes only the background from the current colours, never underline or bold.
  // After a reset, or on a terminal that does not erase in the background, it stays plain.
  Cell erased() const {
    Cell e;
    e.text = " ";
    if (bce_ && !plain_) {
      e.style.background = sgr_.background;
      e.plain = false;
    }
    return e;
  }

  bool in_region() const { return row_ >= top_ && row_ <= bottom_; }

  // Rows from..to (inclusive) move up by n (down for n < 0); the rows they leave are erased.
  void shift(int from, int to, int n) {
    ++scrolls_;
    // Rows are read from a copy, since moving down would otherwise read rows already overwritten.
    // For rows 2 to 5 and n = 1, row 2 takes row 3, and row 5 is erased because row 6 lies
    // outside.
    std::vector<Cell> old(cells_);
    for (int r = from; r <= to; ++r) {
      const int source = r + n;
      for (int c = 0; c < columns_; ++c) {
        cell(r, c) = source >= from && source <= to
                         ? old[static_cast<size_t>(source * columns_ + c)]
                         : erased();
      }
    }
  }

  void control(char b) {
    if (b == '\r') column_ = 0;
    if (b == '\b') column_ = std::max(0, column_ - 1);
    // Tab stops stand at every eighth column: from column 8 or 10 the cursor goes to 16, but never
    // past the last column.
    if (b == '\t') column_ = std::min(columns_ - 1, (column_ / 8 + 1) * 8);
    if (b == '\n') {
      // Only the bottom margin scrolls; on any other row the cursor just moves down, and the
      // column stays in both cases.
      if (row_ == bottom_) {
        shift(top_, bottom_, 1);
      } else {
        ASSERT_LT(row_, rows_ - 1) << "a line feed at the bottom outside the region";
        ++row_;
      }
    }
  }

  // The mirror of the line feed: at the top margin the region moves down and the cursor stays.
  void reverse_index() {
    if (row_ == top_) {
      shift(top_, bottom_, -1);
    } else {
      ASSERT_GT(row_, 0) << "a reverse index at the top outside the region";
      --row_;
    }
  }

  void sequence(const std::string& p, char final) {
    std::vector<int> n;
    std::string digits;
    // The added semicolon flushes the last number, so n holds at least one entry even for empty
    // parameters. Other characters are dropped: "?25" gives 25, which is why the modes are checked
    // against p itself.
    for (char c : p + ";") {
      if (c == ';') {
        n.push_back(digits.empty() ? 0 : std::stoi(digits));
        digits.clear();
      } else if (isdigit(static_cast<unsigned char>(c))) {
        digits += c;
      }
    }
    // A missing or zero parameter means 1, so CUP without parameters goes to row 0, column 0.
    const int count = n[0] == 0 ? 1 : n[0];
    const int second = n.size() > 1 && n[1] > 0 ? n[1] : 1;
    switch (final) {
      case sequences::CUP: row_ = count - 1, column_ = second - 1; break;
      case sequences::CUF: column_ = std::min(columns_ - 1, column_ + count); break;
      case sequences::CUB: column_ = std::max(0, column_ - count); break;
      // Inside the region the cursor stops at the top margin, outside it at the top of the screen.
      case sequences::CUU: row_ = std::max(in_region() ? top_ : 0, row_ - count); break;
      case sequences::CUD:
        // From the bottom margin or above, the cursor stops at that margin; from below the region
        // it may reach the last row.
        row_ = std::min(row_ <= bottom_ ? bottom_ : rows_ - 1, row_ + count);
        break;
      case sequences::CHA: column_ = count - 1; break;
      case sequences::VPA: row_ = count - 1; break;
      case sequences::EL:
        for (int c = column_; c < columns_; ++c) cell(row_, c) = erased();
        break;
      // The cursor stays where it is, and cells past the right edge are left out.
      case sequences::ECH:
        for (int c = column_; c < std::min(columns_, column_ + count); ++c)
          cell(row_, c) = erased();
        break;
      case sequences::ED:
        ASSERT_EQ(p, "2") << "only the whole screen is erased";
        for (Cell& c : cells_) c = erased();
        break;
      case sequences::DECSTBM:
        top_ = count - 1;
        // Both margins are inclusive: "5;10" makes rows 4 to 9 the region, and a missing second
        // number means the last row.
        bottom_ = n.size() > 1 && n[1] > 0 ? n[1] - 1 : rows_ - 1;
        ASSERT_LT(top_, bottom_);
        // Setting the region homes the cursor, so the renderer must place it again before it
        // writes.
        row_ = column_ = 0;
        break;
      case sequences::SU: shift(top_, bottom_, count); break;
      case sequences::SD: shift(top_, bottom_, -count); break;
      case sequences::IL:
      case sequences::DL:
        ASSERT_TRUE(in_region()) << "lines inserted or deleted outside the region";
        // The count is cut to the rows from the cursor to the bottom margin: with the cursor on
        // row 3, bottom 5 and count 10, three rows are erased. Deleting moves rows up, inserting
        // moves them down.
        shift(row_, bottom_,
              final == sequences::DL ? std::min(count, bottom_ - row_ + 1)
                                     : -std::min(count, bottom_ - row_ + 1));
        column_ = 0;
        break;
      case sequences::REP: {
        ASSERT_FALSE(repeatable_.empty()) << "REP not right after a glyph";
        const std::string repeated = repeatable_;
        // The copies come on top of the glyph already drawn, so a glyph and REP 4 fill five cells.
        for (int i = 0; i < count; ++i) glyph(repeated);
        break;
      }
      // Takes the raw number, as 0 is a shape of its own here and must not become 1.
      case sequences::DECSCUSR: shape_ = static_cast<uint8_t>(n[0]); break;
      case sequences::SET_MODE:
      case sequences::RESET_MODE:
        ASSERT_EQ(p, "?25");
        cursor_visible_ = final == sequences::SET_MODE;
        break;
      case sequences::SGR:
        for (int code : n) {
          // Codes apply from left to right, so a reset clears what came before it in the same
          // sequence. It is also the one place that sets known_.
          if (code == 0) sgr_ = CellStyle{}, bold_ = false, plain_ = true, known_ = true;
          if (code == 1 || code == 22) bold_ = code == 1;
          if (code == 4 || code == 24) sgr_.underline = code == 4;
          if (code == 5 || code == 25) sgr_.blink = code == 5;
          if (code >= 30 && code <= 37) sgr_.foreground = static_cast<uint8_t>(code - 30);
          // Bright codes map to 8 to 15: 94 becomes 12.
          if (code >= 90 && code <= 97) sgr_.foreground = static_cast<uint8_t>(code - 90 + 8);
          if (code >= 40 && code <= 47) sgr_.background = static_cast<uint8_t>(code - 40);
          if (code >= 100 && code <= 107) sgr_.background = static_cast<uint8_t>(code - 100 + 8);
          // Only a background ends plain; a foreground alone still leaves the terminal's own
          // background behind the glyph.
          if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) plain_ = false;
        }
        break;
      default: FAIL() << "a sequence the renderer does not write: " << p << final;
    }
  }

  void glyph(const std::string& utf8) {
    ASSERT_TRUE(known_) << "a glyph before any colour was set";
    // CUP, CHA and VPA do not clamp, so a move off the screen is caught here when something is
    // drawn.
    ASSERT_TRUE(row_ >= 0 && row_ < rows_ && column_ >= 0 && column_ < columns_);
    ASSERT_FALSE(plain_) << "a glyph in the terminal's default background";
    Cell& c = cell(row_, column_);
    c.text = utf8;
    c.style = sgr_;
    c.bold = bold_;
    c.plain = false;
    // In the last column the cursor stays, and the next glyph overwrites this one.
    if (column_ < columns_ - 1) ++column_;  // autowrap is off
  }

  int columns_, rows_;
  bool bce_;
  std::vector<Cell> cells_;
  CellStyle sgr_;
  bool bold_ = false;
  bool plain_ = true;   // the background is the terminal's default
  bool known_ = false;  // an SGR has been seen
  int row_ = 0, column_ = 0;
  // The scroll region's first and last rows, counted from 0, both inside it.
  int top_ = 0, bottom_;
  bool cursor_visible_ = true;
  uint8_t shape_ = 0;
  int scrolls_ = 0;
  std::string repeatable_;  // the glyph just written, which REP repeats
};

}  // namespace terminal
