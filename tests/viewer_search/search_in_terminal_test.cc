// SPDX-License-Identifier: MIT
// build/bin/pageview-info in a real terminal (a tmux pane of 80x25): S, a word and Enter show
// the page of the hit with the word in the highlight colours; W goes on to the next hit; a word
// with an umlaut, typed in UTF-8, is found in either case.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tmux_session.h"

namespace {

// The colours of one cell as the pane's SGR sequences set them.
struct Style {
  std::string foreground = "default";
  std::string background = "default";
  bool bold = false;
  bool operator==(const Style&) const = default;
};

void apply_sgr(Style& style, const std::string& params) {
  std::vector<std::string> codes;
  std::stringstream in(params);
  for (std::string code; std::getline(in, code, ';');) codes.push_back(code.empty() ? "0" : code);
  if (codes.empty()) codes.push_back("0");
  for (size_t i = 0; i < codes.size(); ++i) {
    const int n = std::stoi(codes[i]);
    auto extended = [&](std::string& target) {
      // 38;5;n or 38;2;r;g;b: keep the whole colour as its text.
      const size_t count = i + 1 < codes.size() && codes[i + 1] == "5" ? 2 : 4;
      target.clear();
      for (size_t k = 0; k <= count && i < codes.size(); ++k, ++i) target += codes[i] + ";";
      --i;
    };
    if (n == 0) {
      style = Style{};
    } else if (n == 1) {
      style.bold = true;
    } else if (n == 22) {
      style.bold = false;
    } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
      style.foreground = codes[i];
    } else if (n == 39) {
      style.foreground = "default";
    } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
      style.background = codes[i];
    } else if (n == 49) {
      style.background = "default";
    } else if (n == 38) {
      extended(style.foreground);
    } else if (n == 48) {
      extended(style.background);
    }
  }
}

// One pane row: its characters (UTF-8, one code point per cell) and their styles.
struct PaneRow {
  std::vector<std::string> chars;
  std::vector<Style> styles;
  std::string text(size_t first, size_t count) const {
    std::string out;
    for (size_t c = first; c < first + count && c < chars.size(); ++c) out += chars[c];
    return out;
  }
};

std::vector<PaneRow> parse_pane(const std::string& captured) {
  std::vector<PaneRow> rows(1);
  Style style;  // tmux carries the style over from line to line
  for (size_t i = 0; i < captured.size();) {
    const unsigned char ch = static_cast<unsigned char>(captured[i]);
    if (ch == '\n') {
      rows.emplace_back();
      ++i;
    } else if (ch == 0x1B && i + 1 < captured.size() && captured[i + 1] == '[') {
      size_t end = i + 2;
      while (end < captured.size() && !(captured[end] >= 0x40 && captured[end] <= 0x7E)) ++end;
      if (end < captured.size() && captured[end] == 'm')
        apply_sgr(style, captured.substr(i + 2, end - i - 2));
      i = end + 1;
    } else {
      size_t length = ch < 0x80 ? 1 : ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
      rows.back().chars.push_back(captured.substr(i, length));
      rows.back().styles.push_back(style);
      i += length;
    }
  }
  return rows;
}

// The word (UTF-8) stands in row at column in the colours of the status row, and the next word
// of the line does not. (Blanks are not compared: the renderer is free to leave a blank's
// foreground, and tmux reports no colours for a row end that was erased.)
bool highlighted(const std::vector<PaneRow>& rows, size_t row, size_t column,
                 const std::string& word) {
  size_t cells = 0;  // one per code point: the bytes that are no continuation bytes
  for (char ch : word) cells += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  if (rows.size() < 25 || rows[row].chars.size() < column + cells + 1) return false;
  if (rows[row].text(column, cells) != word) return false;
  const Style status = rows[24].styles.at(1);
  for (size_t c = column; c < column + cells; ++c)
    if (rows[row].styles[c] != status) return false;
  for (size_t c = column + cells; c < rows[row].chars.size(); ++c)
    if (rows[row].chars[c] != " ") return rows[row].styles[c] != status;
  return true;
}

// pageview-info in a tmux pane with the search prompt open.
class PageviewInTerminal : public testing::Test {
 protected:
  void SetUp() override {
    const auto program = scratch::built_program("pageview-info");
    if (!program) GTEST_SKIP() << "build/bin/pageview-info has not been built";
    if (system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    pane_ = std::make_unique<scratch::TmuxSession>(
        "exec " + scratch::shell_quoted(program->string()), dir_.path());
    if (!pane_->available()) GTEST_SKIP() << "tmux cannot start here";
    ASSERT_TRUE(pane_->wait_for_text("ESC:Ende")) << pane_->screen();
    pane_->send_keys("S");
    ASSERT_TRUE(pane_->wait_for_text(" Such:")) << pane_->screen();
  }

  const scratch::ScratchDir dir_{scratch::Cwd::enter};
  std::unique_ptr<scratch::TmuxSession> pane_;
};

TEST_F(PageviewInTerminal, SearchShowsTheHitHighlightedAndRepeats) {
  const scratch::TmuxSession& pane = *pane_;
  pane.send_text("drucker");
  pane.send_keys("Enter");
  // Line 134 of the product information: page 6 (from line 120), row 14, behind a TAB.
  ASSERT_TRUE(scratch::wait_for([&] {
    return highlighted(parse_pane(pane.screen_with_styles()), 14, 35, "Drucker");
  })) << pane.screen();
  EXPECT_NE(pane.screen().find("wählbaren Spalten, auf dem Drucker"), std::string::npos);

  pane.send_keys("w");
  // Line 142, the same page: the old highlight goes with the drawing of the page.
  ASSERT_TRUE(scratch::wait_for([&] {
    const std::vector<PaneRow> rows = parse_pane(pane.screen_with_styles());
    return highlighted(rows, 22, 39, "Drucker") && !highlighted(rows, 14, 35, "Drucker");
  })) << pane.screen();
  pane.send_keys("Escape");
}

TEST_F(PageviewInTerminal, SearchTakesAnUmlautTypedInUtf8) {
  const scratch::TmuxSession& pane = *pane_;
  pane.send_text("für");
  ASSERT_TRUE(pane.wait_for_text(" Such:für")) << pane.screen();  // all three taken and echoed
  pane.send_keys("Enter");
  // Line 13 of the product information, on the first page: row 13, behind a TAB.
  ASSERT_TRUE(scratch::wait_for([&] {
    return highlighted(parse_pane(pane.screen_with_styles()), 13, 23, "für");
  })) << pane.screen();
  EXPECT_NE(pane.screen().find("Gute Programme für Büro"), std::string::npos);
  pane.send_keys("Escape");
}

}  // namespace
