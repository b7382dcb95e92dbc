// SPDX-License-Identifier: MIT
// The executable itself: exit status, where messages go, and that it writes what it is asked to.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/scratch_dir.h"
#include "tools/docbuild/test_run.h"

namespace docbuild {
namespace {

using scratch::ScratchDir;

// Runs the built executable through the shell and checks its exit status, its two output streams
// and the files it leaves. Each test makes its own scratch directory and gives run_executable()
// the rest of a command line; the Process that comes back holds all the run said.
struct Process {
  int status;
  std::string out;
  std::string err;
};

// args reaches the shell as it stands, so callers put single quotes round paths and values that
// hold special characters. The redirections catch both streams in files inside ws.
Process run_executable(const ScratchDir& ws, const std::string& args) {
  const std::string command = std::string("'") + DOCBUILD_EXECUTABLE + "' " + args + " >'" +
                              ws.path("stdout") + "' 2>'" + ws.path("stderr") + "'";
  const int raw = std::system(command.c_str());
  const auto text = [&](const char* name) {
    const std::vector<uint8_t> bytes = ws.read(name);
    // Removed once read, so that a later ws.files() does not list the captured streams.
    std::filesystem::remove(ws.path(name));
    return std::string(bytes.begin(), bytes.end());
  };
  // std::system gives a wait status, not an exit code, so it is decoded here; -1 marks a run that
  // did not exit normally and matches no status the tests expect.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text("stdout"), text("stderr")};
}

TEST(Executable, HelpGoesToStdout) {
  ScratchDir ws;
  const Process p = run_executable(ws, "--help");
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.out.rfind("Usage: docbuild", 0), 0u);
  EXPECT_EQ(p.err, "");
}

TEST(Executable, BuildsAnImage) {
  ScratchDir ws;
  const std::string doc = ws.write("doc.txt", "Hallo\n");
  const Process p = run_executable(
      ws, "--program listprint --target=image -o '" + ws.path("doc.img") + "' '" + doc + "'");
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.out + p.err, "");
  EXPECT_EQ(ws.read("doc.img").size(), 45u + 6u);
}

// A file name and an option's value may hold escape sequences: they show escaped as the
// document's own characters do in the excerpt.
TEST(Executable, NamesAndValuesInMessagesShowControlCharactersEscaped) {
  ScratchDir ws;
  const std::string doc = ws.write("doc\x1b]0;owned\x07.txt", "a\x1b[2Jb\n");
  // The path as messages must print it: ESC (1Bh) becomes <U+001B> and BEL (07h) becomes <U+0007>.
  const std::string shown = ws.path("doc<U+001B>]0;owned<U+0007>.txt");
  Process p = run_executable(
      ws, "--program pageview --target image -o '" + ws.path("doc.img") + "' '" + doc + "'");
  EXPECT_EQ(p.status, 1);
  EXPECT_EQ(p.err.find('\x1b'), std::string::npos) << p.err;
  // rfind from position 0 can match only at the start. The ESC follows the "a", hence column 2.
  EXPECT_EQ(p.err.rfind(shown + ":1:2: error: control character U+001B", 0), 0u) << p.err;
  EXPECT_NE(p.err.find("    1 | a<U+001B>[2Jb\n"), std::string::npos) << p.err;
  p = run_executable(ws, "--program '\x1b[31mpageview'");
  EXPECT_EQ(p.status, 2);
  EXPECT_EQ(p.err.find('\x1b'), std::string::npos) << p.err;
  EXPECT_NE(p.err.find("<U+001B>[31mpageview"), std::string::npos) << p.err;
}

TEST(Executable, DocumentFaultsExit1UsageFaultsExit2BothOnStderr) {
  ScratchDir ws;
  const std::string doc = ws.write("doc.txt", "\xE2\x82\xAC\n");
  Process p = run_executable(
      ws, "--program pageview --target image -o '" + ws.path("doc.img") + "' '" + doc + "'");
  EXPECT_EQ(p.status, 1);
  EXPECT_EQ(p.out, "");
  // The three bytes E2 82 AC are one character, so the excerpt has a single caret, at column 1.
  EXPECT_EQ(p.err, doc +
                       ":1:1: error: U+20AC '\xE2\x82\xAC' has no code page 437 byte\n"
                       "    1 | \xE2\x82\xAC\n"
                       "      | ^\n" +
                       doc +
                       ":1:1: note: code page 437 has no euro sign: write \"EUR\" in its place\n" +
                       doc +
                       ":1:1: note: --replace writes the plain form in place of every such "
                       "character\n");
  p = run_executable(ws, "--bogus");
  EXPECT_EQ(p.status, 2);
  EXPECT_EQ(p.out, "");
  EXPECT_EQ(p.err,
            "docbuild: error: unknown option '--bogus'\nTry 'docbuild --help' for more "
            "information.\n");
  // Neither failed run may leave a doc.img. The exact list works only because run_executable()
  // clears away its capture files.
  EXPECT_EQ(ws.files(), std::vector<std::string>{"doc.txt"});
}

}  // namespace
}  // namespace docbuild
