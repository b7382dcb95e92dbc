// SPDX-License-Identifier: MIT
// The delivered programs and the bare runtimes asked --help and --version on their command line,
// as a reader asks a file someone sent: a short text on standard output and exit status 0, the
// terminal and the document not touched. Any other argument leaves the program to run as it
// would without one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// The row supplies both the lookup and the expected text: file is the name to find and the name
// the output must begin with, kind is the word after "Lesomatik". The two differ only for
// pageview-info, whose kind is pageview.
struct Asked {
  const char* file;  // a delivered program, or a runtime (no document)
  bool runtime;
  const char* kind;
};

const Asked kPrograms[] = {
    {"pageview-info", false, "pageview"}, {"listview", false, "listview"},
    {"listprint", false, "listprint"},    {"pageview", true, "pageview"},
    {"listview", true, "listview"},       {"listprint", true, "listprint"},
};

class AskedOnTheCommandLine : public ::testing::TestWithParam<Asked> {
 protected:
  // A skip here keeps the test body from running, so no test starts an empty program_.
  void SetUp() override {
    const Asked& a = GetParam();
    const auto found = a.runtime ? scratch::built_runtime(a.file) : scratch::built_program(a.file);
    if (!found) GTEST_SKIP() << a.file << " is not built";
    program_ = found->string();
  }
  // Every test gets its own directory, which lets the first test take an empty directory as proof
  // that neither of its runs left a file.
  scratch::ScratchDir dir_{scratch::Cwd::enter};
  std::string program_;
};

TEST_P(AskedOnTheCommandLine, HelpAndVersionAnswerWithExitStatus0) {
  const Asked& a = GetParam();
  const std::string name = a.file;
  // Standard input is no terminal and holds a key: neither is looked at.
  const scratch::Finished help = scratch::run({program_, "eins", "--help", "--version"}, {}, "j");
  EXPECT_EQ(help.exit_code, 0) << help.err;
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind(
                name + ": a document that is its own program (Lesomatik " + a.kind + ").\n", 0),
            0u)
      << help.out;
  EXPECT_NE(help.out.find("man lesomatik"), std::string::npos) << help.out;
  EXPECT_EQ(help.out.find('\x1b'), std::string::npos) << "a control sequence in " << help.out;

  // The last line says where bugs go.
  EXPECT_TRUE(help.out.ends_with("\nReport bugs to the issue tracker of the Lesomatik project.\n"))
      << help.out;

  const scratch::Finished version = scratch::run({program_, "--version"}, {}, "");
  EXPECT_EQ(version.exit_code, 0) << version.err;
  EXPECT_EQ(version.err, "");
  EXPECT_TRUE(fs::is_empty(dir_.path())) << "the program wrote a file";
  // As the GNU coding standards have it: name and version, the copyright, the licence; then
  // what else the file holds and, last, where its licences and relink files are installed.
  const std::vector<std::string> lines = lines_of(version.out);
  ASSERT_GE(lines.size(), 4u) << version.out;
  EXPECT_EQ(lines[0].rfind(name + " (Lesomatik " + a.kind + ") ", 0), 0u) << version.out;
  EXPECT_EQ(lines[1], "Copyright (C) 2026 The Lesomatik authors.");
  EXPECT_EQ(lines[2].rfind("License MIT ", 0), 0u) << version.out;
  EXPECT_EQ(lines.back(),
            "Licences: share/doc/lesomatik/, relink files: lib/lesomatik/relink/ in Lesomatik");
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
  // A library it names is in the file, and one in the file is named: the terminfo library is
  // known by the variable it reads. (Elsewhere, the file run is a script that runs the program.)
  const std::string file = scratch::read_file(program_);
  if (!file.starts_with("#!")) {
    const bool has_terminfo = file.find("TERMINFO") != std::string::npos;
    EXPECT_EQ(version.out.find("libtinfo") != std::string::npos, has_terminfo) << version.out;
  }
  EXPECT_NE(version.out.find("GNU C Library (LGPL-2.1+)"), std::string::npos) << version.out;
  EXPECT_NE(version.out.find("GCC Runtime Library Exception"), std::string::npos) << version.out;
}

// Every write to /dev/full fails with "no space left", so the program must notice the failed write
// and report it instead of ending with 0.
TEST_P(AskedOnTheCommandLine, AnAnswerThatCannotBeWrittenIsNotDone) {
  const scratch::Finished done = scratch::run({program_, "--help"}, {}, "", "/dev/full");
  EXPECT_EQ(done.exit_code, 1);
  EXPECT_EQ(done.err,
            std::string(GetParam().file) + ": standard output: No space left on device\n");
}

INSTANTIATE_TEST_SUITE_P(Programs, AskedOnTheCommandLine, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) {
                           // googletest takes only letters, digits and underscores in these names,
                           // so pageview-info becomes pageview_info. The prefix keeps the listview
                           // program and the listview runtime from getting the same name.
                           std::string name =
                               std::string(info.param.runtime ? "runtime_" : "") + info.param.file;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// Both runs get the same key and differ only in arguments and printer file, so a difference in
// output comes from the arguments.
TEST(OtherArguments, ListprintPrintsAsWithout) {
  const auto program = scratch::built_program("listprint");
  if (!program) GTEST_SKIP() << "listprint is not built";
  scratch::ScratchDir dir(scratch::Cwd::enter);
  const scratch::Finished plain =
      scratch::run({program->string()}, {{"LESOMATIK_PRINTER", "plain.prn"}}, "j");
  const scratch::Finished with =
      scratch::run({program->string(), "-h", "/?", "--hilfe", "PREISE.TXT"},
                   {{"LESOMATIK_PRINTER", "with.prn"}}, "j");
  EXPECT_EQ(with.exit_code, 0) << with.err;
  EXPECT_EQ(with.out, plain.out);
  EXPECT_EQ(with.err, "");
  // Without this check two empty printer files would pass as equal.
  EXPECT_FALSE(scratch::read_file("plain.prn").empty());
  EXPECT_EQ(scratch::read_file("with.prn"), scratch::read_file("plain.prn"));
}

TEST(OtherArguments, PageviewShowsItsDocumentAsWithout) {
  const auto program = scratch::built_program("pageview-info");
  if (!program) GTEST_SKIP() << "pageview-info is not built";
  scratch::ScratchDir dir;
  // The pane takes one command line for a shell, so the path is quoted while the arguments are
  // left to be split into words.
  scratch::ProgramPane pane(dir.path(),
                            scratch::shell_quoted(program->string()) + " -h /? --hilfe seite 3");
  if (!pane.available()) GTEST_SKIP() << "tmux cannot start here";
  // The key goes out only once the key line is on the screen, so the document is known to be shown
  // before ESC ends the program.
  ASSERT_TRUE(pane.wait_for_text("ESC:Ende")) << pane.screen();
  EXPECT_NE(pane.screen().find("Produktinformation"), std::string::npos) << pane.screen();
  pane.send_keys("Escape");
  ASSERT_TRUE(pane.wait_for_end()) << pane.screen();
  EXPECT_EQ(pane.exit_status(), "0\n");
  EXPECT_EQ(pane.err(), "");
}

}  // namespace
