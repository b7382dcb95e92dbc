// SPDX-License-Identifier: MIT
// The mouse as pageview reads it: left click, held left button, right button, motion.
#include <gtest/gtest.h>

#include "input/key_event.h"
#include "tests/support/fixture_image.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_rows.h"
#include "viewer/pageview.h"
#include "viewer/viewer_state.h"

namespace {

using emu::line_in_row;

struct MouseCase {
  const char* name;
  std::function<void(emu::Machine&)> action;
  int page_after_pgdn;  // the page a following PgDn draws
};

class MouseThenPgDn : public testing::TestWithParam<MouseCase> {};

// An action that pages moves the page once (PgDn then draws the next one); an action that maps
// to a key without a command sets next_line to page_top (PgDn then draws the same page); an
// action read as nothing leaves next_line after the page (PgDn moves on).
TEST_P(MouseThenPgDn, MovesAsTheEventItMapsTo) {
  const MouseCase& c = GetParam();
  emu::Script script;
  script.input(c.action).key(SCAN_PGDN);
  emu::run_program(pageview_main, fixture::numbered_image(200), script);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(line_in_row(0), c.page_after_pgdn);
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseThenPgDn,
    testing::Values(
        MouseCase{"LeftClickReleasedIsPgDn", [](emu::Machine& m) { m.mouse_click(0); }, 48},
        MouseCase{"LeftHeldIsCursorUp", [](emu::Machine& m) { m.mouse_press(0); }, 0},
        MouseCase{"MotionTowardsUserIsCursorDown", [](emu::Machine& m) { m.mouse_move(0, 11); }, 0},
        MouseCase{"MotionAwayIsCursorUp", [](emu::Machine& m) { m.mouse_move(0, -11); }, 0},
        MouseCase{"SmallMotionIsDropped", [](emu::Machine& m) { m.mouse_move(0, 10); }, 24},
        MouseCase{"SidewaysMotionIsNotLookedAt", [](emu::Machine& m) { m.mouse_move(200, 0); },
                  24}),
    [](const testing::TestParamInfo<MouseCase>& info) { return info.param.name; });

TEST(Mouse, HeldLeftButtonChangesNothingOnScreen) {
  emu::Script script;
  int writes = 0;
  script.expect([&] { writes = emu::machine().counters.video_writes; }).mouse_press(0).expect([&] {
    EXPECT_EQ(emu::machine().counters.video_writes, writes);
  });
  emu::run_program(pageview_main, fixture::numbered_image(100), script);
  EXPECT_TRUE(script.finished());
}

TEST(Mouse, KeyboardIsReadBeforeTheMouse) {
  emu::Script script;
  script
      .input([](emu::Machine& m) {
        m.mouse_click(0);  // PgDn, waiting in the driver
        m.press(0x3F);     // F5, no command: next_line := page_top
      })
      .expect([] {
        // F5 first, then the click's PgDn from page_top 0: the first page again. (The mouse
        // first would have shown the page from 24.)
        EXPECT_EQ(line_in_row(0), 0);
      });
  emu::run_program(pageview_main, fixture::numbered_image(200), script);
  EXPECT_TRUE(script.finished());
}

TEST(Mouse, RightButtonEndsLikeEsc) {
  emu::Script script;
  script.click(1);
  const auto exit = emu::run_program(pageview_main, fixture::numbered_image(100), script);
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->code, 0);
}

TEST(Mouse, WithoutDriverOnlyTheKeyboardIsRead) {
  emu::Script script;
  script.click(0).key(SCAN_PGDN);
  emu::run_program(pageview_main, fixture::numbered_image(100), script, {.mouse = false});
  EXPECT_FALSE(mouse_present);
  EXPECT_EQ(line_in_row(0), 24);
}

}  // namespace
