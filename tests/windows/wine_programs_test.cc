// SPDX-License-Identifier: MIT
// The Windows console programs as a reader meets them: docbuild makes the .exe, wine runs it in
// an 80x25 tmux pane, and what the pane shows, the files it writes and how it ends are held to
// the Linux terminal program made from the same document, run in a pane beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "tests/windows/wine_pane.h"

namespace {

namespace fs = std::filesystem;
using scratch::ProgramPane;
using scratch::ScratchDir;
using wine::WinePane;

#define SKIP_WITHOUT_WINE()                                                          \
  do {                                                                               \
    if (const std::string why = wine::unusable(); !why.empty()) GTEST_SKIP() << why; \
  } while (false)

// docbuild's program for the document, in dir under name (Windows: name.exe).
void make_program(const fs::path& dir, const std::string& program, const std::string& document,
                  const std::string& name, bool windows) {
  std::vector<std::string> argv = {LESOMATIK_DOCBUILD, "--program", program};
  if (windows) argv.insert(argv.end(), {"--arch", "windows-x86_64"});
  argv.insert(argv.end(), {"-o", (dir / name).string(), document});
  const scratch::Finished made = scratch::run(argv, {}, "");
  ASSERT_EQ(made.exit_code, 0) << made.err;
}

const std::string INFO = std::string(LESOMATIK_DOCUMENTS) + "/info.txt";
const std::string STATUS_ROW = " ESC:Ende   F1:Hilfe  S:Suche";

// The two panes show the same to a reader: glyphs, colours, blanks' backgrounds.
bool alike(const scratch::TmuxSession& a, const scratch::TmuxSession& b) {
  return wine::seen(a) == wine::seen(b);
}

std::string both(const scratch::TmuxSession& windows, const scratch::TmuxSession& linux) {
  return "--- wine:\n" + wine::text(windows) + "--- terminal:\n" + wine::text(linux);
}

// Both programs side by side: the same keys to each, the same screen expected of each.
class SideBySide {
 public:
  SideBySide(const ScratchDir& linux_dir, const ScratchDir& windows_dir,
             const std::map<std::string, std::string>& vars = {})
      : linux_(linux_dir.path(), "env " + env_words(vars) + "./info"),
        windows_(windows_dir.path(), "info.exe", vars) {}

  const ProgramPane& linux_pane() const { return linux_; }
  const WinePane& windows_pane() const { return windows_; }

  void keys(const std::string& keys) const {
    linux_.send_keys(keys);
    windows_.send_keys(keys);
  }
  void text(const std::string& text) const {
    linux_.send_text(text);
    windows_.send_text(text);
  }
  // Waits until both show shown and look alike.
  ::testing::AssertionResult alike_showing(const std::string& shown) const {
    const bool ok = scratch::wait_for([&] {
      return linux_.screen().find(shown) != std::string::npos &&
             windows_.screen().find(shown) != std::string::npos && alike(linux_, windows_);
    });
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not alike showing \"" << shown << "\"\n"
                                         << both(windows_, linux_);
  }

 private:
  static std::string env_words(const std::map<std::string, std::string>& vars) {
    std::string words;
    for (const auto& [name, value] : vars) words += name + "=" + scratch::shell_quoted(value) + " ";
    return words;
  }
  ProgramPane linux_;
  WinePane windows_;
};

// The issue's own run: page 1 exactly as the terminal program shows it, paging, a search with
// umlauts, the export, and the console as it was at the end.
TEST(WinePageview, ShowsPagesSearchesAndExportsAsTheTerminalProgramDoes) {
  SKIP_WITHOUT_WINE();
  ScratchDir linux_dir, windows_dir;
  make_program(linux_dir.path(), "pageview", INFO, "info", false);
  make_program(windows_dir.path(), "pageview", INFO, "info.exe", true);
  ASSERT_TRUE(fs::exists(windows_dir.path() / "info.exe"));
  const SideBySide run(linux_dir, windows_dir);
  ASSERT_TRUE(run.windows_pane().available());

  EXPECT_TRUE(run.alike_showing("Seite 1 von"));
  run.keys("NPage");
  EXPECT_TRUE(run.alike_showing("Seite 2 von"));
  run.keys("NPage");
  EXPECT_TRUE(run.alike_showing("Seite 3 von"));
  run.keys("PPage");
  EXPECT_TRUE(run.alike_showing("Seite 2 von"));
  // A search typed with umlauts, in capitals: it finds the word as the document has it.
  run.keys("s");
  EXPECT_TRUE(run.alike_showing("Such:"));
  run.text("BÜRO");
  run.keys("Enter");
  EXPECT_TRUE(run.alike_showing("Büro"));
  run.keys("M-d");
  EXPECT_TRUE(run.alike_showing("Weiter  j/n"));
  run.keys("j");
  EXPECT_TRUE(run.alike_showing(STATUS_ROW));
  run.keys("Escape");
  ASSERT_TRUE(run.windows_pane().wait_for_end()) << wine::text(run.windows_pane());
  ASSERT_TRUE(run.linux_pane().wait_for_end());
  EXPECT_EQ(run.windows_pane().exit_status(), "0\n") << run.windows_pane().err();
  EXPECT_EQ(run.windows_pane().err(), "");
  EXPECT_EQ(run.windows_pane().probe_report(), "restored\n");

  // The export: the Linux program's text with Windows' line ends, in UTF-8.
  const std::string unix_text = scratch::read_file(linux_dir.path() / "INFO.TXT");
  ASSERT_FALSE(unix_text.empty());
  std::string windows_text;
  for (const char c : unix_text)
    windows_text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_TRUE(scratch::read_file(windows_dir.path() / "INFO.TXT") == windows_text)
      << "the export is not the terminal program's text with CR LF";
  EXPECT_EQ(scratch::listing(windows_dir.path()),
            "INFO.TXT err.txt info.exe pane.sh probe.txt rc.txt stty.txt tmux.sock")
      << "no file is left beside the export";
}

// With LESOMATIK_TEXT=dos the export and a printer that is a file get the DOS program's bytes,
// as the Linux program writes them; in UTF-8 the printer file gets the glyphs and CR LF.
TEST(WinePageview, ExportAndPrinterFileTakeTheBytesTheLinuxProgramWrites) {
  SKIP_WITHOUT_WINE();
  for (const std::string text : {"dos", "utf-8"}) {
    SCOPED_TRACE(text);
    ScratchDir linux_dir, windows_dir;
    make_program(linux_dir.path(), "pageview", INFO, "info", false);
    make_program(windows_dir.path(), "pageview", INFO, "info.exe", true);
    // An export that is there already is replaced.
    scratch::write_file(windows_dir.path() / "INFO.TXT", "earlier");
    const SideBySide run(linux_dir, windows_dir,
                         {{"LESOMATIK_TEXT", text}, {"LESOMATIK_PRINTER", "printed.prn"}});
    EXPECT_TRUE(run.alike_showing("Seite 1 von"));
    run.keys("M-d");
    EXPECT_TRUE(run.alike_showing("Weiter  j/n"));
    run.keys("j");
    EXPECT_TRUE(run.alike_showing(STATUS_ROW));
    run.keys("M-p");
    EXPECT_TRUE(run.alike_showing("Drucker bereit"));
    run.keys("J");
    EXPECT_TRUE(run.alike_showing(STATUS_ROW));
    run.keys("Escape");
    ASSERT_TRUE(run.windows_pane().wait_for_end());
    ASSERT_TRUE(run.linux_pane().wait_for_end());
    EXPECT_EQ(run.windows_pane().exit_status(), "0\n") << run.windows_pane().err();
    EXPECT_EQ(run.windows_pane().probe_report(), "restored\n");
    const std::string linux_export = scratch::read_file(linux_dir.path() / "INFO.TXT");
    const std::string windows_export = scratch::read_file(windows_dir.path() / "INFO.TXT");
    const std::string linux_printed = scratch::read_file(linux_dir.path() / "printed.prn");
    const std::string windows_printed = scratch::read_file(windows_dir.path() / "printed.prn");
    ASSERT_FALSE(linux_printed.empty());
    EXPECT_TRUE(windows_printed == linux_printed) << "the printer file differs";
    if (text == "dos") {
      EXPECT_TRUE(windows_export == linux_export) << "the export's bytes differ";
      EXPECT_NE(windows_export.find("\r\n"), std::string::npos);
    } else {
      EXPECT_NE(windows_export.find("f\xC3\xBCr"), std::string::npos) << "UTF-8 glyphs";
      EXPECT_EQ(windows_export.find("\n\n"), std::string::npos) << "every line end is CR LF";
    }
  }
}

// No printer at all (wine here has none): printing ends the program with the DOS error on the
// screen, exit status 1, the reason on standard error, and the console put back.
TEST(WinePageview, NoDefaultPrinterIsTheDosErrorAndExitStatus1) {
  SKIP_WITHOUT_WINE();
  ScratchDir dir;
  make_program(dir.path(), "pageview", INFO, "info.exe", true);
  const WinePane pane(dir.path(), "info.exe");
  ASSERT_TRUE(pane.wait_for_text("Seite 1 von"));
  pane.send_keys("M-p");
  ASSERT_TRUE(pane.wait_for_text("Drucker bereit"));
  pane.send_keys("j");
  ASSERT_TRUE(pane.wait_for_end()) << wine::text(pane);
  EXPECT_EQ(pane.exit_status(), "1\n");
  EXPECT_NE(pane.err().find("no default printer"), std::string::npos) << pane.err();
  EXPECT_EQ(pane.probe_report(), "restored\n");
}

// An export that cannot replace what has the name (a read-only file, a folder) ends the
// program with the DOS error and exit status 1, says why on standard error, and leaves what was
// there as it was, with no file of its own beside it.
TEST(WinePageview, AnExportThatCannotBeWrittenIsTheDosErrorAndLeavesTheOldFile) {
  SKIP_WITHOUT_WINE();
  struct Case {
    const char* what;
    bool folder;
    const char* reason;
  };
  for (const Case& c : {Case{"a read-only file", false, "read-only; not replaced"},
                        Case{"a folder", true, "is a folder"}}) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    make_program(dir.path(), "pageview", INFO, "info.exe", true);
    const fs::path target = dir.path() / "INFO.TXT";
    if (c.folder) {
      fs::create_directory(target);
    } else {
      scratch::write_file(target, "earlier");
      fs::permissions(target,
                      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    const WinePane pane(dir.path(), "info.exe");
    ASSERT_TRUE(pane.wait_for_text("Seite 1 von"));
    pane.send_keys("M-d");
    ASSERT_TRUE(pane.wait_for_text("Weiter  j/n"));
    pane.send_keys("j");
    ASSERT_TRUE(pane.wait_for_end()) << wine::text(pane);
    EXPECT_EQ(pane.exit_status(), "1\n");
    EXPECT_NE(pane.err().find(c.reason), std::string::npos) << pane.err();
    EXPECT_EQ(pane.probe_report(), "restored\n");
    if (!c.folder) {
      EXPECT_EQ(scratch::read_file(target), "earlier");
    }
    for (const auto& entry : fs::directory_iterator(dir.path()))
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

// An export name that Windows keeps for a device (PRN.TXT would go to the printer port, CON to
// the console) is refused: the DOS error and exit status 1, nothing written anywhere.
TEST(WinePageview, AnExportNamedAfterADeviceIsRefused) {
  SKIP_WITHOUT_WINE();
  ScratchDir dir;
  // docbuild gives no program a device's export name: the program's header is made to carry
  // one here, as a damaged or foreign file might.
  const std::string exe = (dir.path() / "info.exe").string();
  const scratch::Finished made =
      scratch::run({LESOMATIK_DOCBUILD, "--program", "pageview", "--arch", "windows-x86_64",
                    "--export-name", "PRNXXXXX.TXT", "-o", exe, INFO},
                   {}, "");
  ASSERT_EQ(made.exit_code, 0) << made.err;
  std::string bytes = scratch::read_file(exe);
  const std::string field("PRNXXXXX.TXT\0\0", 14);
  const size_t at = bytes.find(field);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(bytes.find(field, at + 1), std::string::npos);
  bytes.replace(at, field.size(), std::string("PRN.TXT\0\0\0\0\0\0\0", 14));
  scratch::write_file(exe, bytes);
  std::filesystem::permissions(exe, std::filesystem::perms::owner_all);
  const WinePane pane(dir.path(), "info.exe");
  ASSERT_TRUE(pane.wait_for_text("Seite 1 von"));
  pane.send_keys("M-d");
  ASSERT_TRUE(pane.wait_for_text("Weiter  j/n"));
  pane.send_keys("j");
  ASSERT_TRUE(pane.wait_for_end()) << wine::text(pane);
  EXPECT_EQ(pane.exit_status(), "1\n");
  EXPECT_NE(pane.err().find("\"PRN.TXT\": not a plain file name"), std::string::npos) << pane.err();
  EXPECT_EQ(scratch::listing(dir.path()),
            "err.txt info.exe pane.sh probe.txt rc.txt stty.txt tmux.sock");
}

// Ctrl-C ends the program at once, as on Linux (exit status 130), also while a prompt is open.
TEST(WinePageview, CtrlCEndsIt) {
  SKIP_WITHOUT_WINE();
  for (const bool in_prompt : {false, true}) {
    SCOPED_TRACE(in_prompt ? "in the search prompt" : "on the page");
    ScratchDir dir;
    make_program(dir.path(), "pageview", INFO, "info.exe", true);
    const WinePane pane(dir.path(), "info.exe", {}, "80x25", /*probed=*/false);
    ASSERT_TRUE(pane.wait_for_text("Seite 1 von"));
    if (in_prompt) {
      pane.send_keys("s");
      ASSERT_TRUE(pane.wait_for_text("Such:"));
    }
    pane.send_keys("C-c");
    ASSERT_TRUE(pane.wait_for_end()) << wine::text(pane);
    EXPECT_EQ(pane.exit_status(), "130\n");
  }
}

// A console of fewer than 80x24 cells gets the terminal program's notice, in which ESC ends the
// program. (wine's console in a terminal does not follow the terminal's later resizes, so the
// page after an enlargement is not seen here.)
TEST(WinePageview, ASmallConsoleGetsTheNotice) {
  SKIP_WITHOUT_WINE();
  ScratchDir dir;
  make_program(dir.path(), "pageview", INFO, "info.exe", true);
  const WinePane pane(dir.path(), "info.exe", {}, "60x20");
  ASSERT_TRUE(pane.wait_for_text("zu klein")) << wine::text(pane);
  EXPECT_TRUE(pane.wait_for_text("60x20")) << wine::text(pane);
  EXPECT_TRUE(pane.wait_for_text("The terminal is too small")) << wine::text(pane);
  pane.send_keys("NPage");  // not for a page the reader cannot see
  pane.send_keys("Escape");
  ASSERT_TRUE(pane.wait_for_end());
  EXPECT_EQ(pane.exit_status(), "0\n");
  EXPECT_EQ(pane.probe_report(), "restored\n");
}

// listprint on the console: the title's 160 characters fill two rows and the CR LF after them
// leaves an empty row, as under DOS; j prints to the printer file, the form feeds at its end.
TEST(WineListprint, LinesWrapAsUnderDosAndJPrints) {
  SKIP_WITHOUT_WINE();
  ScratchDir dir;
  make_program(dir.path(), "listprint", std::string(LESOMATIK_DOCUMENTS) + "/preisdr.txt",
               "preise.exe", true);
  const WinePane pane(dir.path(), "preise.exe",
                      {{"LESOMATIK_PRINTER", "printed.prn"}, {"LESOMATIK_TEXT", "dos"}});
  ASSERT_TRUE(pane.wait_for_text("Drucker bereit? j/n :")) << wine::text(pane);
  std::vector<std::string> rows;
  {
    const std::string screen = pane.screen();
    size_t pos = 0;
    while (pos <= screen.size()) {
      const size_t end = screen.find('\n', pos);
      rows.push_back(screen.substr(pos, end == std::string::npos ? end : end - pos));
      if (end == std::string::npos) break;
      pos = end + 1;
    }
  }
  size_t title = 0;
  while (title < rows.size() && rows[title].find("Preisliste f") == std::string::npos) ++title;
  ASSERT_LT(title + 4, rows.size()) << wine::text(pane);
  EXPECT_EQ(rows[title + 1], "") << "the second row of the title's blanks";
  EXPECT_EQ(rows[title + 2], "") << "the empty row after the full row";
  EXPECT_EQ(rows[title + 3], "") << "the prompt's CR LF";
  EXPECT_EQ(rows[title + 4], "Drucker bereit? j/n :");
  pane.send_keys("j");
  ASSERT_TRUE(pane.wait_for_end()) << wine::text(pane);
  const std::string printed = scratch::read_file(dir.path() / "printed.prn");
  ASSERT_GE(printed.size(), 4u);
  EXPECT_EQ(printed.substr(printed.size() - 4), "\r\n\x0C\x0C");
  // Its lines stay in the console; its modes are back as they were.
  const std::string report = pane.probe_report();
  EXPECT_EQ(report.find("mode"), std::string::npos) << report;
  EXPECT_NE(report, "");
}

// --help and --version answer as the Linux program's do, for Windows' printers and libraries.
TEST(WinePrograms, HelpAndVersionAnswerOnStandardOutput) {
  SKIP_WITHOUT_WINE();
  ScratchDir dir;
  make_program(dir.path(), "pageview", INFO, "info.exe", true);
  for (const std::string option : {"--help", "--version"}) {
    const scratch::Finished answer =
        scratch::run({"/bin/sh", "-c", wine::environment() + "exec \"$0\" \"$1\" \"$2\"",
                      LESOMATIK_WINE64, (dir.path() / "info.exe").string(), option},
                     {}, "");
    EXPECT_EQ(answer.exit_code, 0) << option << answer.err;
    EXPECT_EQ(answer.out.rfind("info.exe", 0), 0u) << answer.out;
    const std::string windows_words = option == "--help" ? "@NAME" : "MinGW-w64";
    EXPECT_NE(answer.out.find(windows_words), std::string::npos) << answer.out;
  }
}

}  // namespace
