// SPDX-License-Identifier: MIT
// The anchor search of pageview: F2 looks for byte 00h, F3 for FFh, from the line after the hit
// on screen; a failed anchor search draws the page from the line before the one it began after.
#include <gtest/gtest.h>

#include <functional>

#include "input/key_event.h"
#include "tests/support/run_program.h"
#include "tests/viewer_search/search_fixture.h"
#include "viewer/pageview.h"
#include "viewer/viewer_state.h"

namespace {

using namespace std::string_literals;
using search_test::cell_run;
using search_test::cells_in;
using search_test::lines_with;

constexpr uint8_t HIGHLIGHT = 0x4E;

struct AnchorCase {
  const char* name;
  std::vector<std::pair<int, std::string>> edits;  // of 60 numbered lines
  std::function<void(emu::Script&)> before;        // the keys before the anchor key
  uint8_t anchor_key;
  int page_top;      // drawn afterwards
  int hit_row = -1;  // -1: no hit, the bell
  int hit_column = 0;
};

class AnchorSearch : public testing::TestWithParam<AnchorCase> {};

TEST_P(AnchorSearch, BeginsAfterTheHitOnScreen) {
  const AnchorCase& c = GetParam();
  emu::Script script;
  int bells_before = 0;
  c.before(script);
  script.expect([&] { bells_before = emu::machine().bells; }).key(c.anchor_key);
  bool checked = false;
  script.expect([&] {
    checked = true;
    EXPECT_EQ(viewer.page_top, c.page_top);
    if (c.hit_row < 0) {
      EXPECT_EQ(emu::machine().bells, bells_before + 1);
      EXPECT_TRUE(cells_in(HIGHLIGHT).empty());
    } else {
      EXPECT_EQ(emu::machine().bells, bells_before);
      EXPECT_EQ(cells_in(HIGHLIGHT), cell_run(c.hit_row, c.hit_column, 1));
    }
  });
  emu::run_program(pageview_main, fixture::image(lines_with(60, c.edits)), script,
                   {.mouse = false});
  EXPECT_TRUE(checked);
}

void nothing(emu::Script&) {}
void page_down(emu::Script& s) { s.key(SCAN_PGDN); }
void find_haus(emu::Script& s) { s.type("S").type("haus\r"); }

INSTANTIATE_TEST_SUITE_P(
    Keys, AnchorSearch,
    testing::Values(
        // Hit in line 30 (page 24, row 6): F2 begins after line 31.
        AnchorCase{
            "AfterAHitSkipsTheNextLine", {{30, "haus"}, {31, "a\x00"s}}, find_haus, SCAN_F2, 30},
        AnchorCase{"AfterAHitFindsTheLineAfterThat",
                   {{30, "haus"}, {32, "ab\x00"s}},
                   find_haus,
                   SCAN_F2,
                   24,
                   8,
                   2},
        // No hit on screen: F2 begins after page_top + 1.
        AnchorCase{"WithoutAHitSkipsTheSecondLine", {{25, "\x00"s}}, page_down, SCAN_F2, 24},
        AnchorCase{"WithoutAHitFindsTheThirdLine", {{26, "\x00"s}}, page_down, SCAN_F2, 24, 2, 0},
        // Then wraps: lines 1 to 24.
        AnchorCase{"WrapsToTheTop", {{7, "x\x00"s}}, page_down, SCAN_F2, 0, 7, 1},
        // A hit in the last line: the search begins at the top; line 0 is never examined.
        AnchorCase{"PastTheLastLineBeginsAtTheTop",
                   {{59, "haus"}, {1, "\x00"s}},
                   [](emu::Script& s) { s.type("S").type("haus\r"); },
                   SCAN_F2,
                   0,
                   1,
                   0},
        AnchorCase{"PastTheLastLineFailsToLine0",
                   {{59, "haus"}, {0, "\x00"s}},
                   [](emu::Script& s) { s.type("S").type("haus\r"); },
                   SCAN_F2,
                   0},
        AnchorCase{"F3FindsFFNot00", {{30, "\x00"s}, {40, "--\xFF"}}, nothing, SCAN_F3, 24, 16, 2},
        AnchorCase{"F2Finds00NotFF", {{30, "--\xFF"}, {40, "\x00"s}}, nothing, SCAN_F2, 24, 16, 0},
        AnchorCase{"F2WithoutAnchorsInTheDocument", {}, page_down, SCAN_F2, 24},
        AnchorCase{"F3WithoutAnchorsInTheDocument", {}, page_down, SCAN_F3, 24},
        // F2 on the first page of a document without anchors: back to line 0, not below.
        AnchorCase{"FailOnTheFirstPage", {}, nothing, SCAN_F2, 0}),
    [](const testing::TestParamInfo<AnchorCase>& info) { return info.param.name; });

// The anchor flag stays set after a hit: the next failed search of any kind goes one line back.
TEST(AnchorSearchState, FlagOutlivesTheHitUntilASearchFails) {
  emu::Script script;
  script.key(SCAN_F2)
      .expect([] { EXPECT_EQ(viewer.page_top, 24); })  // 00h in line 30
      .type("S")
      .type("fehlt\r")
      .expect([] {
        EXPECT_EQ(emu::machine().bells, 1);
        EXPECT_EQ(viewer.page_top, 23);
      })
      .type("W")
      .expect([] {
        EXPECT_EQ(emu::machine().bells, 2);
        EXPECT_EQ(viewer.page_top, 23);  // the flag went with the first failure
      });
  emu::run_program(pageview_main, fixture::image(lines_with(60, {{30, "\x00"s}})), script,
                   {.mouse = false});
  EXPECT_TRUE(script.finished());
}

// A key that asks for no search clears the end of the wrap pass: a repeat then stops at the end
// of the document although the wrap pass is still to come.
TEST(AnchorSearchState, KeyBetweenSearchesDropsTheWrapPass) {
  for (bool key_between : {false, true}) {
    emu::Script script;
    script.key(SCAN_PGDN).type("S").type("haus\r");  // line 30, wrap pass still pending
    if (key_between) script.key(0x3F);               // F5: no search
    script.type("W").expect([key_between] {
      if (key_between) {
        EXPECT_EQ(emu::machine().bells, 1);
        EXPECT_EQ(viewer.page_top, 24);
      } else {
        EXPECT_EQ(emu::machine().bells, 0);
        EXPECT_EQ(cells_in(HIGHLIGHT), cell_run(5, 0, 4));  // found by the wrap pass
      }
    });
    emu::run_program(pageview_main, fixture::image(lines_with(60, {{5, "haus"}, {30, "haus"}})),
                     script, {.mouse = false});
    EXPECT_TRUE(script.finished()) << key_between;
  }
}

}  // namespace
