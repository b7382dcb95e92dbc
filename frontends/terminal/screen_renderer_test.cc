// SPDX-License-Identifier: MIT
#include "frontends/terminal/screen_renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "frontends/terminal/test_terminal.h"

namespace terminal {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const CellStyle PAGE{15, 4, false, false};
const CellStyle STATUS{11, 1, false, false};
const CellStyle HIGHLIGHT{0, 2, false, false};

ScreenImage blank_image() {
  ScreenImage image;
  for (ShownCell& cell : image.cells) cell = ShownCell{0x20, PAGE};
  return image;
}

ShownCell& at(ScreenImage& image, int row, int column) {
  return image.cells[static_cast<size_t>(row * COLUMNS + column)];
}

void put_text(ScreenImage& image, int row, int column, const std::string& text,
              CellStyle style = PAGE) {
  for (size_t i = 0; i < text.size(); ++i)
    at(image, row, column + static_cast<int>(i)) = ShownCell{static_cast<uint8_t>(text[i]), style};
}

// A page as the viewers show one: line first + r in row r (indented, some words marked, some
// lines empty) and a status row.
ScreenImage page(int first) {
  ScreenImage image = blank_image();
  for (int r = 0; r < 24; ++r) {
    const int line = first + r;
    if (line % 7 == 3) continue;
    put_text(image, r, line % 3 == 0 ? 8 : 0, "Zeile " + std::to_string(line) + " des Dokuments");
    if (line % 4 == 1) put_text(image, r, 40, "markiert", HIGHLIGHT);
  }
  put_text(image, 24, 0, " ESC:Ende   Bild\x18  Bild\x19  ", STATUS);
  return image;
}

TerminalCapabilities erasing(bool erase_in_background) {
  TerminalCapabilities caps;
  caps.erase_in_background = erase_in_background;
  caps.erase_cells = erase_in_background;
  return caps;
}

// A terminal of xterm's time before scroll regions and insert line: it moves, erases and writes.
TerminalCapabilities without_scrolling(TerminalCapabilities caps = {}) {
  caps.scroll_region = caps.scroll_by_count = caps.insert_delete_lines = false;
  return caps;
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) ++n;
  return n;
}

// The frame applied to the terminal, which must then show the image.
void show(ScreenRenderer& renderer, TestTerminal& terminal, const ScreenImage& image,
          const View& view = View{}, bool bright_colours = true) {
  const std::string bytes = renderer.frame(image, view);
  terminal.apply(bytes);
  std::string where;
  EXPECT_TRUE(terminal.shows(image, view, bright_colours, &where)) << where;
}

TEST(ScreenRenderer, FirstFrameErasesInThePageColourThenDrawsWhatDiffers) {
  ScreenImage image = blank_image();
  put_text(image, 24, 0, "E", STATUS);
  put_text(image, 3, 8, "Text");
  ScreenRenderer renderer;
  TestTerminal terminal;
  const std::string first = renderer.frame(image);
  // The erase in the page's colours, then the cells that differ from it.
  EXPECT_EQ(first, "\x1b[0;97;44m\x1b[2J\x1b[4;9HText\x1b[25H\x1b[93;41mE\x1b[?25l");
  terminal.apply(first);
  EXPECT_TRUE(terminal.shows(image));
  EXPECT_EQ(renderer.frame(image), "");

  // A terminal that erases in its own colours gets every cell written.
  ScreenRenderer plain(erasing(false));
  TestTerminal plain_terminal(COLUMNS, ROWS, /*erases_in_background=*/false);
  const std::string all = plain.frame(image);
  EXPECT_EQ(all.rfind("\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_GE(count(all, " "), 1900u);
  plain_terminal.apply(all);
  EXPECT_TRUE(plain_terminal.shows(image));
}

TEST(ScreenRenderer, WritesOnlyTheChangedCellsTheShortestWay) {
  ScreenRenderer renderer;
  ScreenImage image = blank_image();
  renderer.frame(image);
  at(image, 2, 4).ch = 'X';
  at(image, 2, 5).ch = 'Y';
  EXPECT_EQ(renderer.frame(image), "\x1b[3;5HXY");
  at(image, 2, 9).ch = 'Z';   // a TAB to column 8, a blank written again
  at(image, 2, 30).ch = 'z';  // along the row
  at(image, 7, 0).ch = 0x84;  // a position
  EXPECT_EQ(renderer.frame(image), "\t Z\x1b[20Cz\x1b[8H\xC3\xA4");
  at(image, 8, 2).ch = 'n';  // the next row: LF, CR and a blank again
  at(image, 8, 0).ch = 'm';
  EXPECT_EQ(renderer.frame(image), "\n\rm n");
  at(image, 8, 2).ch = 'N';  // back by BS
  EXPECT_EQ(renderer.frame(image), "\bN");
  at(image, 9, 3).ch = 'p';  // down a row, the column kept
  EXPECT_EQ(renderer.frame(image), "\np");
  at(image, 8, 4).ch = 'q';  // up by reverse index
  EXPECT_EQ(renderer.frame(image), "\x1bMq");

  // Without TABs and addressing alone, as in the terminals of old.
  TerminalCapabilities old;
  old.tab_stops = old.column_address = old.row_address = false;
  ScreenRenderer plain(old);
  ScreenImage again = blank_image();
  plain.frame(again);
  at(again, 2, 4).ch = 'X';
  at(again, 2, 8).ch = 'Z';
  at(again, 2, 30).ch = 'z';
  EXPECT_EQ(plain.frame(again), "\x1b[3;5HX   Z\x1b[21Cz");
}

TEST(ScreenRenderer, BlanksAreErasedWhereThatIsShorter) {
  ScreenImage text = blank_image();
  put_text(text, 5, 0, "Lorem ipsum dolor sit amet, consectetur adipiscing elit");
  // The frame that turns text into next, on a terminal that showed text.
  const auto change = [&](const ScreenImage& next, TerminalCapabilities caps = {},
                          const View& view = View{}) {
    ScreenRenderer renderer(caps);
    TestTerminal terminal(view.left + COLUMNS + view.left, ROWS, caps.erase_in_background);
    terminal.apply(renderer.frame(text, view));
    const std::string frame = renderer.frame(next, view);
    terminal.apply(frame);
    std::string where;
    EXPECT_TRUE(terminal.shows(next, view, true, &where)) << where;
    return frame;
  };
  ScreenImage cut = text;  // "Lor", then blanks
  put_text(cut, 5, 3, std::string(60, ' '));
  // The row's end (the cursor goes back over "Lor" written again, as short as CHA).
  EXPECT_EQ(change(cut), "\rLor\x1b[K");
  // Centred in a wider terminal the row's end is not the terminal's: a count of cells.
  EXPECT_EQ(change(cut, {}, *view_for({100, 25}, false)), "\x1b[6;14H\x1b[52X");
  // A terminal that erases in its default colours gets the blanks written.
  EXPECT_EQ(change(cut, erasing(false)), "\x1b[6;4H" + std::string(52, ' '));
  ScreenImage hole = text;  // "Lorem ", then "ipsum dolor sit amet" erased
  put_text(hole, 5, 6, std::string(20, ' '));
  EXPECT_EQ(change(hole), "\r\t\b\b\x1b[20X");  // a TAB past column 6 and back
  // Underlined blanks cannot be erased; nor is it worth it for one or two cells.
  ScreenImage underlined = cut;
  for (int c = 3; c < COLUMNS; ++c) at(underlined, 5, c).style.underline = true;
  EXPECT_EQ(change(underlined).find("\x1b[K"), std::string::npos);
  ScreenImage two = text;
  put_text(two, 5, 53, "  ");
  EXPECT_EQ(change(two), "\b\b  ");
}

TEST(ScreenRenderer, ColourCodesOnlyWhereTheStyleChanges) {
  ScreenRenderer renderer;
  ScreenImage image = blank_image();
  renderer.frame(image);
  for (int column = 0; column < 79; ++column) at(image, 24, column) = ShownCell{'#', STATUS};
  const std::string frame = renderer.frame(image);
  EXPECT_EQ(count(frame, "\x1b[93;41m"), 1u);
  EXPECT_EQ(count(frame, "m"), 1u);
  // The next change is in the style the terminal is already in: no colour code at all.
  at(image, 24, 0).ch = '*';
  EXPECT_EQ(renderer.frame(image), "\r*");
  // A cell back in the page style switches once more.
  at(image, 24, 1) = ShownCell{'+', PAGE};
  EXPECT_EQ(renderer.frame(image), "\x1b[97;44m+");
  // A blank in the status row's background needs no code for its foreground.
  at(image, 24, 3) = ShownCell{0x20, CellStyle{0, 1, false, false}};
  at(image, 24, 4) = ShownCell{'!', STATUS};
  EXPECT_EQ(renderer.frame(image), "\x1b[93;41m# !");
}

TEST(ScreenRenderer, CursorIsShownWithItsShapeAndHidden) {
  ScreenRenderer renderer;
  ScreenImage image = blank_image();
  const std::string first = renderer.frame(image);
  EXPECT_THAT(first, HasSubstr("\x1b[?25l"));
  image.cursor = ShownCursor{true, 24, 34, CURSOR_UNDERLINE};
  EXPECT_EQ(renderer.frame(image), "\x1b[25;35H\x1b[3 q\x1b[?25h");
  image.cursor.column = 36;  // over two blanks: written again
  EXPECT_EQ(renderer.frame(image), "  ");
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
  EXPECT_EQ(again.rfind("\x1b[0;97;44m\x1b[2J", 0), 0u);
  EXPECT_THAT(again, HasSubstr("\x1b[?25l"));
  TestTerminal terminal;  // a terminal that showed something else entirely
  terminal.apply("\x1b[0;31;42m\x1b[1;1Hgarbage\x1b[?25h");
  terminal.apply(again);
  EXPECT_TRUE(terminal.shows(image));
}

TEST(ScreenRenderer, TheLastColumnAndTheSymbolsWithAnEmojiFormArePositionedAfresh) {
  ScreenRenderer renderer;
  ScreenImage image = blank_image();
  renderer.frame(image);
  at(image, 0, 79).ch = 'a';
  at(image, 1, 0).ch = 'b';
  at(image, 3, 0).ch = 0x01;  // a face, which may be drawn as emoji
  at(image, 3, 1).ch = 'c';
  at(image, 4, 0).ch = 0x18;  // an arrow, which is not
  at(image, 4, 1).ch = 'd';
  // After column 80 and after the face only the row is known: CR, then on.
  EXPECT_EQ(renderer.frame(image),
            "\x1b[;80Ha\n\rb\n\n\r\xE2\x98\xBA\r\x1b[Cc\n\r\xE2\x86\x91"
            "d");
}

// Random edits of the screen (scattered cells, cut rows, the page rows moved by a few rows as a
// scroll would move them), each followed by a frame in the view of a terminal of this size: the
// terminal always shows the image there (a cursor outside the view hidden), and blanks in its
// own colours around it.
void random_rounds(const TerminalCapabilities& caps, TerminalSize size, const char* what) {
  std::mt19937 random(1995);
  const CellStyle styles[] = {
      PAGE, STATUS, {0, 11, false, false}, {7, 0, true, false}, {7, 0, false, true}};
  ScreenRenderer renderer(caps);
  TestTerminal terminal(size.columns, size.rows, caps.erase_in_background);
  ScreenImage image = page(0);
  for (int round = 0; round < 300; ++round) {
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
    if (round % 4 == 1) {  // the page rows moved by k, new rows where they leave
      const int k = static_cast<int>(random() % 7) - 3;
      const ScreenImage before = image;
      const ScreenImage fresh = page(static_cast<int>(random() % 100));
      for (int r = 0; r < 24; ++r) {
        const int from = r + k;
        for (int c = 0; c < COLUMNS; ++c)
          at(image, r, c) = from >= 0 && from < 24
                                ? before.cells[static_cast<size_t>(from * COLUMNS + c)]
                                : fresh.cells[static_cast<size_t>(r * COLUMNS + c)];
      }
    }
    if (round % 5 == 2) {  // a run of one character, as a rule or a bar is
      const int row = static_cast<int>(random() % ROWS);
      const int from = static_cast<int>(random() % COLUMNS);
      const int to = std::min(COLUMNS, from + 1 + static_cast<int>(random() % 60));
      const uint8_t runs[] = {0xDB, 0xC4, 0xCD, 0xB0, '-', '=', 0x20, 0x01};
      const ShownCell run{runs[random() % 8], styles[random() % 5]};
      for (int c = from; c < to; ++c) at(image, row, c) = run;
    }
    if (round % 7 == 0) {
      image.cursor = ShownCursor{random() % 2 == 0, static_cast<uint8_t>(random() % ROWS),
                                 static_cast<uint8_t>(random() % COLUMNS),
                                 random() % 2 == 0 ? CURSOR_BLOCK : CURSOR_UNDERLINE};
    }
    if (round == 150) renderer.invalidate();
    const View view = *view_for(size, image.cursor.visible && image.cursor.row == ROWS - 1);
    terminal.apply(renderer.frame(image, view));
    ScreenImage seen = image;
    seen.cursor.visible = image.cursor.visible && view.shows_row(image.cursor.row);
    std::string where;
    ASSERT_TRUE(terminal.shows(seen, view, caps.bright_colours, &where))
        << what << ", after round " << round << ": " << where;
  }
}

TEST(ScreenRenderer, TheTerminalAlwaysShowsTheImageAfterAFrame) {
  TerminalCapabilities lines = without_scrolling();
  lines.insert_delete_lines = true;
  TerminalCapabilities region_only = without_scrolling();
  region_only.scroll_region = true;  // line feed and reverse index at the margins
  TerminalCapabilities bare = without_scrolling(erasing(false));
  bare.tab_stops = bare.column_address = bare.row_address = false;
  random_rounds(erasing(true), {80, 25}, "erasing");
  random_rounds(erasing(false), {80, 25}, "not erasing");
  random_rounds(lines, {80, 25}, "insert and delete line only");
  random_rounds(region_only, {80, 25}, "a region without SU and SD");
  random_rounds(without_scrolling(), {80, 25}, "no scrolling");
  random_rounds(bare, {80, 25}, "CUP, CR, LF and the moves along a row only");
  TerminalCapabilities repeat;
  repeat.repeat = Repeat::any;
  TerminalCapabilities ascii = bare;
  ascii.repeat = Repeat::ascii;
  random_rounds(repeat, {80, 25}, "REP");
  random_rounds(repeat, {100, 30}, "REP, 100x30");
  random_rounds(ascii, {80, 25}, "REP of ASCII, no erasing or scrolling");
}

// A run of one character is the character and REP where the terminal repeats, and where that
// is shorter than the run; the cells between changes of a run that already show what they
// should are written again.
TEST(ScreenRenderer, RunsOfOneCharacterAreRepeatedWhereTheTerminalRepeats) {
  ScreenImage image = blank_image();
  put_text(image, 2, 0, std::string(30, '\xDB'));  // a bar: 3 bytes a cell in UTF-8
  put_text(image, 3, 0, std::string(12, '-'));     // a rule of ASCII
  put_text(image, 4, 0, std::string(2, '\xCD'));   // too short: CSI b is as long as a glyph
  put_text(image, 5, 0, "----");                   // too short in ASCII
  const std::string bar = "\xE2\x96\x88\x1b[29b", rule = "-\x1b[11b";
  const struct {
    Repeat repeat;
    bool bar, rule;
  } cases[] = {
      {Repeat::none, false, false}, {Repeat::ascii, false, true}, {Repeat::any, true, true}};
  for (const auto& c : cases) {
    TerminalCapabilities caps;
    caps.repeat = c.repeat;
    ScreenRenderer renderer(caps);
    TestTerminal terminal;
    const std::string bytes = renderer.frame(image);
    terminal.apply(bytes);
    std::string where;
    EXPECT_TRUE(terminal.shows(image, View{}, true, &where)) << where;
    EXPECT_EQ(bytes.find(bar) != std::string::npos, c.bar) << static_cast<int>(c.repeat);
    EXPECT_EQ(bytes.find(rule) != std::string::npos, c.rule) << static_cast<int>(c.repeat);
    EXPECT_EQ(count(bytes, "b"), (c.bar ? 1u : 0u) + (c.rule ? 1u : 0u));
  }

  // The bar changed at both ends and in the middle: one REP over the cells between.
  TerminalCapabilities caps;
  caps.repeat = Repeat::any;
  ScreenRenderer renderer(caps);
  TestTerminal terminal;
  ScreenImage before = blank_image();
  put_text(before, 2, 0, std::string(30, '\xDB'));
  for (const int c : {0, 15, 29}) at(before, 2, c).ch = 'x';
  show(renderer, terminal, before);
  const std::string bytes = renderer.frame(image);
  terminal.apply(bytes);
  std::string where;
  EXPECT_TRUE(terminal.shows(image, View{}, true, &where)) << where;
  EXPECT_THAT(bytes, HasSubstr("\xE2\x96\x88\x1b[29b"));
}

// Centred in a larger terminal, the screen's blank row ends are not erased into the surround,
// nor do scrolled rows bring colour there; at 80x24 the view follows the cursor into row 24 and
// back; with eight colours bright is bold.
TEST(ScreenRenderer, EveryViewAndEveryPaletteShowsTheImage) {
  TerminalCapabilities eight = erasing(true);
  eight.bright_colours = false;
  TerminalCapabilities lines = without_scrolling();
  lines.insert_delete_lines = true;
  random_rounds(erasing(true), {100, 30}, "100x30");
  random_rounds(lines, {100, 30}, "100x30, insert and delete line");
  random_rounds(erasing(false), {100, 30}, "100x30, not erasing");
  random_rounds(erasing(true), {81, 25}, "81x25");
  random_rounds(erasing(true), {80, 27}, "80x27");
  random_rounds(erasing(true), {80, 24}, "80x24");
  random_rounds(lines, {80, 24}, "80x24, insert and delete line");
  random_rounds(erasing(true), {120, 24}, "120x24");
  random_rounds(eight, {80, 25}, "eight colours");
  random_rounds(eight, {90, 24}, "eight colours, 90x24");
}

// Whether the parts stand in text in this order.
bool in_order(const std::string& text, const std::vector<std::string>& parts) {
  size_t at = 0;
  for (const std::string& part : parts) {
    at = text.find(part, at);
    if (at == std::string::npos) return false;
    at += part.size();
  }
  return true;
}

// The page rows moved by k: the terminal scrolls them (the status row stays) and only the rows
// that come in are written; a terminal that cannot scroll gets the rows written.
TEST(ScreenRenderer, MovedPageRowsAreScrolledTheCheapestWay) {
  TerminalCapabilities lines = without_scrolling();
  lines.insert_delete_lines = true;
  TerminalCapabilities region_only = without_scrolling();
  region_only.scroll_region = true;
  const struct {
    const char* what;
    TerminalCapabilities caps;
    int k;
    std::vector<std::string> scroll;  // what scrolls, in order
    int scrolls;                      // how often the terminal scrolls for it
  } cases[] = {
      // One row: a line feed at the region's bottom (the next row is written there).
      {"region, up", {}, 1, {"\x1b[;24r", "\x1b[24H", "\n"}, 1},
      {"region, down", {}, -1, {"\x1b[;24r", "\x1bM"}, 1},
      // More: SU and SD.
      {"region, up by 3", {}, 3, {"\x1b[;24r", "\x1b[3S"}, 1},
      {"region, down by 3", {}, -3, {"\x1b[;24r", "\x1b[3T"}, 1},
      {"region without SU, up by 3", region_only, 3, {"\x1b[;24r", "\x1b[24H", "\n\n\n"}, 3},
      {"region without SD, down by 2", region_only, -2, {"\x1b[;24r", "\x1bM\x1bM"}, 2},
      // Lines deleted at the top, inserted above the status row (and the other way round).
      {"lines, up", lines, 1, {"\x1b[M", "\x1b[24H", "\x1b[L"}, 2},
      {"lines, down by 2", lines, -2, {"\x1bM\x1bM", "\x1b[2M", "\x1b[H", "\x1b[2L"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRenderer renderer(c.caps);
    TestTerminal terminal;
    show(renderer, terminal, page(10));
    const std::string frame = renderer.frame(page(10 + c.k));
    terminal.apply(frame);
    std::string where;
    EXPECT_TRUE(terminal.shows(page(10 + c.k), View{}, true, &where)) << where;
    EXPECT_TRUE(in_order(frame, c.scroll)) << ::testing::PrintToString(frame);
    EXPECT_EQ(terminal.scrolls(), c.scrolls);
    // The rows that come in, not the page.
    EXPECT_LT(frame.size(), 40u * static_cast<size_t>(std::abs(c.k)) + 30u);
  }
  // Without a way to scroll, the rows are written where they are.
  ScreenRenderer renderer(without_scrolling());
  TestTerminal terminal;
  show(renderer, terminal, page(10));
  show(renderer, terminal, page(11));
  EXPECT_EQ(terminal.scrolls(), 0);
}

// The region stays set: the next line scroll is a line feed at its bottom, and what is written
// below it (the status row, the cursor there) is reached without crossing its margin.
TEST(ScreenRenderer, TheRegionStaysForTheNextScrollAndIsResetOnARepaint) {
  ScreenRenderer renderer;
  TestTerminal terminal;
  show(renderer, terminal, page(10));
  show(renderer, terminal, page(11));
  const std::string next = renderer.frame(page(12));
  EXPECT_EQ(next.find("\x1b[;24r"), std::string::npos) << "no second region";
  EXPECT_EQ(next.rfind("\n\r", 0), 0u) << "the cursor stood on the region's bottom row";
  terminal.apply(next);
  EXPECT_TRUE(terminal.shows(page(12)));
  ScreenImage prompt = page(12);
  put_text(prompt, 24, 0, "Seite: ", STATUS);
  prompt.cursor = ShownCursor{true, 24, 7, CURSOR_UNDERLINE};
  show(renderer, terminal, prompt);
  show(renderer, terminal, page(13));
  // A new view repaints: the region goes first.
  const View centred = *view_for({100, 30}, false);
  TestTerminal large(100, 30);
  large.apply("\x1b[;24r");  // as the terminal was left before it grew
  const std::string repaint = renderer.frame(page(13), centred);
  EXPECT_EQ(repaint.rfind("\x1b[r", 0), 0u);
  large.apply(repaint);
  std::string where;
  EXPECT_TRUE(large.shows(page(13), centred, true, &where)) << where;
  show(renderer, large, page(14), centred);
  EXPECT_GE(large.scrolls(), 1);
}

TEST(ScreenRenderer, ANewViewRepaintsInIt) {
  ScreenRenderer renderer;
  ScreenImage image = blank_image();
  at(image, 0, 0).ch = 'A';
  at(image, 24, 0).ch = 'Z';
  const View pages = *view_for({80, 24}, false), prompt = *view_for({80, 24}, true);
  TestTerminal terminal(80, 24);
  show(renderer, terminal, image, pages);
  image.cursor = ShownCursor{true, 24, 44, CURSOR_UNDERLINE};
  const std::string repaint = renderer.frame(image, prompt);
  EXPECT_THAT(repaint, HasSubstr("\x1b[2J"));
  terminal.apply(repaint);
  EXPECT_TRUE(terminal.shows(image, prompt));
  EXPECT_EQ(renderer.frame(image, prompt), "");

  TestTerminal large(100, 31);
  show(renderer, large, image, *view_for({100, 31}, true));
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
