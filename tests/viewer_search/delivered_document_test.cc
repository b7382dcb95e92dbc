// SPDX-License-Identifier: MIT
// The page jump and the search on a delivered document (the product information, 528 lines,
// with TABs, umlauts and pair 1 markup).
#include <gtest/gtest.h>

#include "tests/support/run_program.h"
#include "tests/support/screen_rows.h"
#include "tests/viewer_search/search_fixture.h"
#include "viewer/pageview.h"
#include "viewer/viewer_state.h"

namespace {

using emu::row_chars;
using search_test::cell_run;
using search_test::cells_in;

TEST(DeliveredInfo, SevenEnterShowsThePageFromLine144) {
  emu::Script script;
  script.type("7").type("7\r").expect([] { EXPECT_EQ(viewer.page_top, 144); });
  emu::run_program(pageview_main, fixture::delivered("info"), script, {.mouse = false});
  EXPECT_TRUE(script.finished());
}

TEST(DeliveredInfo, SearchFindsTheWordBehindATabAndRepeats) {
  emu::Script script;
  script.type("S")
      .type("DRUCKER\r")
      .expect([] {
        // Line 134: a TAB, then "wählbaren Spalten, auf dem " (27 cells).
        EXPECT_EQ(viewer.page_top, 120);
        EXPECT_EQ(row_chars(14, 35, 7), "Drucker");
        EXPECT_EQ(cells_in(0x4E), cell_run(14, 35, 7));
      })
      .type("w")
      .expect([] {
        // Line 142: a TAB, then "1 MB auf der Festplatte, jeder " (31 cells).
        EXPECT_EQ(viewer.page_top, 120);
        EXPECT_EQ(row_chars(22, 39, 7), "Drucker");
        EXPECT_EQ(cells_in(0x4E), cell_run(22, 39, 7));
        EXPECT_EQ(emu::machine().bells, 0);
      });
  emu::run_program(pageview_main, fixture::delivered("info"), script, {.mouse = false});
  EXPECT_TRUE(script.finished());
}

}  // namespace
