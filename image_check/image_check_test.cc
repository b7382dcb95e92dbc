// SPDX-License-Identifier: MIT
// The image check finds each broken rule in an image's bytes and names it.
#include "image_check/image_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/fixture_image.h"

namespace image_check {
namespace {

struct Damage {
  const char* name;
  Program program;
  std::vector<std::string> lines;
  std::function<void(std::vector<uint8_t>&)> change;
  std::string fault;
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

void set_line_count(std::vector<uint8_t>& image, unsigned n) {
  image[3] = static_cast<uint8_t>(n);
  image[4] = static_cast<uint8_t>(n >> 8);
}

class ImageFaults : public ::testing::TestWithParam<Damage> {};

// Each image is whole before its change, so the change alone is what the check finds.
TEST_P(ImageFaults, AreFoundAndNamed) {
  const Damage& d = GetParam();
  std::vector<uint8_t> image = fixture::image(d.lines);
  ASSERT_EQ(image_fault(image, HEADER_END, d.program), std::nullopt);
  d.change(image);
  EXPECT_EQ(image_fault(image, HEADER_END, d.program), d.fault);
}

const std::vector<std::string> kThree = {"eins", "zwei", "drei"};

const Damage kDamages[] = {
    // The size of the whole.
    {"TooShortForTheHeader", Program::listprint, kThree, [](auto& i) { i.resize(44); },
     "the image of 44 bytes is too short for its header"},
    {"Reaches64K",
     Program::listview,
     {"x"},
     [](auto& i) { i.resize(MAX_IMAGE_BYTES + 1, 'x'); },
     "the image of 65280 bytes does not fit one 64 KB segment with the program segment prefix"},
    // The header.
    {"NoLines", Program::pageview, kThree,
     [](auto& i) {
       set_line_count(i, 0);
       i.resize(45);
     },
     "its header counts no lines"},
    {"PageviewLimit", Program::pageview, std::vector<std::string>(6144, "z"),
     [](auto& i) {
       set_line_count(i, 6145);
       i.insert(i.end(), {1, 'z'});
     },
     "its header counts 6145 lines, more than pageview's 6144"},
    {"ListviewLimit", Program::listview, std::vector<std::string>(32767, ""),
     [](auto& i) {
       set_line_count(i, 32768);
       i.push_back(0);
     },
     "its header counts 32768 lines, more than listview's 32767"},
    {"Reserved", Program::pageview, kThree, [](auto& i) { i[16] = ' '; },
     "its header's reserved text is not 0Dh 0Ah and 14 blanks"},
    {"ExportNameUnended", Program::pageview, kThree,
     [](auto& i) {
       for (int k = 31; k < 45; ++k) i[k] = 'A';
     },
     "its export file name has no ending 00h"},
    {"ExportNameFill", Program::pageview, kThree, [](auto& i) { i[44] = 'X'; },
     "its export file name is not filled with 00h after its end"},
    {"ExportNamePath", Program::pageview, kThree, [](auto& i) { i[31] = '/'; },
     "its export file name '/NFOTXT.TXT' holds a path; give a plain file name"},
    // The count against the records.
    {"CountPastTheRecords", Program::pageview, kThree, [](auto& i) { set_line_count(i, 6000); },
     "its header counts 6000 lines, but the records end after 3"},
    {"CountShortOfTheRecords", Program::pageview, kThree, [](auto& i) { set_line_count(i, 1); },
     "10 bytes follow its last line (line 1)"},
    {"LastRecordCut", Program::listview, kThree, [](auto& i) { i.pop_back(); },
     "line 3 runs past its end"},
    {"LengthPastTheEnd", Program::listprint, kThree, [](auto& i) { i[50] = 200; },
     "line 2 runs past its end"},
    // A line against the screen and the line buffer.
    {"Wide",
     Program::listview,
     {std::string(80, 'x')},
     [](auto& i) {
       i[45] = 81;
       i.push_back('x');
     },
     "line 1 is 81 cells wide, more than the screen's 80"},
    {"TabWide",
     Program::pageview,
     {std::string(73, 'x') + "a"},
     [](auto& i) { i[46] = TAB; },
     "line 1 is 81 cells wide, more than the screen's 80"},
    {"MarkupTakenFromTheHeader",
     Program::listview,
     {std::string(80, 'x') + "\xE0"},
     [](auto& i) { i[8] = 0xE1; },  // pair 1's character no longer E0h: E0h takes a cell
     "line 1 is 81 cells wide, more than the screen's 80"},
    {"PairFourTakesACell",
     Program::listview,
     {std::string(80, 'x')},
     [](auto& i) {
       i[45] = 81;
       i.push_back(0xF1);  // pair 4's character is no markup
     },
     "line 1 is 81 cells wide, more than the screen's 80"},
    {"PlainText",
     Program::pageview,
     {std::string(10, '\t') + std::string(48, '\xE0')},
     [](auto& i) {
       i[45] += 1;
       i.push_back(0xE0);
     },
     "line 1 expands to 129 bytes, more than the line buffer's 128"},
    // listprint prints its lines as they stand.
    {"ListprintMarkup",
     Program::listprint,
     {"Preis"},
     [](auto& i) { i[47] = 0xE0; },
     "line 1 holds a markup character, which listprint does not take"},
    {"ListprintLength",
     Program::listprint,
     {std::string(9, '\t') + std::string(8, '-')},
     [](auto& i) {
       i[45] += 1;
       i.push_back('-');
     },
     "line 1 is 81 cells wide, more than the screen's 80"},
};

INSTANTIATE_TEST_SUITE_P(Check, ImageFaults, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageCheck, AcceptsWhatTheProgramsTake) {
  // Empty records, anchors and pair 4 bytes; a listview document past pageview's 6144 lines;
  // a line of exactly 80 cells and 128 bytes of plain text.
  EXPECT_EQ(
      image_fault(fixture::image({"", std::string("\x00\xFF\xF1", 3), ""}), 45, Program::pageview),
      std::nullopt);
  EXPECT_EQ(image_fault(fixture::image(std::vector<std::string>(7000, "z")), 45, Program::listview),
            std::nullopt);
  EXPECT_EQ(image_fault(fixture::image({std::string(10, '\t') + std::string(48, '\xE0')}), 45,
                        Program::pageview),
            std::nullopt);
  // The largest image there is room for: empty records up to the limit.
  std::vector<uint8_t> largest = fixture::image({""});
  largest.resize(MAX_IMAGE_BYTES, 0);
  set_line_count(largest, static_cast<unsigned>(MAX_IMAGE_BYTES - 45));
  EXPECT_EQ(image_fault(largest, 45, Program::listprint), std::nullopt);
}

TEST(ImageCheck, RecordsStartWhereTheProgramsCodeEnds) {
  std::vector<uint8_t> image = fixture::image({"eins"});
  image.insert(image.begin() + 45, 100, 0x90);
  EXPECT_EQ(image_fault(image, 145, Program::listprint), std::nullopt);
  EXPECT_EQ(image_fault(image, 44, Program::listprint),
            "its line records start at 44, outside the image's 45 to 150");
  EXPECT_EQ(image_fault(image, 151, Program::listprint),
            "its line records start at 151, outside the image's 45 to 150");
  // Started a record too late, the walk reads the code's bytes as lines.
  EXPECT_NE(image_fault(image, 45, Program::listprint), std::nullopt);
}

}  // namespace
}  // namespace image_check
