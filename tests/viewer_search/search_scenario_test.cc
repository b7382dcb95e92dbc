// SPDX-License-Identifier: MIT
// The text search in pageview: the prompt, what is found and where, the wrap pass, repeating,
// failing with the bell, and the highlight of the hit.
#include <gtest/gtest.h>

#include "input/key_event.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_rows.h"
#include "tests/viewer_search/search_fixture.h"
#include "viewer/pageview.h"
#include "viewer/viewer_state.h"

namespace {

using emu::Display;
using emu::line_in_row;
using emu::row_chars;
using search_test::cell_run;
using search_test::cells_in;
using search_test::expect_status_row;
using search_test::lines_with;

// Plays whole pageview sessions on the emulated PC and compares the screen, viewer.page_top and
// the bell count with what a text search should leave behind. Each test queues keys and checks in
// an emu::Script. Nothing happens until run_program plays them against a generated document, so
// the checks run between keystrokes, in the order they were queued. Locals captured by the checks
// must therefore outlive the run. Two tables cover single searches and highlight colours, and the
// remaining tests follow longer dialogues through the prompt, repeats and redraws. Rows and line
// indices count from 0, with 24 document lines to a page.
constexpr uint8_t HIGHLIGHT = 0x4E;  // status_attr 4Eh with bit 3 set

// One row of the table for a single search. A row that stops after page_top keeps hit_row at -1
// and so expects a failed search, which is why the misses in the table are shorter than the hits.
struct SearchCase {
  const char* name;
  std::vector<std::pair<int, std::string>> edits;  // of 60 numbered lines
  int pages_down;                                  // PgDn before S
  std::string typed;                               // after S
  int page_top;                                    // drawn afterwards
  int hit_row = -1;                                // -1: no hit, the bell
  // Counts drawn cells, not bytes of the line. With two tabs, E0h and "abc " before the hit, the
  // tabs reach column 16, E0h takes no cell and the four characters lead to column 20.
  int hit_column = 0;                              // screen column
  int hit_cells = 0;
};

class Search : public testing::TestWithParam<SearchCase> {};

TEST_P(Search, DrawsThePageOfTheHitAndHighlightsIt) {
  const SearchCase& c = GetParam();
  emu::Script script;
  for (int i = 0; i < c.pages_down; ++i) script.key(SCAN_PGDN);
  script.type("S").type(c.typed);
  // Set inside the queued check. Without it, a run that ended before reaching the check would pass
  // without having compared anything.
  bool checked = false;
  script.expect([&] {
    checked = true;
    const emu::Machine& m = emu::machine();
    EXPECT_EQ(viewer.page_top, c.page_top);
    // The bell tells the two outcomes apart: exactly one ring and no highlighted cell for a miss,
    // no ring and exactly the expected run of cells for a hit.
    if (c.hit_row < 0) {
      EXPECT_EQ(m.bells, 1);
      EXPECT_TRUE(cells_in(HIGHLIGHT).empty());
    } else {
      EXPECT_EQ(m.bells, 0);
      EXPECT_EQ(cells_in(HIGHLIGHT), cell_run(c.hit_row, c.hit_column, c.hit_cells))
          << emu::screen_text(m);
    }
    expect_status_row();
  });
  emu::run_program(pageview_main, fixture::image(lines_with(60, c.edits)), script,
                   {.mouse = false});
  EXPECT_TRUE(checked);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Search,
    testing::Values(
        SearchCase{"SmallFindsCapitals", {{30, "Ein HAUS"}}, 0, "haus\r", 24, 6, 4, 4},
        SearchCase{"CapitalsFindSmall", {{30, "Ein haus"}}, 0, "HAUS\r", 24, 6, 4, 4},
        SearchCase{"MixedCase", {{30, "Ein hAuS"}}, 0, "HauS\r", 24, 6, 4, 4},
        SearchCase{"LeftmostInTheLine", {{47, "Haus und Haus"}}, 0, "haus\r", 24, 23, 0, 4},
        SearchCase{"FirstLineInOrder", {{50, "haus"}, {30, "haus"}}, 0, "haus\r", 24, 6, 0, 4},
        SearchCase{"NotAcrossALineEnd", {{30, "xxab"}, {31, "cxx"}}, 0, "abc\r", 0},
        SearchCase{"SplitByATab", {{30, "ha\tus"}}, 0, "haus\r", 0},
        SearchCase{"SplitByMarkup", {{30, "ha\xE0us"}}, 0, "haus\r", 0},
        SearchCase{"FirstPageNeverExaminesLine0", {{0, "haus"}}, 0, "haus\r", 0},
        SearchCase{"TopLineOfThePageNotExamined", {{24, "haus"}}, 1, "haus\r", 24},
        SearchCase{"WrapPassFromTheTop", {{3, "ein haus"}}, 1, "haus\r", 0, 3, 4, 4},
        SearchCase{"WrapPassSkipsLine0", {{0, "haus"}}, 1, "haus\r", 24},
        SearchCase{"AfterTwoTabsAndAMarkup",
                   {{30,
                     "\t\t\xE0"
                     "abc haus"}},
                   0,
                   "haus\r",
                   24,
                   6,
                   20,
                   4},
        SearchCase{"TwelveCharactersEndTheEntry",
                   {{59, "-ABCDEFGHIJKL"}},
                   0,
                   "abcdefghijkl",
                   48,
                   11,
                   1,
                   12},
        SearchCase{"EmptyTextRingsTheBell", {}, 1, "\r", 24},
        // German: umlauts fold as A-Z do, the sharp s only matches itself.
        SearchCase{"UmlautCapitalsFindSmall",
                   {{29, "Antrag fur"}, {30, "Antrag f\x81r"}},
                   0,
                   "F\x9AR\r",
                   24,
                   6,
                   7,
                   3},
        SearchCase{"SharpSIsNotSS",
                   {{30, "Die GR\x99SSE"},
                    {40,
                     "Die GR\x99\xE1"
                     "E"}},
                   0,
                   "gr\x94\xE1"
                   "e\r",
                   24,
                   16,
                   4,
                   5},
        SearchCase{"TypedMarkupFindsNothing", {{30, "ha\xE0us"}}, 0, "ha\xE0us\r", 0},
        // FFh (the F3 anchor) and control codes are not taken into the text.
        SearchCase{"FFAndControlCodesNotTyped",
                   {{30, "haus"}},
                   0,
                   "h\xFF"
                   "a\x01us\r",
                   24,
                   6,
                   0,
                   4}),
    [](const testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

// status_attr goes into the document's header, and highlight is the attribute expected on the hit
// for that display.
struct ColourCase {
  const char* name;
  Display display;
  uint8_t status_attr;
  uint8_t highlight;
};

class HitColour : public testing::TestWithParam<ColourCase> {};

TEST_P(HitColour, RecoloursOnlyTheAttributesOfTheFoundText) {
  const ColourCase& c = GetParam();
  fixture::Header header;
  header.status_attr = c.status_attr;
  emu::Script script;
  script.type("S").type("wort\r");
  bool checked = false;
  script.expect([&] {
    checked = true;
    const emu::Machine& m = emu::machine();
    EXPECT_EQ(row_chars(5, 0, 12), "Das Wort ist");  // the characters stay as drawn
    // Columns 4 to 7 hold "Wort". The blanks at 3 and 8 are checked below to catch a highlight
    // that runs one cell too far on either side.
    for (int col = 4; col < 8; ++col) EXPECT_EQ(m.cell(5, col).attr, c.highlight) << col;
    const uint8_t page_attr =
        c.display == Display::ega_colour || c.display == Display::cga ? 0x1F : 0x07;
    EXPECT_EQ(m.cell(5, 3).attr, page_attr);
    EXPECT_EQ(m.cell(5, 8).attr, page_attr);
  });
  emu::run_program(pageview_main, fixture::image(lines_with(30, {{5, "Das Wort ist"}}), header),
                   script, {.display = c.display, .mouse = false});
  EXPECT_TRUE(checked);
}

// On the colour displays the highlight is the status attribute with bit 3 set: 40h becomes 48h,
// while 4Eh already has the bit and stays the same. The 40h rows are needed to show that the bit
// is really set. On the monochrome displays the result is F0h whatever the header says.
INSTANTIATE_TEST_SUITE_P(Displays, HitColour,
                         testing::Values(ColourCase{"Colour4E", Display::ega_colour, 0x4E, 0x4E},
                                         ColourCase{"Colour40", Display::ega_colour, 0x40, 0x48},
                                         ColourCase{"Cga40", Display::cga, 0x40, 0x48},
                                         ColourCase{"Mono", Display::ega_mono, 0x4E, 0xF0},
                                         ColourCase{"Mda40", Display::mda, 0x40, 0xF0}),
                         [](const testing::TestParamInfo<ColourCase>& info) {
                           return info.param.name;
                         });

TEST(SearchPrompt, SuchOnTheStatusRowWithTheCursorAfterIt) {
  emu::Script script;
  int writes = 0;
  // Read in a queued step because the count has to be taken once the first page is drawn, just
  // before the prompt opens. The check after ESC expects the same count, which also means that
  // drawing the prompt and restoring the status row must not add to this counter.
  script.expect([&] { writes = emu::machine().counters.video_writes; })
      .type("s")
      .expect([] {
        const emu::Machine& m = emu::machine();
        // The prompt covers columns 34 to 53: six characters of " Such:" and 14 blanks. Typing
        // therefore starts at 34 + 6 = 40, where the cursor is expected.
        EXPECT_EQ(row_chars(24, 34, 20), " Such:              ");
        EXPECT_EQ(emu::row_attributes(m, 24).substr(34, 20), std::string(20, '\x4e'));
        EXPECT_EQ(row_chars(24, 0, 34), " ESC:Ende   F1:Hilfe  S:Suche  W:W");  // the rest stays
        EXPECT_TRUE(m.cursor_visible());
        EXPECT_EQ(m.cursor_row, 24);
        EXPECT_EQ(m.cursor_column, 40);
      })
      .type("ab")
      .expect([] { EXPECT_EQ(row_chars(24, 40, 3), "ab "); })
      // ESC: no search, no bell, the status row as before, the page not drawn again.
      .type("\x1b")
      .expect([&] {
        EXPECT_EQ(emu::machine().bells, 0);
        EXPECT_EQ(emu::machine().counters.video_writes, writes);
        EXPECT_EQ(line_in_row(0), 0);
        expect_status_row();
      });
  emu::run_program(pageview_main, fixture::numbered_image(60), script, {.mouse = false});
  // Shows that every queued step was played. If the program ended early, the remaining checks
  // would be skipped without a failure.
  EXPECT_TRUE(script.finished());
}

TEST(SearchPrompt, F7OpensItToo) {
  emu::Script script;
  script.key(SCAN_F7).type("zeile 40\r").expect([] {
    EXPECT_EQ(viewer.page_top, 24);
    EXPECT_EQ(cells_in(HIGHLIGHT), cell_run(16, 0, 8));
  });
  emu::run_program(pageview_main, fixture::numbered_image(60), script, {.mouse = false});
  EXPECT_TRUE(script.finished());
}

TEST(SearchRepeat, GoesOnAfterTheHitThenRingsTheBellAtTheEnd) {
  emu::Script script;
  script.type("S")
      .type("haus\r")
      .expect([] {
        EXPECT_EQ(viewer.page_top, 24);
        EXPECT_EQ(cells_in(HIGHLIGHT), cell_run(6, 0, 4));
      })
      // The second haus of line 30 is skipped: the repeat begins with the next line.
      .type("w")
      .expect([] {
        EXPECT_EQ(viewer.page_top, 48);
        EXPECT_EQ(cells_in(HIGHLIGHT), cell_run(2, 4, 4));
      })
      .key(SCAN_F8)
      .expect([] {
        EXPECT_EQ(emu::machine().bells, 1);
        EXPECT_EQ(viewer.page_top, 48);
        // A failed repeat stays on the same page but draws it again, which removes the old
        // highlight.
        EXPECT_TRUE(cells_in(HIGHLIGHT).empty());
      })
      // A failed search fails again.
      .type("W")
      .expect([] {
        EXPECT_EQ(emu::machine().bells, 2);
        EXPECT_EQ(viewer.page_top, 48);
      });
  emu::run_program(pageview_main,
                   fixture::image(lines_with(60, {{30, "haus haus"}, {50, "ein haus"}})), script,
                   {.mouse = false});
  EXPECT_TRUE(script.finished());
}

TEST(SearchRepeat, AfterTheWrapPassEndsBeforeTheLineWhereTheSearchBegan) {
  emu::Script script;
  script.key(SCAN_PGDN)
      .type("S")
      .type("haus\r")
      .expect([] {
        EXPECT_EQ(viewer.page_top, 0);  // line 5, by the wrap pass
        EXPECT_EQ(cells_in(HIGHLIGHT), cell_run(5, 0, 4));
      })
      .type("W")
      .expect([] { EXPECT_EQ(cells_in(HIGHLIGHT), cell_run(10, 0, 4)); })
      .type("W")
      .expect([] {
        // Line 24, where the search began, ends the wrap pass and is not examined.
        EXPECT_EQ(emu::machine().bells, 1);
        // The failure leaves the reader on the page of the last hit instead of going back to page
        // 24, where the search began.
        EXPECT_EQ(viewer.page_top, 0);
        EXPECT_TRUE(cells_in(HIGHLIGHT).empty());
      });
  emu::run_program(pageview_main,
                   fixture::image(lines_with(60, {{5, "haus"}, {10, "haus"}, {24, "haus"}})),
                   script, {.mouse = false});
  EXPECT_TRUE(script.finished());
}

TEST(SearchRepeat, BeforeAnySearchRingsTheBellAndDrawsThePageAgain) {
  emu::Script script;
  int writes = 0;
  script.key(SCAN_PGDN)
      .expect([&] { writes = emu::machine().counters.video_writes; })
      .type("w")
      .expect([&] {
        EXPECT_EQ(emu::machine().bells, 1);
        // Unlike ESC at the prompt, a repeat with nothing to search for draws the page again, so
        // the count must grow although the same lines are showing.
        EXPECT_GT(emu::machine().counters.video_writes, writes);
        EXPECT_EQ(line_in_row(0), 24);
      });
  emu::run_program(pageview_main, fixture::numbered_image(60), script, {.mouse = false});
  EXPECT_TRUE(script.finished());
}

TEST(Highlight, StaysUntilThePageIsDrawnAgain) {
  emu::Script script;
  script.type("S")
      .type("haus\r")
      .expect([] { EXPECT_EQ(cells_in(HIGHLIGHT), cell_run(6, 4, 4)); })
      .type("x")  // no page number: nothing drawn, next_line one page back
      .expect([] { EXPECT_EQ(cells_in(HIGHLIGHT), cell_run(6, 4, 4)); })
      .key(0x3F)  // F5: no command, nothing drawn, next_line the page on screen
      .expect([] { EXPECT_EQ(cells_in(HIGHLIGHT), cell_run(6, 4, 4)); })
      .key(SCAN_PGDN)  // draws the same page again
      .expect([] {
        EXPECT_EQ(viewer.page_top, 24);
        EXPECT_TRUE(cells_in(HIGHLIGHT).empty());
      });
  emu::run_program(pageview_main, fixture::image(lines_with(60, {{30, "Ein Haus"}})), script,
                   {.mouse = false});
  EXPECT_TRUE(script.finished());
}

}  // namespace
