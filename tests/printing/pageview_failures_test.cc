// SPDX-License-Identifier: MIT
// Printing and export failures as a pageview user meets them: the program shows "DOS Fehler !",
// names the reason on stderr, exits with 1, and an earlier export file stays as it was.
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/document_text.h"
#include "tests/support/printed_document.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using scratch::read_file;
using scratch::write_file;

struct Outcome {
  bool ended = false;
  std::string exit_code;  // as the shell printed it
  std::string err;
  std::string screens;  // every screen seen while it ran
};

class PageviewFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto found = scratch::built_program("pageview-info");
    if (!found) GTEST_SKIP() << "build/bin/pageview-info is not built";
    program_ = found->string();
    fs::create_directory("work");
  }
  void TearDown() override {
    fs::current_path(dir_.path());
    if (mounted_) scratch::unmount("work");
  }

  // Runs pageview-info in work/ with printer as LESOMATIK_PRINTER and text as LESOMATIK_TEXT
  // (empty: unset), presses command (M-p or M-d), answers j, then ESC, which ends it when the
  // command went through.
  Outcome run(const std::string& command, const std::string& question,
              const std::string& printer = "", const std::string& text = "") {
    const auto variable = [](const std::string& name, const std::string& value) {
      return value.empty() ? "unset " + name + "\n"
                           : "export " + name + "=" + scratch::shell_quoted(value) + "\n";
    };
    // In work/, so that the program's directory holds only what it writes.
    scratch::ProgramPane session(
        dir_.path(), scratch::shell_quoted(program_),
        "cd work\n" + variable("LESOMATIK_PRINTER", printer) + variable("LESOMATIK_TEXT", text));
    Outcome outcome;
    if (!session.available()) {
      skipped_ = "tmux cannot start here";
      return outcome;
    }
    if (!session.wait_for_text("ESC:Ende")) {
      outcome.screens = session.screen();
      return outcome;
    }
    session.send_keys(command);
    if (!session.wait_for_text(question)) {
      outcome.screens = session.screen();
      return outcome;
    }
    session.send_keys("j");
    // Read after the command, when it went through; a failed one ends the program before.
    session.send_keys("Escape");
    outcome.ended = scratch::wait_for([&] {
      outcome.screens += session.screen();
      return session.ended();
    });
    if (outcome.ended) outcome.exit_code = session.exit_status();
    outcome.err = session.err();
    return outcome;
  }

  void expect_dos_error(const Outcome& outcome, const std::string& reason) {
    ASSERT_TRUE(outcome.ended) << outcome.screens;
    EXPECT_EQ(outcome.exit_code, "1\n");
    EXPECT_NE((outcome.screens + outcome.err).find("DOS Fehler !"), std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find(reason), std::string::npos) << outcome.err;
  }

  scratch::ScratchDir dir_{scratch::Cwd::enter};
  std::string program_;
  std::string skipped_;
  bool mounted_ = false;
};

constexpr const char* EXPORT_QUESTION = "Es wird eine Textdatei";
constexpr const char* PRINT_QUESTION = "Drucker bereit j/n";

// The export is a Unix text file (UTF-8, LF) unless the DOS bytes are asked for.
TEST_F(PageviewFailures, ExportWritesTheFileWhenAllGoesWell) {
  struct Case {
    std::string text;
    std::string content;
  };
  for (const Case& c :
       {Case{"", scratch::exported_text("info")}, Case{"utf-8", scratch::exported_text("info")},
        Case{"dos", fixture::printed_document("info", false)}}) {
    SCOPED_TRACE("LESOMATIK_TEXT=" + c.text);
    fs::remove(dir_.path() / "rc.txt");
    const Outcome outcome = run("M-d", EXPORT_QUESTION, "", c.text);
    if (!skipped_.empty()) GTEST_SKIP() << skipped_;
    ASSERT_TRUE(outcome.ended) << outcome.screens;
    EXPECT_EQ(outcome.exit_code, "0\n");
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(read_file("work/INFOTXT.TXT"), c.content);
    EXPECT_EQ(scratch::listing("work"), "INFOTXT.TXT");
  }
}

TEST_F(PageviewFailures, ExportIntoAReadOnlyDirectoryFails) {
  write_file("work/INFOTXT.TXT", "earlier");
  std::string why;
  if (geteuid() == 0) {
    // Root writes a read-only directory anyway, but not a read-only filesystem.
    if (!scratch::mount_small_tmpfs("work", 1 << 20, why)) GTEST_SKIP() << why;
    mounted_ = true;
    write_file("work/INFOTXT.TXT", "earlier");
    ASSERT_EQ(mount(nullptr, "work", nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  } else {
    fs::permissions("work", fs::perms::owner_read | fs::perms::owner_exec);
  }
  const Outcome outcome = run("M-d", EXPORT_QUESTION);
  if (!skipped_.empty()) GTEST_SKIP() << skipped_;
  expect_dos_error(outcome, "INFOTXT.TXT");
  EXPECT_EQ(read_file("work/INFOTXT.TXT"), "earlier");
  EXPECT_EQ(scratch::listing("work"), "INFOTXT.TXT");
}

TEST_F(PageviewFailures, ExportOverASymbolicLinkIsRefused) {
  write_file("precious", "keep me");
  fs::create_symlink(dir_.path() / "precious", "work/INFOTXT.TXT");
  const Outcome outcome = run("M-d", EXPORT_QUESTION);
  if (!skipped_.empty()) GTEST_SKIP() << skipped_;
  expect_dos_error(outcome, "INFOTXT.TXT: is a symbolic link");
  EXPECT_EQ(read_file("precious"), "keep me");
  EXPECT_TRUE(fs::is_symlink("work/INFOTXT.TXT"));
}

TEST_F(PageviewFailures, ExportOntoAFullFilesystemLeavesTheEarlierFile) {
  std::string why;
  if (!scratch::mount_small_tmpfs("work", 16384, why)) GTEST_SKIP() << why;
  mounted_ = true;
  write_file("work/INFOTXT.TXT", "earlier");
  const Outcome outcome = run("M-d", EXPORT_QUESTION);
  if (!skipped_.empty()) GTEST_SKIP() << skipped_;
  expect_dos_error(outcome, "No space left on device");
  EXPECT_EQ(read_file("work/INFOTXT.TXT"), "earlier");
  EXPECT_EQ(scratch::listing("work"), "INFOTXT.TXT");  // no partial file left behind
}

TEST_F(PageviewFailures, PrintingToAFullDeviceFails) {
  const Outcome outcome = run("M-p", PRINT_QUESTION, "/dev/full");
  if (!skipped_.empty()) GTEST_SKIP() << skipped_;
  expect_dos_error(outcome, "/dev/full: No space left on device");
}

// A printer file gets UTF-8 with the printer's CR LF, or the DOS bytes.
TEST_F(PageviewFailures, PrintingToAFileAppendsTheDocument) {
  struct Case {
    std::string text;
    std::string printout;
  };
  for (const Case& c : {Case{"", scratch::document_text("info", "\r\n")},
                        Case{"dos", fixture::printed_document("info", false)}}) {
    SCOPED_TRACE("LESOMATIK_TEXT=" + c.text);
    fs::remove(dir_.path() / "rc.txt");
    write_file("work/out.prn", "vorher\r\n");
    const Outcome outcome = run("M-p", PRINT_QUESTION, "out.prn", c.text);
    if (!skipped_.empty()) GTEST_SKIP() << skipped_;
    ASSERT_TRUE(outcome.ended) << outcome.screens;
    EXPECT_EQ(outcome.exit_code, "0\n");
    EXPECT_EQ(read_file("work/out.prn"), "vorher\r\n" + c.printout);
  }
}

}  // namespace
