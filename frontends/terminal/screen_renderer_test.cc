#include "frontends/terminal/screen_renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "cp437/cp437.h"
#include "frontends/terminal/cp437_glyphs.h"

namespace terminal {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

ScreenImage blank_image() {
  ScreenImage image;
  for (ShownCell& cell : image.cells) cell = ShownCell{0x20, CellStyle{15, 4, false, false}};
  return image;
}

ShownCell& at(ScreenImage& image, int row, int column) {
  return image.cells[static_cast<size_t>(row * COLUMNS + column)];
}

TerminalCapabilities erasing(bool erase_in_background) {
  TerminalCapabilities caps;
  caps.erase_in_background = erase_in_background;
  return caps;
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) ++n;
  return n;
}

// A terminal of any size that understands what the renderer writes (CUP, CUF, CUB, SGR with
// bold, clear and erase in the current colours, cursor modes, UTF-8 glyphs), so that a test can
// see what the terminal shows after each frame.
class TerminalModel {
 public:
  explicit TerminalModel(int columns = COLUMNS, int rows = ROWS)
      : columns_(columns),
        rows_(rows),
        text_(static_cast<size_t>(columns * rows)),
        style_(static_cast<size_t>(columns * rows)),
        bold_(static_cast<size_t>(columns * rows)) {}

  void apply(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      if (bytes[i] == '\x1b') {
        ASSERT_EQ(bytes[i + 1], '[');
        size_t end = i + 2;
        while (!(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        sequence(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end + 1;
        continue;
      }
      if (bytes[i] == '\r') {
        column_ = 0, ++i;
        continue;
      }
      if (bytes[i] == '\n') {
        ASSERT_LT(row_, rows_ - 1) << "a line feed that would scroll";
        ++row_, ++i;
        continue;
      }
      const uint8_t lead = static_cast<uint8_t>(bytes[i]);
      const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      glyph(bytes.substr(i, length));
      i += length;
    }
  }

  // The terminal shows the image through view, and blanks in its default colours around it.
  // With bright_colours false a bright foreground must be bold and backgrounds the dark eight.
  bool shows(const ScreenImage& image, const View& view = View{},
             bool bright_colours = true) const {
    for (int r = 0; r < rows_; ++r) {
      for (int c = 0; c < columns_; ++c) {
        const size_t t = static_cast<size_t>(r * columns_ + c);
        const int row = r - view.top + view.first_row, column = c - view.left;
        if (!view.shows_row(row) || column < 0 || column >= COLUMNS) {
          if (!(text_[t].empty() || text_[t] == " ") || !(style_[t] == CellStyle{}) || bold_[t])
            return false;
          continue;
        }
        const ShownCell& cell = image.cells[static_cast<size_t>(row * COLUMNS + column)];
        std::string expected;
        cp437::append_utf8(expected, cp437_glyph(cell.ch));
        if (text_[t] != expected) return false;
        CellStyle shown = style_[t];
        CellStyle wanted = cell.style;
        if (!bright_colours) {
          if (shown.foreground >= 8) return false;  // a bright code sent after all
          shown.foreground = static_cast<uint8_t>(shown.foreground | (bold_[t] ? 8 : 0));
          wanted.background &= 7;
        } else if (bold_[t]) {
          return false;
        }
        if (!(shown == wanted)) return false;
      }
    }
    if (image.cursor.visible != cursor_visible_) return false;
    return !image.cursor.visible ||
           (row_ == view.terminal_row(image.cursor.row) &&
            column_ == view.terminal_column(image.cursor.column) && shape_ == image.cursor.shape);
  }

 private:
  void sequence(const std::string& p, char final) {
    std::vector<int> n;
    std::string digits;
    for (char c : p + ";") {
      if (c == ';') {
        n.push_back(digits.empty() ? 0 : std::stoi(digits));
        digits.clear();
      } else if (isdigit(static_cast<unsigned char>(c))) {
        digits += c;
      }
    }
    if (final == 'H') row_ = n[0] - 1, column_ = n[1] - 1;
    if (final == 'C') column_ = std::min(columns_ - 1, column_ + (n[0] == 0 ? 1 : n[0]));
    if (final == 'D') column_ = std::max(0, column_ - (n[0] == 0 ? 1 : n[0]));
    if (final == 'K') erase(row_ * columns_ + column_, (row_ + 1) * columns_);
    if (final == 'J') erase(0, rows_ * columns_);
    if (final == 'q') shape_ = static_cast<uint8_t>(n[0]);
    if (final == 'h' && p == "?25") cursor_visible_ = true;
    if (final == 'l' && p == "?25") cursor_visible_ = false;
    if (final == 'm') {
      for (int code : n) {
        if (code == 0) sgr_ = CellStyle{}, bold_sgr_ = false, known_ = true;
        if (code == 1 || code == 22) bold_sgr_ = code == 1;
        if (code == 4 || code == 24) sgr_.underline = code == 4;
        if (code == 5 || code == 25) sgr_.blink = code == 5;
        if (code >= 30 && code <= 37) sgr_.foreground = static_cast<uint8_t>(code - 30);
        if (code >= 90 && code <= 97) sgr_.foreground = static_cast<uint8_t>(code - 90 + 8);
        if (code >= 40 && code <= 47) sgr_.background = static_cast<uint8_t>(code - 40);
        if (code >= 100 && code <= 107) sgr_.background = static_cast<uint8_t>(code - 100 + 8);
      }
    }
  }
  // Erasing fills in the current colours (bce), which shows where it reaches too far.
  void erase(int from, int to) {
    for (int i = from; i < to; ++i) {
      text_[static_cast<size_t>(i)] = " ";
      style_[static_cast<size_t>(i)] = sgr_;
      bold_[static_cast<size_t>(i)] = bold_sgr_;
    }
  }
  void glyph(const std::string& utf8) {
    ASSERT_TRUE(known_) << "a glyph before any colour was set";
    ASSERT_TRUE(row_ >= 0 && row_ < rows_ && column_ >= 0 && column_ < columns_);
    const size_t t = static_cast<size_t>(row_ * columns_ + column_);
    text_[t] = utf8;
    style_[t] = sgr_;
    bold_[t] = bold_sgr_;
    if (column_ < columns_ - 1) ++column_;  // autowrap is off
  }

  int columns_, rows_;
  std::vector<std::string> text_;
  std::vector<CellStyle> style_;
  std::vector<bool> bold_;
  CellStyle sgr_;
  bool bold_sgr_ = false;
  bool known_ = false;
  int row_ = 0, column_ = 0;
  bool cursor_visible_ = true;
  uint8_t shape_ = 0;
};

TEST(ScreenRenderer, FirstFrameClearsAndDrawsEveryCellThenNothingChanges) {
  ScreenRenderer renderer;
  TerminalModel terminal;
  ScreenImage image = blank_image();
  at(image, 24, 0).ch = 'E';
  const std::string first = renderer.frame(image);
  EXPECT_EQ(first.rfind("\x1b[0m\x1b[2J", 0), 0u);
  terminal.apply(first);
  EXPECT_TRUE(terminal.shows(image));
  EXPECT_EQ(renderer.frame(image), "");
}

TEST(ScreenRenderer, WritesOnlyTheChangedCells) {
  ScreenRenderer renderer;
  ScreenImage image = blank_image();
  renderer.frame(image);
  at(image, 2, 4).ch = 'X';
  at(image, 2, 5).ch = 'Y';
  EXPECT_EQ(renderer.frame(image), "\x1b[3;5HXY");
  at(image, 2, 9).ch = 'Z';   // three unchanged blanks before it: shorter written than skipped
  at(image, 2, 30).ch = 'z';  // many before it: skipped
  at(image, 7, 0).ch = 0x84;
  EXPECT_EQ(renderer.frame(image), "   Z\x1b[20Cz\x1b[8;1H\xC3\xA4");
  at(image, 8, 2).ch = 'n';  // the next row: CR LF and a move
  at(image, 8, 0).ch = 'm';
  EXPECT_EQ(renderer.frame(image), "\r\nm n");
}

TEST(ScreenRenderer, ABlankEndOfARowIsErased) {
  ScreenImage text = blank_image();
  for (int c = 0; c < 17; ++c) at(text, 5, c).ch = static_cast<uint8_t>("Lorem ipsum dolor"[c]);
  ScreenImage cut = text;
  for (int c = 3; c < 17; ++c) at(cut, 5, c).ch = 0x20;
  // The frame that turns text into next, on a terminal that showed text.
  const auto change = [&](const ScreenImage& next, bool erase = true) {
    ScreenRenderer renderer(erasing(erase));
    renderer.frame(text);
    renderer.invalidate();  // forget the cursor, keep nothing
    renderer.frame(text);
    std::string frame = renderer.frame(next);
    return frame.substr(frame.find('H') + 1);  // what follows the position
  };
  EXPECT_EQ(change(cut), "\x1b[K");
  // A terminal that erases in its default colours gets the blanks written.
  EXPECT_EQ(change(cut, /*erase=*/false), std::string(14, ' '));
  // Underlined blanks cannot be erased; nor is it worth it for one or two cells.
  ScreenImage underlined = cut;
  for (int c = 3; c < COLUMNS; ++c) at(underlined, 5, c).style.underline = true;
  EXPECT_EQ(change(underlined).find("\x1b[K"), std::string::npos);
  ScreenImage two = text;
  at(two, 5, 15).ch = at(two, 5, 16).ch = 0x20;
  EXPECT_EQ(change(two), "  ");
}

TEST(ScreenRenderer, ColourCodesOnlyWhereTheStyleChanges) {
  ScreenRenderer renderer;
  ScreenImage image = blank_image();
  renderer.frame(image);
  const CellStyle status{11, 1, false, false};
  for (int column = 0; column < 79; ++column) at(image, 24, column) = ShownCell{'#', status};
  const std::string frame = renderer.frame(image);
  EXPECT_EQ(count(frame, "\x1b[93;41m"), 1u);
  EXPECT_EQ(count(frame, "m"), 1u);
  // The next change is in the style the terminal is already in: no colour code at all.
  at(image, 24, 0).ch = '*';
  EXPECT_EQ(renderer.frame(image), "\r*");
  // A cell back in the page style switches once more.
  at(image, 24, 1) = ShownCell{'+', CellStyle{15, 4, false, false}};
  EXPECT_EQ(renderer.frame(image), "\x1b[97;44m+");
}

TEST(ScreenRenderer, CursorIsShownWithItsShapeAndHidden) {
  ScreenRenderer renderer;
  ScreenImage image = blank_image();
  const std::string first = renderer.frame(image);
  EXPECT_THAT(first, HasSubstr("\x1b[?25l"));
  image.cursor = ShownCursor{true, 24, 34, CURSOR_UNDERLINE};
  EXPECT_EQ(renderer.frame(image), "\x1b[34C\x1b[3 q\x1b[?25h");
  image.cursor.column = 36;
  EXPECT_EQ(renderer.frame(image), "\x1b[2C");
  image.cursor.shape = CURSOR_BLOCK;
  EXPECT_EQ(renderer.frame(image), "\x1b[1 q");
  image.cursor.visible = false;
  EXPECT_EQ(renderer.frame(image), "\x1b[?25l");
  EXPECT_EQ(renderer.frame(image), "");
}

TEST(ScreenRenderer, InvalidateRepaintsEverything) {
  ScreenRenderer renderer;
  ScreenImage image = blank_image();
  at(image, 10, 10).ch = 'x';
  renderer.frame(image);
  renderer.invalidate();
  const std::string again = renderer.frame(image);
  EXPECT_EQ(again.rfind("\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_THAT(again, HasSubstr("\x1b[?25l"));
  TerminalModel terminal;  // a terminal that showed something else entirely
  terminal.apply("\x1b[0;31;42m\x1b[1;1Hgarbage\x1b[?25h");
  terminal.apply(again);
  EXPECT_TRUE(terminal.shows(image));
}

TEST(ScreenRenderer, TheLastColumnAndTheSymbolCellsArePositionedAfresh) {
  ScreenRenderer renderer;
  ScreenImage image = blank_image();
  renderer.frame(image);
  at(image, 0, 79).ch = 'a';
  at(image, 1, 0).ch = 'b';
  at(image, 3, 0).ch = 0x01;
  at(image, 3, 1).ch = 'c';
  // After column 80 and after a symbol only the row is known: CR, then on.
  EXPECT_EQ(renderer.frame(image), "\x1b[1;80Ha\r\nb\r\n\n\xE2\x98\xBA\r\x1b[Cc");
}

// Random edits of the screen (scattered cells and cut rows), each followed by a frame in the view
// of a terminal of this size: the terminal always shows the image there (a cursor outside the
// view hidden), and blanks in its own colours around it.
void random_rounds(const TerminalCapabilities& caps, TerminalSize size, const char* what) {
  std::mt19937 random(1995);
  const CellStyle styles[] = {{15, 4, false, false},
                              {11, 1, false, false},
                              {0, 11, false, false},
                              {7, 0, true, false},
                              {7, 0, false, true}};
  ScreenRenderer renderer(caps);
  TerminalModel terminal(size.columns, size.rows);
  ScreenImage image = blank_image();
  for (int round = 0; round < 200; ++round) {
    const int edits = static_cast<int>(random() % 40);
    for (int e = 0; e < edits; ++e) {
      ShownCell& cell = image.cells[random() % image.cells.size()];
      cell.ch = static_cast<uint8_t>(random() % 256);
      if (cell.ch == 0) cell.ch = 0x20;
      cell.style = styles[random() % 5];
    }
    if (round % 3 == 0) {  // a row cut short: blanks from a column on
      const int row = static_cast<int>(random() % ROWS);
      const CellStyle blank_style = styles[random() % 5];
      for (int c = static_cast<int>(random() % COLUMNS); c < COLUMNS; ++c)
        at(image, row, c) = ShownCell{0x20, blank_style};
    }
    if (round % 7 == 0) {
      image.cursor = ShownCursor{random() % 2 == 0, static_cast<uint8_t>(random() % ROWS),
                                 static_cast<uint8_t>(random() % COLUMNS),
                                 random() % 2 == 0 ? CURSOR_BLOCK : CURSOR_UNDERLINE};
    }
    if (round == 100) renderer.invalidate();
    const View view = *view_for(size, image.cursor.visible && image.cursor.row == ROWS - 1);
    terminal.apply(renderer.frame(image, view));
    ScreenImage seen = image;
    seen.cursor.visible = image.cursor.visible && view.shows_row(image.cursor.row);
    ASSERT_TRUE(terminal.shows(seen, view, caps.bright_colours))
        << what << ", after round " << round;
  }
}

TEST(ScreenRenderer, TheTerminalAlwaysShowsTheImageAfterAFrame) {
  random_rounds(erasing(true), {80, 25}, "erasing");
  random_rounds(erasing(false), {80, 25}, "not erasing");
}

// Centred in a larger terminal, the screen's blank row ends are not erased into the surround;
// at 80x24 the view follows the cursor into row 24 and back; with eight colours bright is bold.
TEST(ScreenRenderer, EveryViewAndEveryPaletteShowsTheImage) {
  TerminalCapabilities eight = erasing(true);
  eight.bright_colours = false;
  random_rounds(erasing(true), {100, 30}, "100x30");
  random_rounds(erasing(true), {81, 25}, "81x25");
  random_rounds(erasing(true), {80, 24}, "80x24");
  random_rounds(erasing(true), {120, 24}, "120x24");
  random_rounds(eight, {80, 25}, "eight colours");
  random_rounds(eight, {90, 24}, "eight colours, 90x24");
}

TEST(ScreenRenderer, ANewViewRepaintsInIt) {
  ScreenRenderer renderer;
  ScreenImage image = blank_image();
  at(image, 0, 0).ch = 'A';
  at(image, 24, 0).ch = 'Z';
  const View pages = *view_for({80, 24}, false), prompt = *view_for({80, 24}, true);
  TerminalModel terminal(80, 24);
  terminal.apply(renderer.frame(image, pages));
  EXPECT_TRUE(terminal.shows(image, pages));
  image.cursor = ShownCursor{true, 24, 44, CURSOR_UNDERLINE};
  const std::string repaint = renderer.frame(image, prompt);
  EXPECT_EQ(repaint.rfind("\x1b[0m\x1b[2J", 0), 0u);
  terminal.apply(repaint);
  EXPECT_TRUE(terminal.shows(image, prompt));
  EXPECT_EQ(renderer.frame(image, prompt), "");

  TerminalModel large(100, 31);
  const View centred = *view_for({100, 31}, true);
  large.apply(renderer.frame(image, centred));
  EXPECT_TRUE(large.shows(image, centred));
}

TEST(ScreenImageOfTheMachine, ColourScreenWithItsCursor) {
  emu::Machine machine;
  machine.reset(emu::Display::ega_colour);
  machine.colour_memory[0] = 0x00;  // a cleared cell shows blank
  machine.colour_memory[1] = 0x1F;
  machine.colour_memory[2] = 0x18;
  machine.colour_memory[3] = 0xE0;
  machine.mono_memory[2] = 'M';  // not shown: the colour adapter shows B800h
  machine.cursor_row = 24, machine.cursor_column = 34;
  ScreenImage image = screen_image(machine);
  EXPECT_EQ(at(image, 0, 0), (ShownCell{0x20, CellStyle{15, 4, false, false}}));
  EXPECT_EQ(at(image, 0, 1), (ShownCell{0x18, CellStyle{0, 3, false, true}}));  // blinking at first
  EXPECT_EQ(image.cursor, (ShownCursor{true, 24, 34, CURSOR_UNDERLINE}));

  machine.mode_control = 0x09;  // blinking off: a bright background
  machine.cursor_start = 0x20;  // cursor hidden
  image = screen_image(machine);
  EXPECT_EQ(at(image, 0, 1).style, (CellStyle{0, 11, false, false}));
  EXPECT_FALSE(image.cursor.visible);
}

TEST(ScreenImageOfTheMachine, MonochromeScreenShowsB000hInItsOwnRules) {
  emu::Machine machine;
  machine.reset(emu::Display::mda);
  machine.mono_memory[0] = 'x';
  machine.mono_memory[1] = 0x00;  // invisible: no glyph
  machine.mono_memory[2] = 'u';
  machine.mono_memory[3] = 0x01;
  machine.colour_memory[2] = 'C';
  ScreenImage image = screen_image(machine);
  EXPECT_EQ(at(image, 0, 0), (ShownCell{0x20, CellStyle{0, 0, false, false}}));
  EXPECT_EQ(at(image, 0, 1), (ShownCell{'u', CellStyle{7, 0, true, false}}));
  EXPECT_EQ(at(image, 0, 2), (ShownCell{0x20, CellStyle{7, 0, false, false}}));
}

TEST(CursorShape, BlockWhenItCoversHalfTheCell) {
  const struct {
    uint8_t start, end, height, shape;
  } cases[] = {
      {6, 7, 8, CURSOR_UNDERLINE},    {0, 7, 8, CURSOR_BLOCK},   {4, 7, 8, CURSOR_BLOCK},
      {11, 12, 14, CURSOR_UNDERLINE}, {0, 13, 14, CURSOR_BLOCK}, {7, 13, 14, CURSOR_BLOCK},
      {7, 2, 8, CURSOR_BLOCK},  // wraps round the cell
  };
  for (const auto& c : cases)
    EXPECT_EQ(cursor_shape(c.start, c.end, c.height), c.shape) << int{c.start} << "/" << int{c.end};
}

}  // namespace
}  // namespace terminal
