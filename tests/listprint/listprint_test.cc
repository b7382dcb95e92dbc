// SPDX-License-Identifier: MIT
// listprint on the emulated PC: the console texts, the answer, the printer's bytes and the exit
// code.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "listprint/listprint.h"
#include "platform/emu/machine.h"
#include "tests/support/fixture_image.h"
#include "tests/support/printed_document.h"
#include "tests/support/run_program.h"

namespace {

// Runs listprint_main on the emulated PC with one scripted key and compares what it left in the
// machine with what the fixtures predict. A test passes an image and an answer to run_listprint,
// which returns the exit, then reads the printer's bytes, the write count and the console from the
// one global emu::machine(), so those reads must follow the run. The failure tests also set
// printer faults through the prepare hook. CONSOLE is the whole console output whatever the
// answer: its title is 58 characters padded by 102 to 160, two rows of 80.
const std::string CONSOLE = "\r\nPreisliste f\x81r WUPPO Programme drucken (eine DIN-A4-Seite)" +
                            std::string(102, ' ') + "\r\n\r\nDrucker bereit? j/n : ";

// TAB only, empty, line drawing, markup, a TAB inside, a full 80-byte line.
const std::vector<std::string> LINES = {"Preise 2024",
                                        "\t",
                                        "",
                                        "\xC9\xCD\xCD\xBB \xB3\xDB\xB3",
                                        "\xE0"
                                        "Fett\xE0 und \xE2"
                                        "anders\xE2",
                                        "Name\tDM 49,-",
                                        std::string(80, '-')};

// One write per non-empty expanded line, one per line end, one for the form feeds.
int write_count(const std::vector<std::string>& lines) {
  // Starts at 1 for the form feeds. LINES has six non-empty lines and one empty one, so 1 + 6 * 2
  // + 1 = 14. The lines can be counted unexpanded, since expanding a TAB never makes a line empty.
  int count = 1;
  for (const std::string& line : lines) count += line.empty() ? 1 : 2;
  return count;
}

std::string printed() {
  const std::vector<uint8_t>& bytes = emu::machine().memory.printer;
  return {bytes.begin(), bytes.end()};
}

std::string console() {
  const std::vector<uint8_t>& bytes = emu::machine().console_output;
  return {bytes.begin(), bytes.end()};
}

struct Answer {
  const char* what;
  std::function<void(emu::Machine&)> give;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Answer;
// without it a failing case would show the parameter as raw bytes.
void PrintTo(const Answer& answer, std::ostream* out) { *out << answer.what; }

// listprint given one answer: the run ends when it waits a second time.
std::optional<emu::ProgramExit> run_listprint(
    const std::vector<uint8_t>& image, const std::function<void(emu::Machine&)>& answer,
    const std::function<void(emu::Machine&)>& prepare = {}) {
  // An empty result means the program was still waiting for input, so the tests assert on it
  // before they read the code.
  emu::Script script;
  script.input(answer);
  return emu::run_program(listprint_main, image, script, {.prepare = prepare});
}

class ListprintYes : public ::testing::TestWithParam<Answer> {};

TEST_P(ListprintYes, PrintsEveryLineExpandedThenTwoFormFeeds) {
  const auto exit = run_listprint(fixture::image(LINES), GetParam().give);
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->code, 0);
  EXPECT_EQ(printed(), fixture::printout(LINES, true));
  // Pins how the output is split into writes, which the byte comparison alone cannot see.
  EXPECT_EQ(emu::machine().memory.printer_writes, write_count(LINES));
  EXPECT_EQ(console(), CONSOLE);  // nothing after the prompt, the answer not echoed
}

// An extended key counts by its code: 6Ah is 'j' and 4Ah is 'J', so both are a yes just as the
// typed letters are.
INSTANTIATE_TEST_SUITE_P(
    Answers, ListprintYes,
    ::testing::Values(Answer{"j", [](emu::Machine& m) { m.type("j"); }},
                      Answer{"J", [](emu::Machine& m) { m.type("J"); }},
                      Answer{"Extended6A", [](emu::Machine& m) { m.press(0x6A); }},
                      Answer{"Extended4A", [](emu::Machine& m) { m.press(0x4A); }}),
    [](const auto& info) { return std::string(info.param.what); });

class ListprintNo : public ::testing::TestWithParam<Answer> {};

TEST_P(ListprintNo, PrintsNothingAndShowsOnlyTitleAndPrompt) {
  const auto exit = run_listprint(fixture::image(LINES), GetParam().give);
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->code, 0);
  // Stricter than finding no printed bytes, because failed writes are counted too.
  EXPECT_EQ(emu::machine().memory.printer_writes, 0);
  EXPECT_EQ(console(), CONSOLE);
  EXPECT_TRUE(emu::machine().keyboard.empty());  // one key read, no more
}

// AltJ sends 24h, the scan code of the J key and not the letter's code, so it is a no.
INSTANTIATE_TEST_SUITE_P(Answers, ListprintNo,
                         ::testing::Values(Answer{"n", [](emu::Machine& m) { m.type("n"); }},
                                           Answer{"Enter", [](emu::Machine& m) { m.type("\r"); }},
                                           Answer{"Esc", [](emu::Machine& m) { m.type("\x1b"); }},
                                           Answer{"Space", [](emu::Machine& m) { m.type(" "); }},
                                           Answer{"k", [](emu::Machine& m) { m.type("k"); }},
                                           Answer{"F1", [](emu::Machine& m) { m.press(0x3B); }},
                                           Answer{"AltJ", [](emu::Machine& m) { m.press(0x24); }}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ListprintFailure, FailedWriteDoesNotStopTheRestAndGivesExitCode1) {
  const auto exit = run_listprint(
      fixture::image(LINES), [](emu::Machine& m) { m.type("j"); },
      [](emu::Machine& m) {
        m.memory.printer_fail_at = 1;  // the first line's CR LF
        // Only write 1 fails; the later ones reach the printer again.
        m.memory.printer_fail_sticky = false;
      });
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->code, 1);
  EXPECT_EQ(emu::machine().memory.printer_writes, write_count(LINES));
  std::string expected = fixture::printout(LINES, true);
  // Writes are numbered from 0: write 0 is the text "Preise 2024", write 1 its line end. The text
  // has no TAB, so its 11 bytes are printed unchanged and the two lost bytes stand at offset 11.
  expected.erase(LINES[0].size(), 2);
  EXPECT_EQ(printed(), expected);
  EXPECT_EQ(console(), CONSOLE);  // no message of its own
}

TEST(ListprintFailure, PrinterFailingThroughoutStillGetsEveryWrite) {
  const auto exit = run_listprint(
      fixture::image(LINES), [](emu::Machine& m) { m.type("j"); },
      [](emu::Machine& m) { m.memory.printer_fail_at = 0; });
  // The fault starts at write 0 and lasts, so nothing is printed, yet the count shows that the
  // program goes on to the form feeds.
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->code, 1);
  EXPECT_EQ(emu::machine().memory.printer_writes, write_count(LINES));
  EXPECT_EQ(printed(), "");
}

TEST(ListprintFailure, ShortWriteGivesExitCode1) {
  const auto exit = run_listprint(
      fixture::image(LINES), [](emu::Machine& m) { m.type("j"); },
      [](emu::Machine& m) { m.memory.printer_short_by = 1; });
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->code, 1);
  // The full count and no more: a short write is neither retried nor a reason to stop.
  EXPECT_EQ(emu::machine().memory.printer_writes, write_count(LINES));
}

TEST(ListprintDocument, DeliveredPriceListPrintsAllItsLines) {
  const std::vector<uint8_t> image = fixture::delivered("preisdr");
  std::vector<std::string> lines;
  const uint16_t count = fixture::header_of(image).line_count;
  // Each line is a length byte and then its text, the first at offset 45. A length of 11 there
  // puts the text at 46 to 56 and the next length at 57; a length of 0 gives an empty line. The
  // walk relies on the last line ending exactly at the end of the image.
  for (size_t at = 45; at < image.size(); at += 1 + image[at])
    lines.emplace_back(image.begin() + at + 1, image.begin() + at + 1 + image[at]);
  // The header's count and the lines found by walking must agree before the printout is compared.
  ASSERT_EQ(count, 55);
  ASSERT_EQ(lines.size(), 55u);
  const auto exit = run_listprint(image, [](emu::Machine& m) { m.type("j"); });
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->code, 0);
  EXPECT_EQ(printed(), fixture::printout(lines, true));
}

}  // namespace
