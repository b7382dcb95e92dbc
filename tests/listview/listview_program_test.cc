// build/bin/listview in a terminal (tmux): its document, its status row, paging and line moves
// from the keyboard, and the terminal it leaves.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/console/cp437_text.h"
#include "tests/host_devices/program_run.h"
#include "tests/host_devices/scratch_dir.h"
#include "tests/support/fixture_image.h"

namespace {

namespace fs = std::filesystem;

std::string rtrim(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Each line of the delivered price list as the terminal shows it: markup toggles take no cell,
// a TAB is 8 blanks, the rest is CP437 in UTF-8.
std::vector<std::string> shown_lines() {
  const std::vector<uint8_t> image = fixture::delivered("preise");
  const DocumentHeader* h = reinterpret_cast<const DocumentHeader*>(image.data() + HEADER_OFFSET);
  std::vector<std::string> lines;
  for (size_t at = HEADER_END; at < image.size(); at += 1 + image[at]) {
    std::string cells;
    for (size_t i = 0; i < image[at]; ++i) {
      const uint8_t b = image[at + 1 + i];
      if (b == TAB) cells += std::string(TAB_WIDTH, ' ');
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
    const std::string dir = dir_.path().string();
    scratch::write_file("pane.sh", "cd '" + dir + "'\n'" + found->string() + "' 2> err.txt\n"
                                   "echo $? > rc.tmp; stty -a > stty.txt; mv rc.tmp rc.txt\n"
                                   "sleep 60\n");
    session_ = std::make_unique<scratch::TmuxSession>("sh '" + dir + "/pane.sh'", dir_.path());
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
  scratch::ScratchDir dir_;
  std::unique_ptr<scratch::TmuxSession> session_;
  std::vector<std::string> lines_ = shown_lines();
};

TEST_F(ListviewProgram, PagesScrollsAndEndsOnEsc) {
  ASSERT_EQ(lines_.size(), 55u);
  ASSERT_TRUE(shows_page_from(0)) << session_->screen();
  const std::vector<std::string> rows = rows_of(session_->screen());
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[24],
            " Aktive Tasten :      \xe2\x86\x91\xe2\x86\x93      Pos1      End      Bild"
            "\xe2\x86\x91/Bild\xe2\x86\x93      ESC= Abbruch");
  struct Move {
    const char* key;
    int first;
  };
  for (const Move& move : {Move{"NPage", 24}, Move{"Down", 25}, Move{"Up", 24}, Move{"NPage", 48},
                           Move{"PPage", 7}, Move{"End", 31}, Move{"Down", 32}, Move{"Home", 0}}) {
    session_->send_keys(move.key);
    EXPECT_TRUE(shows_page_from(move.first)) << move.key << "\n" << session_->screen();
  }
  session_->send_keys("Escape");
  ASSERT_TRUE(scratch::wait_for([] { return fs::exists("rc.txt"); })) << session_->screen();
  EXPECT_EQ(scratch::read_file("rc.txt"), "0\n");
  EXPECT_EQ(scratch::read_file("err.txt"), "");
  const std::string stty = scratch::read_file("stty.txt");
  EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
  EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
}

}  // namespace
