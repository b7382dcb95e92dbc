// Printing through a real spooler: lp hands the job to a private CUPS scheduler whose raw queue
// sends it to a listener here, byte for byte.
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/printing/private_cups.h"
#include "tests/support/printed_document.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

// lp finds the private scheduler through CUPS_SERVER and prints to its default queue.
std::map<std::string, std::optional<std::string>> spooler_environment(const std::string& socket) {
  return {{"LESOMATIK_PRINTER", std::nullopt},
          {"CUPS_SERVER", socket},
          {"PRINTER", std::nullopt},
          {"LPDEST", std::nullopt},
          {"PATH", std::string("/usr/bin:/bin")}};
}

class CupsPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    cups_ = std::make_unique<printing::PrivateCups>(dir_.path());
    if (!cups_->running()) GTEST_SKIP() << "no private CUPS scheduler here: " << cups_->why();
  }
  scratch::ScratchDir dir_{scratch::Cwd::enter};
  std::unique_ptr<printing::PrivateCups> cups_;
};

TEST_F(CupsPrinting, ListprintSendsItsPrintoutAsOneRawJob) {
  const auto program = scratch::built_program("listprint");
  if (!program) GTEST_SKIP() << "build/bin/listprint is not built";
  const scratch::Finished done =
      scratch::run({program->string()}, spooler_environment(cups_->socket_path()), "j");
  EXPECT_EQ(done.exit_code, 0) << done.err;
  EXPECT_EQ(done.err, "");
  EXPECT_EQ(cups_->next_job(), fixture::printed_document("preisdr", true)) << cups_->log();
}

TEST_F(CupsPrinting, PageviewPrintsTheDocumentWithAltP) {
  const auto program = scratch::built_program("pageview-info");
  if (!program) GTEST_SKIP() << "build/bin/pageview-info is not built";
  scratch::ProgramPane session(dir_.path(),
                               "CUPS_SERVER=" + scratch::shell_quoted(cups_->socket_path()) + " " +
                                   scratch::shell_quoted(program->string()),
                               "unset LESOMATIK_PRINTER PRINTER LPDEST");
  if (!session.available()) GTEST_SKIP() << "tmux cannot start here";
  ASSERT_TRUE(session.wait_for_text("ESC:Ende")) << session.screen();
  session.send_keys("M-p");
  ASSERT_TRUE(session.wait_for_text("Drucker bereit j/n")) << session.screen();
  session.send_keys("j");
  // The job ends when pageview next reads a key: the page is back, waiting for one.
  EXPECT_EQ(cups_->next_job(), fixture::printed_document("info", false)) << cups_->log();
  session.send_keys("Escape");
  ASSERT_TRUE(session.wait_for_end()) << session.screen();
  EXPECT_EQ(session.exit_status(), "0\n");
  EXPECT_EQ(session.err(), "");
}

TEST(SpoolerGone, ListprintTellsTheSpoolersFailureAndExits1) {
  const auto program = scratch::built_program("listprint");
  if (!program) GTEST_SKIP() << "build/bin/listprint is not built";
  if (!fs::exists("/usr/bin/lp")) GTEST_SKIP() << "lp is not installed";
  scratch::ScratchDir dir{scratch::Cwd::enter};
  // No scheduler listens on this socket: lp gives up.
  const scratch::Finished done = scratch::run(
      {program->string()}, spooler_environment((dir.path() / "none.sock").string()), "j");
  EXPECT_EQ(done.exit_code, 1);
  EXPECT_EQ(done.err.rfind("listprint: lp", 0), 0u) << done.err;
  EXPECT_EQ(std::count(done.err.begin(), done.err.end(), '\n'), 1) << done.err;
}

}  // namespace
