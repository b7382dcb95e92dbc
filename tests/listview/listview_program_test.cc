// SPDX-License-Identifier: MIT
// build/bin/listview in a terminal (tmux): its document, its status row, paging and line moves
// from the keyboard, and the terminal it leaves.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontends/console/cp437_text.h"
#include "tests/support/fixture_image.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tmux_session.h"

namespace {

// Runs the built listview in a tmux session and compares what the terminal shows with lines worked
// out from the bytes of the price list. The fixture starts a new session for each test and skips
// the test when the program or tmux is missing. After each key the test waits for the expected
// page to appear before it sends the next. Both sides of the comparison pass through rtrim, so
// blanks at the end of a row never count as a difference.
std::string rtrim(std::string text) {
  // For a text of nothing but blanks the search gives npos; npos + 1 wraps to 0 and the whole text
  // is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Each line of the delivered price list as the terminal shows it: markup toggles take no cell,
// a TAB is 8 blanks, the rest is CP437 in UTF-8.
std::vector<std::string> shown_lines() {
  const std::vector<uint8_t> image = fixture::delivered("preise");
  const DocumentHeader* h = reinterpret_cast<const DocumentHeader*>(image.data() + HEADER_OFFSET);
  std::vector<std::string> lines;
  // A record is a length byte and that many characters: a length of 5 moves on by 6 bytes, and a
  // length of 0 gives an empty line.
  for (size_t at = HEADER_END; at < image.size(); at += 1 + image[at]) {
    std::string cells;
    for (size_t i = 0; i < image[at]; ++i) {
      const uint8_t b = image[at + 1 + i];
      if (b == TAB)
        cells += std::string(TAB_WIDTH, ' ');
      else if (b != h->markup_pairs[0].character && b != h->markup_pairs[1].character &&
               b != h->markup_pairs[2].character)
        cells += static_cast<char>(b);
    }
    lines.push_back(rtrim(console::console_text_utf8(cells)));
  }
  return lines;
}

std::vector<std::string> rows_of(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream in(screen);
  for (std::string row; std::getline(in, row);) rows.push_back(rtrim(row));
  return rows;
}

class ListviewProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto found = scratch::built_program("listview");
    if (!found) GTEST_SKIP() << "build/bin/listview is not built";
    session_ =
        std::make_unique<scratch::ProgramPane>(dir_.path(), scratch::shell_quoted(found->string()));
    if (!session_->available()) GTEST_SKIP() << "tmux cannot start here";
  }
  // The screen shows the page from line first.
  bool shows_page_from(int first) {
    return scratch::wait_for([&] {
      const std::vector<std::string> rows = rows_of(session_->screen());
      if (rows.size() < 24) return false;
      for (int row = 0; row < 24 && first + row < static_cast<int>(lines_.size()); ++row)
        if (rows[row] != lines_[first + row]) return false;
      return true;
    });
  }
  // Declared before session_ and so destroyed after it: the session was given this directory's
  // path.
  scratch::ScratchDir dir_{scratch::Cwd::enter};
  std::unique_ptr<scratch::ProgramPane> session_;
  std::vector<std::string> lines_ = shown_lines();
};

TEST_F(ListviewProgram, PagesScrollsAndEndsOnEsc) {
  ASSERT_EQ(lines_.size(), 55u);
  ASSERT_TRUE(shows_page_from(0)) << session_->screen();
  const std::vector<std::string> rows = rows_of(session_->screen());
  ASSERT_EQ(rows.size(), 25u);
  // The bytes 18h and 19h arrive as the arrows U+2191 and U+2193, and rtrim has taken the blank at
  // the end.
  EXPECT_EQ(rows[24],
            " Aktive Tasten :      \xe2\x86\x91\xe2\x86\x93      Pos1      End      Bild"
            "\xe2\x86\x91/Bild\xe2\x86\x93      ESC= Abbruch");
  struct Move {
    const char* key;
    int first;
  };
  // PPage after the short page goes to 7, not 24, because it counts back two pages from the end of
  // what is shown: 55 - 48 = 7.
  for (const Move& move : {Move{"NPage", 24}, Move{"Down", 25}, Move{"Up", 24}, Move{"NPage", 48},
                           Move{"PPage", 7}, Move{"End", 31}, Move{"Down", 32}, Move{"Home", 0}}) {
    session_->send_keys(move.key);
    EXPECT_TRUE(shows_page_from(move.first)) << move.key << "\n" << session_->screen();
  }
  session_->send_keys("Escape");
  ASSERT_TRUE(session_->wait_for_end()) << session_->screen();
  EXPECT_EQ(session_->exit_status(), "0\n");
  EXPECT_EQ(session_->err(), "");
  const std::string stty = session_->terminal_settings_left();
  // stty writes a switched-off setting with a minus sign, so the blank in front tells icanon from
  // -icanon. The blank after echo below keeps echoe and echok from matching.
  EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
  EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
}

}  // namespace
