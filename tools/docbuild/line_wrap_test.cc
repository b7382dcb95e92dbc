// SPDX-License-Identifier: MIT
// --wrap: lines too wide are broken at word boundaries, continuations keep the indentation, a
// word longer than a line is cut, and every character of the source stays, in order.
#include "tools/docbuild/line_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tools/docbuild/test_messages.h"
#include "tools/docbuild/test_run.h"

namespace docbuild {
namespace {

using scratch::ScratchDir;
using testing::messages_of;
using testing::run_docbuild;

// These tests check how over-wide lines are broken, first on wrap_line directly and then through
// whole runs of docbuild. The helper wrapped() turns a text into bytes with numbered origins,
// checks each piece as it comes back and returns the pieces as strings to compare with a table.
// The README test builds an image, splits it into its lines again and joins them to see that no
// word was lost. The last test counts the errors a run prints under different --max-errors values.
constexpr std::array<uint8_t, 3> MARKUP = {0xE0, 0xE2, 0xE2};

// Gives byte i the origin i, so wrap_line gets the one origin per byte that it copies along with
// each piece. The checks on size and width run for every case, also where the expected strings
// alone would not show which rule broke.
std::vector<std::string> wrapped(const std::string& text, unsigned width) {
  const LineBytes line(text.begin(), text.end());
  ByteOrigins origins;
  for (size_t i = 0; i < line.size(); ++i) origins.push_back(static_cast<uint32_t>(i));
  std::vector<std::string> out;
  for (const StoredLine& piece : wrap_line(line, origins, width, MARKUP)) {
    EXPECT_EQ(piece.bytes.size(), piece.origins.size());
    EXPECT_LE(cells_of(piece.bytes, MARKUP), width) << text;
    out.emplace_back(piece.bytes.begin(), piece.bytes.end());
  }
  return out;
}

TEST(LineWrap, BreaksAtWordBoundariesKeepingTheIndentation) {
  struct Case {
    const char* name;
    std::string text;
    unsigned width;
    std::vector<std::string> lines;
  };
  // In the prose case 20 cells take "the quick brown fox" and its blank; the cut falls before
  // "jumps" and the blank is dropped, which leaves 19 bytes. In the last case 12 leading blanks
  // are more than 20 / 2, so the second piece starts without them. The markup strings are split
  // after \xE0 because a hex escape would otherwise take the letters a to f that follow as more
  // digits.
  const Case cases[] = {
      {"fits", "short enough", 20, {"short enough"}},
      {"prose",
       "the quick brown fox jumps over the lazy dog",
       20,
       {"the quick brown fox", "jumps over the lazy", "dog"}},
      {"indented",
       "    indented text that goes on and on",
       20,
       {"    indented text", "    that goes on and", "    on"}},
      {"blanks at the break are dropped", "aaaa     bbbb", 6, {"aaaa", "bbbb"}},
      {"after a hyphen",
       "well-known-hyphenated-words",
       12,
       {"well-known-", "hyphenated-", "words"}},
      {"a word longer than the line is cut",
       "abcdefghijklmnopqrstuvwxyz",
       10,
       {"abcdefghij", "klmnopqrst", "uvwxyz"}},
      {"markup takes no cell",
       "\xE0"
       "abcdefghij\xE0 x",
       10,
       {"\xE0"
        "abcdefghij\xE0",
        "x"}},
      {"an indentation of more than half the width is not repeated",
       std::string(12, ' ') + "alpha beta gamma",
       20,
       {std::string(12, ' ') + "alpha", "beta gamma"}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrapped(c.text, c.width), c.lines) << c.name;
}

TEST(LineWrap, AReadmeWithLongLinesBuildsAndKeepsEveryWord) {
  ScratchDir ws;
  const std::string paragraph =
      "This program is free software; you can redistribute it and/or modify it under the terms "
      "of the GNU General Public License as published by the Free Software Foundation; either "
      "version 3 of the License, or (at your option) any later version.";
  const std::string doc = ws.write("README", "Copyright\n\n  " + paragraph + "\n");
  // Without --wrap the long line is an error whose note names the option.
  auto r = run_docbuild({"--program", "pageview", "--target", "image", "--check", doc});
  EXPECT_EQ(r.status, 1);
  // Column 81 is the first cell past the 80 that fit.
  EXPECT_NE(messages_of(r.err).find(":3:81: note: --wrap breaks lines that are too wide"),
            std::string::npos)
      << r.err;

  for (const char* wrap : {"--wrap", "--wrap=60"}) {
    // --wrap without a number means the full 80 cells.
    const unsigned width = std::string(wrap) == "--wrap" ? 80 : 60;
    r = run_docbuild(
        {"--program", "pageview", wrap, "--target", "image", "-o", ws.path("out.img"), doc});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<uint8_t> image = ws.read("out.img");
    std::vector<std::string> lines;
    // Each step reads one length byte and then that many bytes of text, so the next record lies 1
    // + length further on.
    for (size_t at = 45; at < image.size(); at += 1 + image[at])
      lines.emplace_back(image.begin() + static_cast<ptrdiff_t>(at) + 1,
                         image.begin() + static_cast<ptrdiff_t>(at) + 1 + image[at]);
    // Fatal, unlike the checks after it, because they index into lines.
    ASSERT_GT(lines.size(), 4u) << wrap;
    // The line count is stored low byte first: 07h 00h would be 7 lines.
    EXPECT_EQ(image[3] | (image[4] << 8), static_cast<int>(lines.size()));
    EXPECT_EQ(lines[0], "Copyright");
    std::string words;
    // Starts behind the heading and the empty line, which are not part of the paragraph.
    for (size_t i = 2; i < lines.size(); ++i) {
      EXPECT_LE(lines[i].size(), width) << wrap << " line " << i;
      EXPECT_EQ(lines[i].substr(0, 2), "  ") << wrap << " line " << i;
      words.append(i > 2 ? " " : "").append(lines[i], 2);  // no operator+: gcc 12 -Wrestrict
    }
    // Joining with one blank restores the text only while each break falls at a single blank; a
    // break after the slash of "and/or" would gain a blank here.
    EXPECT_EQ(words, paragraph) << wrap;
  }
}

TEST(MaxErrors, ShowsAsManyAsAskedOrAll) {
  ScratchDir ws;
  std::string text;
  // Each line is one cell too wide for the screen, so 60 lines give 60 errors.
  for (int i = 0; i < 60; ++i) text += std::string(81, 'x') + "\n";
  const std::string doc = ws.write("doc.txt", text);
  struct Case {
    const char* value;
    long shown;
    const char* more;  // the last line, or nothing
  };
  // With a limit of 5, the other 55 are summed up in one last line. A limit equal to the number of
  // errors hides nothing, so that line must not appear.
  const Case cases[] = {
      {"5", 5, "docbuild: 55 more errors not shown (--max-errors 0 shows them all)\n"},
      {"0", 60, nullptr},
      {"60", 60, nullptr},
  };
  for (const Case& c : cases) {
    const auto r = run_docbuild(
        {"--program", "pageview", "--target", "image", "--max-errors", c.value, "--check", doc});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(testing::count_of(r.err, ": error: "), c.shown) << c.value;
    EXPECT_EQ(r.err.find("more errors not shown") != std::string::npos, c.more != nullptr);
    if (c.more) {
      EXPECT_EQ(r.err.substr(r.err.size() - std::string(c.more).size()), c.more);
    }
  }
  // A value that is no number is a usage error with status 2, while faults in the document give
  // status 1.
  const auto r = run_docbuild(
      {"--program", "pageview", "--target", "image", "--max-errors", "x", "--check", doc});
  EXPECT_EQ(r.status, 2);
}

}  // namespace
}  // namespace docbuild
