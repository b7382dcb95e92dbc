// SPDX-License-Identifier: MIT
// The page jump in pageview: the prompt, the entry, the page number arithmetic as the user sees
// it, and the keys that let the page stand.
#include <gtest/gtest.h>

#include "input/key_event.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_rows.h"
#include "tests/viewer_search/search_fixture.h"
#include "viewer/pageview.h"
#include "viewer/viewer_state.h"

namespace {

using emu::line_in_row;
using emu::row_chars;
using search_test::expect_status_row;

struct JumpCase {
  const char* name;
  int lines;
  int pages_down;     // PgDn before the jump
  const char* typed;  // the opening digit, then the entry
  int page_top;       // line drawn in row 0 afterwards
};

class PageJump : public testing::TestWithParam<JumpCase> {};

TEST_P(PageJump, DrawsThePageTyped) {
  const JumpCase& c = GetParam();
  emu::Script script;
  int writes_before = 0;
  for (int i = 0; i < c.pages_down; ++i) script.key(SCAN_PGDN);
  script.expect([&] { writes_before = emu::machine().counters.video_writes; }).type(c.typed);
  bool checked = false;
  script.expect([&] {
    checked = true;
    EXPECT_GT(emu::machine().counters.video_writes, writes_before);  // drawn, also when it stays
    EXPECT_EQ(line_in_row(0), c.page_top);
    expect_status_row();
  });
  emu::run_program(pageview_main, fixture::numbered_image(c.lines), script, {.mouse = false});
  EXPECT_TRUE(checked);
  EXPECT_EQ(viewer.page_top, c.page_top);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PageJump,
    testing::Values(JumpCase{"SevenEnter", 528, 0, "17\r", 144},
                    // The digit that opens the prompt is not part of the number.
                    JumpCase{"OpeningDigitNotEntered", 528, 0, "97\r", 144},
                    JumpCase{"ThirdDigitEndsTheEntry", 2952, 0, "1123", 2928},
                    JumpCase{"LeadingZeros", 528, 0, "1007", 144},
                    JumpCase{"LastPage", 528, 0, "122\r", 504},
                    // With the page from line 24 on screen:
                    JumpCase{"EnterAtOnceDrawsTheSamePage", 528, 1, "1\r", 24},
                    JumpCase{"PageZeroIsPage256", 528, 1, "10\r", 24},
                    JumpCase{"PageZeroInALongDocument", 6144, 1, "10\r", 6120},
                    JumpCase{"PageAtLineCountStays", 528, 1, "123\r", 24},
                    JumpCase{"Page257IsPage1", 528, 1, "1257", 0},
                    JumpCase{"Page280IsBeyondTheDocument", 528, 1, "1280", 24},
                    JumpCase{"LettersAndSpaceIgnored", 528, 0, "1a 2x\r", 24},
                    JumpCase{"PageBeyondAShortDocument", 30, 0, "13\r", 0}),
    [](const testing::TestParamInfo<JumpCase>& info) { return info.param.name; });

TEST(PageJumpPrompt, ShowsSeiteAndEchoesTheDigitsInTheStatusColours) {
  emu::Script script;
  bool checked = false;
  script.type("5")
      .expect([] {
        const emu::Machine& m = emu::machine();
        EXPECT_EQ(row_chars(24, 44, 11), " Seite:    ");
        EXPECT_EQ(emu::row_attributes(m, 24).substr(44, 11), std::string(11, '\x4e'));
        EXPECT_TRUE(m.cursor_visible());
        EXPECT_EQ(m.cursor_start, 6);  // the shape found at start-up
        EXPECT_EQ(m.cursor_end, 7);
        EXPECT_EQ(m.cursor_row, 24);
        EXPECT_EQ(m.cursor_column, 51);
      })
      .type("12\b5")
      .expect([&] {
        checked = true;
        // Just before Enter: 1 and 5 in columns 51 and 52, a space in 53.
        EXPECT_EQ(row_chars(24, 51, 3), "15 ");
        EXPECT_EQ(emu::row_attributes(emu::machine(), 24).substr(51, 3), std::string(3, '\x4e'));
        EXPECT_EQ(emu::machine().cursor_column, 53);
      })
      .type("\r")
      .expect([] {
        EXPECT_EQ(line_in_row(0), 336);  // page 15
        expect_status_row();
      });
  emu::run_program(pageview_main, fixture::numbered_image(528), script, {.mouse = false});
  EXPECT_TRUE(checked);
  EXPECT_TRUE(script.finished());
}

TEST(PageJumpPrompt, BackspaceAndExtendedKeysOnAnEmptyFieldDoNothing) {
  emu::Script script;
  script.type("3")
      .type("\b")
      .key(SCAN_UP)
      .key(SCAN_F1)
      .expect([] {
        EXPECT_EQ(row_chars(24, 44, 11), " Seite:    ");
        EXPECT_EQ(emu::machine().cursor_column, 51);
        EXPECT_EQ(emu::machine().bells, 0);
      })
      .type("2\r")
      .expect([] { EXPECT_EQ(line_in_row(0), 24); });
  emu::run_program(pageview_main, fixture::numbered_image(528), script, {.mouse = false});
  EXPECT_TRUE(script.finished());
}

// A key that lets the page stand: nothing is drawn, the status row is written again, and
// next_line drops by a page, so the next PgDn draws the page on screen again.
TEST(PageJumpOtherKeys, LetterLowersNextLineAndDrawsNothing) {
  emu::Script script;
  int writes = 0;
  int status_writes = 0;
  auto mark = [&] {
    writes = emu::machine().counters.video_writes;
    status_writes = emu::machine().counters.bios_write_char_attr;
  };
  script.key(SCAN_PGDN).key(SCAN_PGDN).expect(mark).type("x").expect([&] {
    EXPECT_EQ(emu::machine().counters.video_writes, writes);
    EXPECT_EQ(emu::machine().counters.bios_write_char_attr, status_writes + 79);
    EXPECT_EQ(line_in_row(0), 48);
    EXPECT_EQ(viewer.next_line, 48);
    expect_status_row();
  });
  script.type("x").expect([&] { EXPECT_EQ(viewer.next_line, 24); });
  script.type("#").expect([&] { EXPECT_EQ(viewer.next_line, 0); });
  script.type("x").expect([&] {
    EXPECT_EQ(viewer.next_line, 0);  // not below 0
    EXPECT_EQ(emu::machine().counters.video_writes, writes);
    EXPECT_EQ(line_in_row(0), 48);
  });
  script.key(SCAN_PGDN).expect([] { EXPECT_EQ(line_in_row(0), 0); });
  emu::run_program(pageview_main, fixture::numbered_image(528), script, {.mouse = false});
  EXPECT_TRUE(script.finished());
}

TEST(PageJumpOtherKeys, EscAtThePromptLetsThePageStand) {
  emu::Script script;
  int writes = 0;
  script.key(SCAN_PGDN)
      .expect([&] { writes = emu::machine().counters.video_writes; })
      .type("4")
      .type("2\x1b")
      .expect([&] {
        EXPECT_EQ(emu::machine().counters.video_writes, writes);
        EXPECT_EQ(line_in_row(0), 24);
        EXPECT_EQ(viewer.next_line, 24);
        EXPECT_EQ(emu::machine().bells, 0);
        expect_status_row();
      })
      .key(SCAN_PGDN)
      .expect([] { EXPECT_EQ(line_in_row(0), 24); });
  emu::run_program(pageview_main, fixture::numbered_image(528), script, {.mouse = false});
  EXPECT_TRUE(script.finished());
  EXPECT_FALSE(emu::machine().exit.has_value());  // ESC in the prompt does not end the program
}

}  // namespace
