// SPDX-License-Identifier: MIT
// build/bin/listprint as a user runs it: piped answers, a terminal in tmux, printer failures.
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "listprint/listprint.h"
#include "platform/emu/machine.h"
#include "tests/support/document_text.h"
#include "tests/support/fixture_image.h"
#include "tests/support/printed_document.h"
#include "tests/support/program_run.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/screen_rows.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using scratch::read_file;

// The title is 58 characters long, so the 102 blanks fill it up to 160, two full rows of an
// 80-column screen. \x81 is the CP437 code of u umlaut, a single byte here but two bytes in the
// UTF-8 form below.
const std::string CONSOLE = "\r\nPreisliste f\x81r WUPPO Programme drucken (eine DIN-A4-Seite)" +
                            std::string(102, ' ') + "\r\n\r\nDrucker bereit? j/n : ";

// The same in UTF-8, as a terminal shows it and as LESOMATIK_TEXT=utf-8 (the default) writes it.
const std::string CONSOLE_UTF8 =
    "\r\nPreisliste f\u00fcr WUPPO Programme drucken (eine DIN-A4-Seite)" + std::string(102, ' ') +
    "\r\n\r\nDrucker bereit? j/n : ";

// What the printer must get: the delivered document's lines expanded, CR LF, two form feeds;
// the DOS program's bytes with LESOMATIK_TEXT=dos, else UTF-8.
std::string expected_printout() { return fixture::printed_document("preisdr", true); }
// The line ends are passed in as CR LF, and the two form feeds are added here because they follow
// the last line and belong to no line of the document.
std::string expected_printout_utf8() {
  return scratch::document_text("preisdr", "\r\n") + "\x0c\x0c";
}

// The search goes on one byte after the start of each match, so overlapping matches count too:
// "aa" is found twice in "aaa".
int count_of(const std::string& haystack, const std::string& needle) {
  int count = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1))
    ++count;
  return count;
}

// Runs the built program inside a fresh directory. A skip in SetUp also keeps the test body from
// running, so the tests can use program_ without checking it.
class ListprintProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto found = scratch::built_program("listprint");
    if (!found) GTEST_SKIP() << "build/bin/listprint is not built";
    program_ = found->string();
  }
  // The DOS program's exact bytes unless text says otherwise (nullptr: unset).
  scratch::Finished run(const std::string& input, const char* printer = "out.prn",
                        const char* text = "dos") {
    // Both variables are named in every call, so a value from the developer's own environment
    // cannot change the result; nullopt removes LESOMATIK_TEXT instead of passing it on.
    return scratch::run(
        {program_},
        {{"LESOMATIK_PRINTER", std::string(printer)},
         {"LESOMATIK_TEXT", text ? std::optional<std::string>(text) : std::nullopt}},
        input);
  }
  // The scratch directory is the current one during the test, so the relative name out.prn means
  // the same file to the program and to the checks.
  scratch::ScratchDir dir_{scratch::Cwd::enter};
  std::string program_;
};

TEST_F(ListprintProgram, PipedYesWritesExactlyTheExpectedBytes) {
  const scratch::Finished done = run("j\n");
  EXPECT_EQ(done.exit_code, 0);
  EXPECT_EQ(done.out, CONSOLE);  // redirected: the CP437 bytes unchanged, nothing after the prompt
  EXPECT_EQ(done.err, "");
  EXPECT_EQ(read_file("out.prn"), expected_printout());
}

TEST_F(ListprintProgram, Utf8IsTheDefaultOnStandardOutputAndThePrinter) {
  // The cast gives both list elements the type const char*; a bare nullptr beside a string literal
  // would leave the loop without a common element type. The unset variable and the explicit utf-8
  // must give the same bytes.
  for (const char* text : {static_cast<const char*>(nullptr), "utf-8"}) {
    const scratch::Finished done = run("j", "out.prn", text);
    EXPECT_EQ(done.exit_code, 0);
    EXPECT_EQ(done.out, CONSOLE_UTF8);  // redirected, too
    EXPECT_EQ(done.err, "");
    EXPECT_EQ(read_file("out.prn"), expected_printout_utf8());
    // The printer file is appended to, so without this the second pass would find two printouts in
    // it.
    fs::remove("out.prn");
  }
}

// A program made with docbuild --title shows its author's title on the terminal, and prints
// the document as the delivered one does.
TEST_F(ListprintProgram, TheAuthorsTitleFromDocbuild) {
  const auto docbuild = scratch::built_program("docbuild");
  ASSERT_TRUE(docbuild);
  const std::string document = std::string(LESOMATIK_SOURCE_DIR) + "/documents/preisdr.txt";
  const scratch::Finished made =
      scratch::run({docbuild->string(), "--program", "listprint", "--tabs", "keep", "--title",
                    "Preisliste M\u00fcller GmbH", "-o", "titled", document},
                   {}, "");
  ASSERT_EQ(made.exit_code, 0) << made.err;
  const scratch::Finished done = scratch::run({(fs::current_path() / "titled").string()},
                                              {{"LESOMATIK_PRINTER", "out.prn"}}, "j");
  EXPECT_EQ(done.exit_code, 0);
  EXPECT_EQ(done.out, "\r\nPreisliste M\u00fcller GmbH" + std::string(160 - 22, ' ') +
                          "\r\n\r\nDrucker bereit? j/n : ");
  EXPECT_EQ(read_file("out.prn"), expected_printout_utf8());
}

// A bad value has to be refused before the title is written and before the printer file is
// created, hence the empty output and the missing out.prn.
TEST_F(ListprintProgram, BadVariableIsToldBeforeAnythingElse) {
  const scratch::Finished done = run("j", "out.prn", "cp850");
  EXPECT_EQ(done.exit_code, 2);
  EXPECT_EQ(done.out, "");
  EXPECT_EQ(done.err, "listprint: LESOMATIK_TEXT is \"cp850\"; it takes utf-8 or dos\n");
  EXPECT_FALSE(fs::exists("out.prn"));
}

TEST_F(ListprintProgram, OtherAnswersAndNoInputPrintNothing) {
  // The empty string is end of input with no answer at all. The last entry is an extended key, a
  // zero byte and then its code; the explicit length 2 keeps the zero from ending the string.
  for (const std::string& input :
       std::vector<std::string>{"n\n", "", "\r", "x", std::string("\0\x3b", 2)}) {
    const scratch::Finished done = run(input);
    EXPECT_EQ(done.exit_code, 0);
    EXPECT_EQ(done.out, CONSOLE);
    EXPECT_EQ(done.err, "");
    EXPECT_FALSE(fs::exists("out.prn"));
  }
}

// 6Ah is also the ASCII code of j. The byte after the zero is judged like a typed letter, so this
// pair prints while the pair with 3Bh in the test above does not.
TEST_F(ListprintProgram, PipedExtendedKeyWithCode6AIsAYes) {
  EXPECT_EQ(run(std::string("\0\x6a", 2)).exit_code, 0);
  EXPECT_EQ(read_file("out.prn"), expected_printout());
}

TEST_F(ListprintProgram, PrinterFileIsAppendedTo) {
  scratch::write_file("out.prn", "vorher\r\n");
  EXPECT_EQ(run("J").exit_code, 0);
  EXPECT_EQ(read_file("out.prn"), "vorher\r\n" + expected_printout());
}

// Every write to /dev/full fails with "no space left", which gives a printer failure without a
// real device. The title and prompt must still come out whole on standard output.
TEST_F(ListprintProgram, FullPrinterGivesOneLineOnStderrAndExitCode1) {
  const scratch::Finished done = run("j", "/dev/full");
  EXPECT_EQ(done.exit_code, 1);
  EXPECT_EQ(done.out, CONSOLE);
  EXPECT_EQ(done.err, "listprint: /dev/full: No space left on device\n");
}

// A file-size limit is a failed write, told as a full disk is, not a silent death by SIGXFSZ.
TEST_F(ListprintProgram, FileSizeLimitGivesOneLineOnStderrAndExitCode1) {
  const scratch::Finished done =
      scratch::run({"/bin/sh", "-c", "ulimit -f 2; exec \"$0\"", program_},
                   {{"LESOMATIK_PRINTER", "out.prn"}, {"LESOMATIK_TEXT", "dos"}}, "j");
  EXPECT_EQ(done.exit_code, 1);
  EXPECT_EQ(done.out, CONSOLE);
  EXPECT_EQ(done.err, "listprint: out.prn: File too large\n");
  EXPECT_LT(read_file("out.prn").size(), expected_printout().size());
}

// What reaches stderr from outside (the program's name, a variable's value, what a command
// said) holds no control sequence: an OSC that would retitle the terminal and a CSI that would
// clear it show escaped.
TEST_F(ListprintProgram, MessagesShowControlCharactersEscaped) {
  const std::string name = "lp\x1b]0;owned\x07";
  fs::create_symlink(program_, name);
  struct Case {
    std::map<std::string, std::optional<std::string>> env;
    std::string err;
  };
  for (const Case& c : std::initializer_list<Case>{
           {{{"LESOMATIK_TEXT", "\x1b[2J"}},
            "lp<U+001B>]0;owned<U+0007>: LESOMATIK_TEXT is \"<U+001B>[2J\"; it takes utf-8 or "
            "dos\n"},
           {{{"LESOMATIK_PRINTER", "|cat > /dev/null; printf '\\033[2Jgone\\233' >&2; exit 3"}},
            "lp<U+001B>]0;owned<U+0007>: printer command \"cat > /dev/null; printf "
            "'\\033[2Jgone\\233' >&2; exit 3\" exited with status 3: <U+001B>[2Jgone<9Bh>\n"},
       }) {
    const scratch::Finished done = scratch::run({"./" + name}, c.env, "j");
    EXPECT_EQ(done.exit_code, c.env.count("LESOMATIK_TEXT") ? 2 : 1);
    EXPECT_EQ(done.err, c.err);
  }
}

TEST_F(ListprintProgram, PrinterCommandGetsTheBytesAndItsFailureIsTold) {
  // A leading | makes the rest a shell command that reads the printout from its standard input.
  // This one takes all the bytes before it fails, so got.prn is complete; its status 3 appears
  // only in the message, next to its own error text, while listprint itself ends with 1.
  const scratch::Finished done = run("j", "|cat > got.prn; echo 'kein Papier' >&2; exit 3");
  EXPECT_EQ(done.exit_code, 1);
  EXPECT_EQ(read_file("got.prn"), expected_printout());
  EXPECT_EQ(done.err,
            "listprint: printer command \"cat > got.prn; echo 'kein Papier' >&2; exit 3\" exited "
            "with status 3: kein Papier\n");
}

TEST_F(ListprintProgram, BrokenStandardOutputIsTold) {
  // The fixture's run() has no parameter for standard output, so scratch::run is called directly,
  // with /dev/full in that place.
  const scratch::Finished done = scratch::run(
      {program_}, {{"LESOMATIK_PRINTER", std::string("out.prn")}, {"LESOMATIK_TEXT", "dos"}}, "j",
      "/dev/full");
  EXPECT_EQ(done.exit_code, 1);
  EXPECT_EQ(done.err, "listprint: standard output: No space left on device\n");
  EXPECT_EQ(read_file("out.prn"), expected_printout());  // the answer still counted
}

TEST_F(ListprintProgram, RuntimeAndProgramCarryTheSlotMarkerOnce) {
  // The marker is 15 characters and a closing zero byte; the length 16 makes that zero part of the
  // search.
  const std::string marker("LESOMATIK-SLOT1\0", 16);
  EXPECT_EQ(count_of(read_file(program_), marker), 1);
  const auto runtime = scratch::built_runtime("listprint");
  // The runtime is optional, so it must be checked before it is dereferenced; ASSERT leaves the
  // test here when it is absent.
  ASSERT_TRUE(runtime);
  EXPECT_EQ(count_of(read_file(*runtime), marker), 1);
}

TEST_F(ListprintProgram, RuntimeWithoutADocumentSaysSo) {
  const auto runtime = scratch::built_runtime("listprint");
  ASSERT_TRUE(runtime);
  const scratch::Finished done = scratch::run({runtime->string()}, {}, "j");
  EXPECT_EQ(done.exit_code, 2);
  EXPECT_EQ(done.err,
            "listprint: this runtime carries no document; make a program with docbuild\n");
  EXPECT_EQ(done.out, "");
}

// A terminal in a Latin-9 locale gets the title in that set, not in UTF-8 (script(1) gives the
// program a terminal of its own).
TEST_F(ListprintProgram, ATerminalInALatin9LocaleGetsTheTitleInLatin9) {
  if (!fs::exists("/usr/bin/script")) GTEST_SKIP() << "no script(1) here";
  const scratch::Finished done =
      scratch::run({"/usr/bin/script", "-qec", scratch::shell_quoted(program_), "/dev/null"},
                   {{"LC_ALL", std::string("de_DE.ISO-8859-15")},
                    {"TERM", std::string("xterm-256color")},
                    {"LESOMATIK_PRINTER", std::string("out.prn")}},
                   "n");
  // Where the C library cannot convert to Latin-9 (a system without its conversion modules,
  // as the delivery tests' empty root: the program is static), the letter it cannot give is
  // '?': one cell either way.
  const bool latin9 = done.out.find("Preisliste f\xfcr WUPPO") != std::string::npos;
  EXPECT_TRUE(latin9 || done.out.find("Preisliste f?r WUPPO") != std::string::npos) << done.out;
  EXPECT_EQ(done.out.find("f\xc3\xbcr"), std::string::npos) << done.out;
  EXPECT_NE(done.out.find("Drucker bereit? j/n :"), std::string::npos) << done.out;
}

class ListprintInTmux : public ListprintProgram {
 protected:
  // The pane runs listprint, then records its exit code, the terminal settings it left and any
  // key bytes it left unread.
  std::unique_ptr<scratch::ProgramPane> start() {
    // exec replaces the shell without changing the process id, so the number in pid.txt is that of
    // listprint itself and a signal sent to it reaches the program, not a shell around it.
    scratch::write_file("run.sh", "echo $$ > pid.txt\nLESOMATIK_PRINTER=out.prn exec " +
                                      scratch::shell_quoted(program_) + "\n");
    // With min 0 and time 2 a read returns after at most 0.2 seconds even when no key is waiting,
    // so dd cannot hang. left.txt is then empty if the program consumed every byte of the key.
    return std::make_unique<scratch::ProgramPane>(
        dir_.path(), "sh run.sh", "",
        "stty -icanon min 0 time 2; dd bs=64 count=1 of=left.txt 2>/dev/null");
  }
};

TEST_F(ListprintInTmux, KeyJPrintsAndTheTerminalIsRestored) {
  auto session = start();
  if (!session->available()) GTEST_SKIP() << "tmux cannot start here";
  ASSERT_TRUE(session->wait_for_text("Drucker bereit? j/n :")) << session->screen();
  EXPECT_NE(
      session->screen().find("Preisliste f\xc3\xbcr WUPPO Programme drucken (eine DIN-A4-Seite)"),
      std::string::npos)
      << session->screen();
  session->send_keys("j");
  ASSERT_TRUE(session->wait_for_end()) << session->screen();
  EXPECT_EQ(session->exit_status(), "0\n");
  EXPECT_EQ(read_file("out.prn"), expected_printout_utf8());
  const std::string stty = session->terminal_settings_left();
  // The blank in front matters: "-icanon", the setting switched off, contains "icanon" too. The
  // blanks around echo also keep out "-echo" and longer names such as "echoe".
  EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
  EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
  EXPECT_EQ(session->screen().find('j'), session->screen().find("j/n"))
      << "the answer is not echoed";
}

TEST_F(ListprintInTmux, ArrowKeyIsANoAndLeavesNoBytesBehind) {
  auto session = start();
  if (!session->available()) GTEST_SKIP() << "tmux cannot start here";
  ASSERT_TRUE(session->wait_for_text("Drucker bereit? j/n :")) << session->screen();
  // The terminal sends an arrow key as several bytes starting with Esc. The program has to take
  // them all as one key, or the rest would be read from left.txt below.
  session->send_keys("Up");
  ASSERT_TRUE(session->wait_for_end()) << session->screen();
  EXPECT_EQ(session->exit_status(), "0\n");
  EXPECT_FALSE(fs::exists("out.prn"));
  EXPECT_EQ(read_file("left.txt"), "");
}

TEST_F(ListprintInTmux, SignalWhileWaitingForTheAnswerRestoresTheTerminal) {
  auto session = start();
  if (!session->available()) GTEST_SKIP() << "tmux cannot start here";
  ASSERT_TRUE(session->wait_for_text("Drucker bereit? j/n :")) << session->screen();
  ASSERT_TRUE(scratch::wait_for([] { return fs::exists("pid.txt"); }));
  // Only once the key is awaited in raw mode does the signal find a terminal to put back.
  ASSERT_TRUE(scratch::wait_for([&] {
    return session->terminal_settings().find("-icanon") != std::string::npos;
  })) << session->terminal_settings();
  ASSERT_EQ(kill(std::stoi(read_file("pid.txt")), SIGTERM), 0);
  ASSERT_TRUE(session->wait_for_end()) << session->screen();
  // A shell reports death by a signal as 128 plus its number: 128 + 15 for SIGTERM is 143. A
  // program that caught the signal and exited normally would show another status.
  EXPECT_EQ(session->exit_status(), "143\n");  // ended by the signal itself
  const std::string stty = session->terminal_settings_left();
  EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
  EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
  EXPECT_FALSE(fs::exists("out.prn"));
}

// A SIGSTOP the program never sees: the shell's modes are put in meanwhile (here by stty). On
// SIGCONT the key is read raw again, so j answers without Enter and is not echoed.
TEST_F(ListprintInTmux, ContinuedAfterAStopItReadsTheAnswerRawAgain) {
  auto session = start();
  if (!session->available()) GTEST_SKIP() << "tmux cannot start here";
  ASSERT_TRUE(session->wait_for_text("Drucker bereit? j/n :")) << session->screen();
  ASSERT_TRUE(scratch::wait_for([] { return fs::exists("pid.txt"); }));
  ASSERT_TRUE(scratch::wait_for([&] {
    return session->terminal_settings().find("-icanon") != std::string::npos;
  })) << session->terminal_settings();
  const pid_t pid = std::stoi(read_file("pid.txt"));
  ASSERT_EQ(kill(pid, SIGSTOP), 0);
  ASSERT_EQ(std::system(("stty -F " + session->pane_tty() + " sane").c_str()), 0);
  ASSERT_EQ(kill(pid, SIGCONT), 0);
  ASSERT_TRUE(scratch::wait_for([&] {
    return session->terminal_settings().find("-icanon") != std::string::npos;
  })) << session->terminal_settings();
  session->send_keys("j");
  ASSERT_TRUE(session->wait_for_end()) << session->screen();
  EXPECT_EQ(session->exit_status(), "0\n");
  EXPECT_EQ(read_file("out.prn"), expected_printout_utf8());
  const std::string stty = session->terminal_settings_left();
  EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
}

// The row of the first screen line holding text, or -1.
int row_holding(const std::vector<std::string>& rows, const std::string& text) {
  for (size_t row = 0; row < rows.size(); ++row) {
    if (rows[row].find(text) != std::string::npos) return static_cast<int>(row);
  }
  return -1;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
    lines.push_back(text.substr(from, end - from));
  lines.push_back(text.substr(from));
  return lines;
}

TEST_F(ListprintInTmux, TitleAndQuestionStandOnTheRowsOfTheDosScreen) {
  // The PC's screen: the delivered program on the emulated PC, its console from the top left.
  emu::Script script;
  script.input([](emu::Machine& m) { m.type("n"); });
  ASSERT_TRUE(emu::run_program(listprint_main, fixture::delivered("preisdr"), script));
  std::vector<std::string> dos_rows;
  for (int row = 0; row < 25; ++row) dos_rows.push_back(emu::machine().row_chars(row));
  const int dos_title = row_holding(dos_rows, "Preisliste f\x81r WUPPO");
  const int dos_question = row_holding(dos_rows, "Drucker bereit? j/n :");
  // The title's 160 columns fill two rows; the CR LF after them leaves one empty.
  ASSERT_EQ(dos_title, 1);
  ASSERT_EQ(dos_question, 5);

  auto session = start();
  if (!session->available()) GTEST_SKIP() << "tmux cannot start here";
  ASSERT_TRUE(session->wait_for_text("Drucker bereit? j/n :")) << session->screen();
  const std::vector<std::string> rows = lines_of(session->screen());
  EXPECT_EQ(row_holding(rows, "Preisliste f\xc3\xbcr WUPPO"), dos_title) << session->screen();
  EXPECT_EQ(row_holding(rows, "Drucker bereit? j/n :"), dos_question) << session->screen();
  session->send_keys("n");
  ASSERT_TRUE(session->wait_for_end()) << session->screen();
}

}  // namespace
