// SPDX-License-Identifier: MIT
#include "frontends/terminal/shown_cell.h"

#include <gtest/gtest.h>

#include <vector>

namespace terminal {
namespace {

const CellStyle PAGE{15, 4, false, false};
const CellStyle MARKED{0, 2, false, false};
const CellStyle STATUS{11, 1, false, false};

TEST(ShownCell, OfABlankOnlyItsBackgroundShows) {
  const ShownCell blank_page{0x20, PAGE};
  EXPECT_EQ(look_of(blank_page), look_of(ShownCell{0x20, CellStyle{0, 4, false, true}}));
  EXPECT_NE(look_of(blank_page), look_of(ShownCell{0x20, CellStyle{15, 1, false, false}}));
  // An underline shows under a blank; a glyph shows its whole style.
  EXPECT_NE(look_of(blank_page), look_of(ShownCell{0x20, CellStyle{15, 4, true, false}}));
  EXPECT_NE(look_of(ShownCell{'a', PAGE}), look_of(ShownCell{'a', CellStyle{14, 4, false, false}}));
  EXPECT_NE(look_of(ShownCell{'a', PAGE}), look_of(ShownCell{'a', CellStyle{15, 4, false, true}}));
  // No look is 0, which stands for one not known; black blanks included.
  EXPECT_NE(look_of(ShownCell{0x20, CellStyle{0, 0, false, false}}), 0u);
  EXPECT_NE(look_of(ShownCell{0x01, CellStyle{0, 0, false, false}}), 0u);
  EXPECT_TRUE(pen_fits(CellStyle{0, 4, false, false}, blank_page));
  EXPECT_FALSE(pen_fits(CellStyle{15, 4, true, false}, blank_page));
}

TEST(ShownCell, OnlyTheSymbolsWithAnEmojiFormHaveAnUnsureWidth) {
  for (uint8_t ch : {0x01, 0x03, 0x04, 0x05, 0x06, 0x0B, 0x0C, 0x12, 0x13, 0x1D})
    EXPECT_TRUE(unsure_width(ch)) << int{ch};
  // The arrows, the other symbols, letters and box drawing are drawn one cell wide.
  for (uint8_t ch : {0x02, 0x0F, 0x10, 0x18, 0x19, 0x1A, 0x1E, 0x61, 0x84, 0xC4, 0xDB})
    EXPECT_FALSE(unsure_width(ch)) << int{ch};
  EXPECT_EQ(glyph_bytes('a'), 1);
  EXPECT_EQ(glyph_bytes(0x84), 2);  // ä
  EXPECT_EQ(glyph_bytes(0xC4), 3);  // ─
}

std::optional<CellStyle> erase_style_of(const std::vector<ShownCell>& cells) {
  std::vector<Look> looks;
  for (const ShownCell& cell : cells) looks.push_back(look_of(cell));
  return erase_style(cells, looks);
}

TEST(ShownCell, TheEraseStyleIsTheBlanksBackgroundInTheStyleItsGlyphsHave) {
  std::vector<ShownCell> cells(20, ShownCell{0x20, PAGE});  // blue blanks
  for (int i = 0; i < 8; ++i) cells.push_back(ShownCell{0x20, STATUS});
  for (int i = 0; i < 5; ++i) cells.push_back(ShownCell{'x', STATUS});
  for (int i = 0; i < 3; ++i) cells.push_back(ShownCell{'m', MARKED});
  // Blue wins among the blanks; no glyph is on blue: the style of the first blue blank.
  EXPECT_EQ(erase_style_of(cells), PAGE);
  // Glyphs on blue: the most common of their styles, underlined ones never.
  for (int i = 0; i < 4; ++i) cells.push_back(ShownCell{'u', CellStyle{14, 4, true, false}});
  for (int i = 0; i < 2; ++i) cells.push_back(ShownCell{'y', CellStyle{11, 4, false, false}});
  EXPECT_EQ(erase_style_of(cells), (CellStyle{11, 4, false, false}));
  // Without a blank there is nothing to erase to.
  EXPECT_EQ(erase_style_of({ShownCell{'a', PAGE}, ShownCell{0x20, CellStyle{7, 0, true, false}}}),
            std::nullopt);
}

}  // namespace
}  // namespace terminal
