// SPDX-License-Identifier: MIT
// Printing through a real spooler: lp hands the job to a private CUPS scheduler whose queue
// passes it through CUPS' text filter and sends the PDF it makes to a listener here.
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/printing/pdf_text.h"
#include "tests/printing/private_cups.h"
#include "tests/support/document_text.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

// lp finds the private scheduler through CUPS_SERVER and prints to its default queue.
std::map<std::string, std::optional<std::string>> spooler_environment(
    const std::string& socket, std::optional<std::string> printer = std::nullopt) {
  return {{"LESOMATIK_PRINTER", std::move(printer)},
          {"LESOMATIK_TEXT", std::nullopt},
          {"CUPS_SERVER", socket},
          {"PRINTER", std::nullopt},
          {"LPDEST", std::nullopt},
          {"PATH", std::string("/usr/bin:/bin")}};
}

// The lines that hold text, in order, trailing blanks left out: a page's blank rows at its end
// leave no trace in a PDF, so the rows with text are what a printout can be checked by.
std::vector<std::string> text_lines(const std::vector<std::vector<std::string>>& pages) {
  std::vector<std::string> lines;
  for (const auto& page : pages)
    for (const std::string& line : page)
      if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> document_text_lines(const std::string& name) {
  std::vector<std::string> lines;
  for (std::string line : scratch::document_lines(name)) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// The job as the printer got it must be a PDF that shows the document's text.
void expect_printout_of(const std::string& job, const std::string& document,
                        const std::string& log) {
  ASSERT_FALSE(job.empty()) << "no job reached the printer\n" << log;
  std::string why;
  const auto pages = printing::pdf_pages(job, why);
  ASSERT_TRUE(pages) << why;
  const std::vector<std::string> printed = text_lines(*pages);
  const std::vector<std::string> expected = document_text_lines(document);
  ASSERT_EQ(printed.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(printed[i], expected[i]) << "line " << i;
}

class CupsPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    cups_ = std::make_unique<printing::PrivateCups>(dir_.path());
    if (!cups_->running()) GTEST_SKIP() << "no private CUPS scheduler here: " << cups_->why();
  }
  scratch::Finished listprint(std::optional<std::string> printer = std::nullopt) {
    const auto program = scratch::built_program("listprint");
    if (!program) ADD_FAILURE() << "build/bin/listprint is not built";
    return scratch::run({program ? program->string() : "/bin/false"},
                        spooler_environment(cups_->socket_path(), std::move(printer)), "j");
  }
  // pageview-info in tmux, printing with Alt-P and j; the pane, or nothing when tmux cannot run.
  std::unique_ptr<scratch::ProgramPane> pageview_printing() {
    const auto program = scratch::built_program("pageview-info");
    if (!program) ADD_FAILURE() << "build/bin/pageview-info is not built";
    auto pane = std::make_unique<scratch::ProgramPane>(
        dir_.path(),
        "CUPS_SERVER=" + scratch::shell_quoted(cups_->socket_path()) + " " +
            scratch::shell_quoted(program ? program->string() : "/bin/false"),
        "unset LESOMATIK_PRINTER LESOMATIK_TEXT PRINTER LPDEST");
    if (!pane->available()) return nullptr;
    EXPECT_TRUE(pane->wait_for_text("ESC:Ende")) << pane->screen();
    pane->send_keys("M-p");
    EXPECT_TRUE(pane->wait_for_text("Drucker bereit j/n")) << pane->screen();
    pane->send_keys("j");
    return pane;
  }
  scratch::ScratchDir dir_{scratch::Cwd::enter};
  std::unique_ptr<printing::PrivateCups> cups_;
};

TEST_F(CupsPrinting, ListprintPrintsItsDocumentAsTextThroughTheQueuesFilter) {
  const scratch::Finished done = listprint();
  EXPECT_EQ(done.exit_code, 0) << done.err;
  EXPECT_EQ(done.err, "");
  expect_printout_of(cups_->next_job(), "preisdr", cups_->log());
}

// The document fills one sheet: its form feeds at the end are the spooler's to give, not a
// blank second page. The job is named after the program and its document.
TEST_F(CupsPrinting, ListprintPrintsOneSheetUnderItsOwnTitle) {
  const scratch::Finished done = listprint();
  EXPECT_EQ(done.exit_code, 0) << done.err;
  const std::string job = cups_->next_job();
  ASSERT_FALSE(job.empty()) << cups_->log();
  std::string why;
  const auto pages = printing::pdf_pages(job, why);
  ASSERT_TRUE(pages) << why;
  EXPECT_EQ(pages->size(), 1u);
  // The queue's driver names the job in the printer's own words.
  EXPECT_NE(job.find("JOB NAME = \"listprint (PREISDR.TXT)\""), std::string::npos)
      << job.substr(0, 400);
}

TEST_F(CupsPrinting, PageviewPrintsTheDocumentWithAltP) {
  auto pane = pageview_printing();
  if (!pane) GTEST_SKIP() << "tmux cannot start here";
  // The job ends when pageview next reads a key: the page is back, waiting for one.
  expect_printout_of(cups_->next_job(), "info", cups_->log());
  pane->send_keys("Escape");
  ASSERT_TRUE(pane->wait_for_end()) << pane->screen();
  EXPECT_EQ(pane->exit_status(), "0\n");
  EXPECT_EQ(pane->err(), "");
}

TEST_F(CupsPrinting, AtQueueNamesTheQueue) {
  ASSERT_TRUE(cups_->add_queue("zweite")) << cups_->why();
  const scratch::Finished done = listprint("@zweite");
  EXPECT_EQ(done.exit_code, 0) << done.err;
  expect_printout_of(cups_->next_job(), "preisdr", cups_->log());
  EXPECT_TRUE(scratch::wait_for([&] {
    return cups_->command({"lpstat", "-W", "completed", "-o", "zweite"})
               .value_or("")
               .find("zweite-") != std::string::npos;
  })) << cups_->log();
  EXPECT_EQ(cups_->command({"lpstat", "-W", "completed", "-o", "lesomatik"}).value_or("?"), "");
}

TEST_F(CupsPrinting, StoppedQueueKeepsTheJobWholeUntilItIsStarted) {
  ASSERT_TRUE(cups_->command({"cupsdisable", "lesomatik"})) << cups_->why();
  const scratch::Finished done = listprint();
  EXPECT_EQ(done.exit_code, 0) << done.err;  // the spooler has the job: printing went well
  EXPECT_EQ(done.err, "");
  EXPECT_EQ(cups_->next_job(1), "");
  EXPECT_NE(cups_->command({"lpstat", "-o", "lesomatik"}).value_or("").find("lesomatik-"),
            std::string::npos);
  ASSERT_TRUE(cups_->command({"cupsenable", "lesomatik"})) << cups_->why();
  expect_printout_of(cups_->next_job(), "preisdr", cups_->log());
}

TEST_F(CupsPrinting, QueueThatRefusesJobsIsADosErrorAtOnceWithTheSpoolersReason) {
  ASSERT_TRUE(cups_->command({"cupsreject", "lesomatik"})) << cups_->why();
  const scratch::Finished done = listprint();
  EXPECT_EQ(done.exit_code, 1);
  EXPECT_EQ(done.err,
            "listprint: lp exited with status 1: lp: Destination \"lesomatik\" is not accepting "
            "jobs.\n");

  auto pane = pageview_printing();
  if (!pane) GTEST_SKIP() << "tmux cannot start here";
  // No ESC: the failed write ends the program while the document is written.
  ASSERT_TRUE(pane->wait_for_end()) << pane->screen();
  EXPECT_EQ(pane->exit_status(), "1\n");
  EXPECT_EQ(pane->err(),
            "pageview-info: DOS Fehler ! lp exited with status 1: lp: Destination \"lesomatik\" "
            "is not accepting jobs.\n");
  EXPECT_EQ(cups_->next_job(1), "");
}

TEST(SpoolerGone, NoDestinationIsADosErrorAtOnceAndListprintTellsIt) {
  if (!fs::exists("/usr/bin/lp")) GTEST_SKIP() << "lp is not installed";
  scratch::ScratchDir dir{scratch::Cwd::enter};
  // No scheduler listens on this socket: lp finds no destination.
  const std::string socket = (dir.path() / "none.sock").string();
  if (const auto program = scratch::built_program("listprint")) {
    const scratch::Finished done =
        scratch::run({program->string()}, spooler_environment(socket), "j");
    EXPECT_EQ(done.exit_code, 1);
    EXPECT_EQ(done.err,
              "listprint: lp exited with status 1: lp: Error - No default destination.\n");
  } else {
    ADD_FAILURE() << "build/bin/listprint is not built";
  }
  const auto program = scratch::built_program("pageview-info");
  ASSERT_TRUE(program) << "build/bin/pageview-info is not built";
  scratch::ProgramPane pane(
      dir.path(), "CUPS_SERVER=" + scratch::shell_quoted(socket) + " " + program->string(),
      "unset LESOMATIK_PRINTER LESOMATIK_TEXT PRINTER LPDEST");
  if (!pane.available()) GTEST_SKIP() << "tmux cannot start here";
  ASSERT_TRUE(pane.wait_for_text("ESC:Ende")) << pane.screen();
  pane.send_keys("M-p");
  ASSERT_TRUE(pane.wait_for_text("Drucker bereit j/n")) << pane.screen();
  pane.send_keys("j");
  ASSERT_TRUE(pane.wait_for_end()) << pane.screen();
  EXPECT_EQ(pane.exit_status(), "1\n");
  EXPECT_EQ(pane.err(),
            "pageview-info: DOS Fehler ! lp exited with status 1: lp: Error - No default "
            "destination.\n");
}

}  // namespace
