// SPDX-License-Identifier: MIT
#include "frontends/runtime/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frontends/keys/host_keys.h"

namespace runtime {
namespace {

// Checks command_line_answer with two tables, one of argument lists and one of what each program's
// help has to say. CommandLine puts every argument list to three programs and looks at how the
// answer starts and, for a version, also how it ends. Help asks each program for --help and holds
// the text against phrases it must and must not contain, the host key table and a width of 80
// columns.
enum class Answer { none, help, version };

struct ArgumentsCase {
  const char* name;
  std::vector<const char*> argv;
  Answer answer;
};

// argv[0] is the program's file, never an argument; the first of the two questions wins; any
// other argument, however it looks, leaves the program to run.
const ArgumentsCase kArgumentsCases[] = {
    {"NoArguments", {"prog"}, Answer::none},
    {"Help", {"prog", "--help"}, Answer::help},
    {"Version", {"prog", "--version"}, Answer::version},
    {"AfterOtherArguments", {"prog", "eins", "-x", "--help"}, Answer::help},
    {"FirstQuestionWins", {"prog", "--version", "--help"}, Answer::version},
    {"ShortAndSimilarFormsIgnored",
     {"prog", "-h", "-V", "--helpme", "--Help", "help"},
     Answer::none},
    {"ProgramNamedLikeAnOption", {"--help"}, Answer::none},
};

class CommandLine : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(CommandLine, AnswersOnlyTheTwoQuestions) {
  const ArgumentsCase& c = GetParam();
  for (SlotProgram program :
       {SlotProgram::pageview, SlotProgram::listview, SlotProgram::listprint}) {
    const std::optional<std::string> answer = command_line_answer(
        program, "meinprogramm", static_cast<int>(c.argv.size()), c.argv.data());
    switch (c.answer) {
      // The message is evaluated only when the expectation fails, which is just when there is an
      // answer to dereference.
      case Answer::none: EXPECT_FALSE(answer) << *answer; break;
      case Answer::help:
        // ASSERT rather than EXPECT: it leaves the test before the lines below dereference an
        // empty answer.
        ASSERT_TRUE(answer);
        // rfind from position 0 can match only at the very start, so this tests the prefix without
        // searching the rest.
        EXPECT_EQ(answer->rfind("meinprogramm: a document that is its own program", 0), 0u)
            << *answer;
        break;
      case Answer::version:
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->rfind("meinprogramm (Lesomatik ", 0), 0u) << *answer;
        // Not the help: the version's lines end with where the licences are.
        EXPECT_EQ(answer->find("Keys"), std::string::npos) << *answer;
        EXPECT_TRUE(answer->ends_with("lib/lesomatik/relink/ in Lesomatik\n")) << *answer;
        break;
    }
  }
}

// The case's name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Arguments, CommandLine, ::testing::ValuesIn(kArgumentsCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct HelpCase {
  SlotProgram program;
  const char* kind;
  std::vector<const char*> tells;   // what the program does, takes and reads
  std::vector<const char*> leaves;  // what it has not
};

// The second list guards the branches in help: a printing variable shown to listview, or a display
// variable to listprint, fails here.
const HelpCase kHelpCases[] = {
    {SlotProgram::pageview,
     "pageview",
     {"PgDn", "F7", "Alt-P", "Alt-D", "ESC", "LESOMATIK_PRINTER", "LESOMATIK_VIDEO",
      "LESOMATIK_MOUSE", "man lesomatik"},
     {}},
    {SlotProgram::listview,
     "listview",
     {"Up, Down", "PgDn", "ESC", "LESOMATIK_VIDEO", "LESOMATIK_MOUSE", "man lesomatik"},
     {"LESOMATIK_PRINTER", "Alt-P", "F7"}},
    {SlotProgram::listprint,
     "listprint",
     {"printer", "LESOMATIK_PRINTER", "man lesomatik"},
     {"LESOMATIK_VIDEO", "LESOMATIK_MOUSE", "PgDn"}},
};

class Help : public ::testing::TestWithParam<HelpCase> {};

TEST_P(Help, TellsTheProgramsKeysAndVariablesInAnEightyColumnText) {
  const HelpCase& c = GetParam();
  // The path in argv[0] differs from the name passed below.
  const char* argv[] = {"/irgendwo/preisliste", "--help"};
  const std::string help = *command_line_answer(c.program, "preisliste", 2, argv);
  EXPECT_NE(help.find(std::string("(Lesomatik ") + c.kind + ")"), std::string::npos) << help;
  for (const char* text : c.tells) EXPECT_NE(help.find(text), std::string::npos) << text;
  for (const char* text : c.leaves) EXPECT_EQ(help.find(text), std::string::npos) << text;
  // Every key of the host key table the program takes, at the start of a line of the list.
  for (const keys::ProgramKey& key : keys::program_keys()) {
    // A key's programs field is a bit mask; keys this program does not take are skipped, not
    // required to be absent.
    if ((key.programs & keys::program_bit(c.program)) == 0) continue;
    const bool first = help.find("\n  " + std::string(key.name)) != std::string::npos;
    // Keys can share a line, as in "Up, Down": Up is found after the line's indent, Down after the
    // comma.
    EXPECT_TRUE(first || help.find(", " + std::string(key.name)) != std::string::npos) << key.name;
  }
  std::istringstream lines(help);
  // size() counts bytes without the newline, so a character outside ASCII would count more than
  // once towards the 80.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  // No ESC byte means no terminal control sequences, so the help stays readable when piped.
  EXPECT_EQ(help.find('\x1b'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Programs, Help, ::testing::ValuesIn(kHelpCases),
                         [](const auto& info) { return std::string(info.param.kind); });

}  // namespace
}  // namespace runtime
