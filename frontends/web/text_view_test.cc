// SPDX-License-Identifier: MIT
// The text view of a document: each line as the screen shows it, the marked words emphasised,
// the page's own characters escaped, frames hidden from screen readers, a new sheet at a form
// feed.
#include "frontends/web/text_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace web {
namespace {

// An image of the lines with the delivered header's colours and markup: pair 1 (20h, E0h),
// pairs 2 and 3 sharing E2h.
std::vector<uint8_t> image_of(const std::vector<std::string>& lines) {
  std::vector<uint8_t> image(45, 0);
  image[3] = static_cast<uint8_t>(lines.size());
  image[5] = 0x1F;
  const uint8_t pairs[] = {0x20, 0xE0, 0x50, 0xE2, 0x07, 0xE2, 0x14, 0xF1};
  std::copy(std::begin(pairs), std::end(pairs), image.begin() + 7);
  for (const std::string& line : lines) {
    image.push_back(static_cast<uint8_t>(line.size()));
    image.insert(image.end(), line.begin(), line.end());
  }
  return image;
}

TEST(TextView, EachLineAsTheScreenShowsIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\tb", "a        b"},                                // a TAB is 8 blanks where it stands
      {"", ""},                                              // an empty line stays a line
      {" ", " "},                                            // so does a blank one
      {"x \xE0Wort\xE0 y", "x <b class=\"m1\">Wort</b> y"},  // markup: emphasis, no α
      {"\xE2zwei\xE2", "<b class=\"m2\">zwei</b>"},          // the lower pair of a shared character
      {"<a & b>", "&lt;a &amp; b&gt;"},                      // nothing of the text is markup
      {std::string("f\x81r \x00!\xFF", 7), "für  !\u00a0"},  // CP437; 00h is a blank
      {"\xC9\xCD\xBB  \xDB\xB1", "<span aria-hidden=\"true\">╔═╗  █▒</span>"},
      {"\xB3 Preis \xB3", "│ Preis │"},  // a frame with words is read
  };
  for (const auto& [line, shown] : cases) {
    EXPECT_EQ(text_view_html(image_of({line}), 45), "<pre>" + shown + "\n</pre>") << line;
  }
}

// The colour of a marked word runs on over the line's end, as on the screen, until the next
// page starts in the text's colour; a form feed starts a new sheet where it stands.
TEST(TextView, EmphasisRunsOverLinesAndPagesStartPlain) {
  std::vector<std::string> lines(26, "z");
  lines[0] =
      "\xE0"
      "an";
  lines[23] = "noch";
  lines[25] =
      "\x0C"
      "neu";
  const std::string html = text_view_html(image_of(lines), 45);
  EXPECT_EQ(html.rfind("<pre><b class=\"m1\">an</b>\n<b class=\"m1\">z</b>\n", 0), 0u) << html;
  EXPECT_NE(html.find("<b class=\"m1\">noch</b>\nz\n</pre>"), std::string::npos) << html;
  EXPECT_NE(html.find("</pre><pre class=\"new-sheet\"><span class=\"sheet-mark\" "
                      "aria-hidden=\"true\">♀</span>neu\n</pre>"),
            std::string::npos)
      << html;
}

}  // namespace
}  // namespace web
