// SPDX-License-Identifier: MIT
// No printer can hold a program: opening one never waits, and while the program waits for one
// (a full pipe, a slow command, a job that takes long to end) Ctrl-C ends it at once, with the
// print command and all it started, the terminal restored and nothing told.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using scratch::read_file;

// A command that runs a sleep it notes in cmd.pid, before or after reading its input.
const std::string READS_NOTHING = "|sleep 30 & echo $! > cmd.pid; wait";
const std::string SLOW_TO_END = "|cat > /dev/null; sleep 30 & echo $! > cmd.pid; wait";

class DeviceWaits : public ::testing::Test {
 protected:
  // program in a pane, in the scratch directory, with printer as LESOMATIK_PRINTER. SIGINT
  // from the terminal reaches the pane's shell too: a trap keeps it alive to note the end.
  std::unique_ptr<scratch::ProgramPane> start(const std::string& program,
                                              const std::string& printer) {
    const auto found = scratch::built_program(program);
    if (!found) {
      ADD_FAILURE() << "build/bin/" << program << " is not built";
      return nullptr;
    }
    auto pane = std::make_unique<scratch::ProgramPane>(
        dir_.path(), scratch::shell_quoted(found->string()),
        "trap : INT\nunset LESOMATIK_TEXT\nexport LESOMATIK_PRINTER=" +
            scratch::shell_quoted(printer));
    if (!pane->available()) return nullptr;
    return pane;
  }
  // pageview-info printing: Alt-P, then j at the question.
  std::unique_ptr<scratch::ProgramPane> pageview_printing(const std::string& printer) {
    auto pane = start("pageview-info", printer);
    if (!pane) return nullptr;
    EXPECT_TRUE(pane->wait_for_text("ESC:Ende")) << pane->screen();
    pane->send_keys("M-p");
    EXPECT_TRUE(pane->wait_for_text("Drucker bereit j/n")) << pane->screen();
    pane->send_keys("j");
    return pane;
  }
  // Ctrl-C once the command runs; the program must end as the user asked and leave nothing.
  void expect_ended_by_ctrl_c(scratch::ProgramPane& pane) {
    ASSERT_TRUE(scratch::wait_for([] { return !read_file("cmd.pid").empty(); })) << pane.screen();
    const pid_t command = std::stoi(read_file("cmd.pid"));
    pane.send_keys("C-c");
    ASSERT_TRUE(pane.wait_for_end()) << pane.screen();
    EXPECT_EQ(pane.exit_status(), "130\n");
    EXPECT_EQ(pane.err(), "");
    const std::string stty = pane.terminal_settings_left();
    EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
    EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
    EXPECT_TRUE(scratch::wait_for([&] { return scratch::process_ended(command); }))
        << "the print command's sleep still runs";
  }
  scratch::ScratchDir dir_{scratch::Cwd::enter};
};

TEST_F(DeviceWaits, CtrlCEndsPageviewWhileItWaitsForThePrintCommand) {
  for (const std::string& printer : {READS_NOTHING, SLOW_TO_END}) {
    SCOPED_TRACE(printer);
    fs::remove("cmd.pid");
    fs::remove(dir_.path() / "rc.txt");
    auto pane = pageview_printing(printer);
    if (!pane) GTEST_SKIP() << "tmux cannot start here";
    expect_ended_by_ctrl_c(*pane);
  }
}

TEST_F(DeviceWaits, CtrlCEndsListprintWhileItWaitsForThePrintCommand) {
  for (const std::string& printer : {READS_NOTHING, SLOW_TO_END}) {
    SCOPED_TRACE(printer);
    fs::remove("cmd.pid");
    fs::remove(dir_.path() / "rc.txt");
    auto pane = start("listprint", printer);
    if (!pane) GTEST_SKIP() << "tmux cannot start here";
    ASSERT_TRUE(pane->wait_for_text("Drucker bereit? j/n :")) << pane->screen();
    pane->send_keys("j");
    expect_ended_by_ctrl_c(*pane);
  }
}

TEST_F(DeviceWaits, FifoThatNobodyReadsIsADosErrorAtOnce) {
  ASSERT_EQ(mkfifo("drucker", 0600), 0);
  auto pane = pageview_printing("drucker");
  if (!pane) GTEST_SKIP() << "tmux cannot start here";
  ASSERT_TRUE(pane->wait_for_end()) << pane->screen();  // no ESC: the failure ends it
  EXPECT_EQ(pane->exit_status(), "1\n");
  EXPECT_EQ(pane->err(), "pageview-info: DOS Fehler ! drucker: no process reads this FIFO\n");
}

TEST_F(DeviceWaits, JobThatFailsAsItEndsRingsTheBellAtOnceAndIsToldAtTheEnd) {
  auto pane = start("pageview-info", "|cat > /dev/null; exit 3");
  if (!pane) GTEST_SKIP() << "tmux cannot start here";
  ASSERT_TRUE(pane->wait_for_text("ESC:Ende")) << pane->screen();
  pane->send_keys("M-p");
  ASSERT_TRUE(pane->wait_for_text("Drucker bereit j/n")) << pane->screen();
  EXPECT_FALSE(pane->bell_rung());
  pane->send_keys("j");
  EXPECT_TRUE(scratch::wait_for([&] { return pane->bell_rung(); })) << pane->screen();
  EXPECT_FALSE(pane->ended());  // the program goes on; the failure waits for the end
  pane->send_keys("Escape");
  ASSERT_TRUE(pane->wait_for_end()) << pane->screen();
  EXPECT_EQ(pane->exit_status(), "1\n");
  EXPECT_EQ(pane->err(),
            "pageview-info: printer command \"cat > /dev/null; exit 3\" exited with status 3\n");
}

}  // namespace
