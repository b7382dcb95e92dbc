// The independent image check finds each broken rule in an image's bytes.
#include "tools/docbuild/image_validator.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/fixture_image.h"

namespace docbuild {
namespace {

// One way to break an image: lines makes a valid image for program, change damages its bytes in
// place, and fault is the complete message expected afterwards.
struct Corruption {
  const char* name;
  Program program;
  std::vector<std::string> lines;
  std::function<void(std::vector<uint8_t>&)> change;
  std::string fault;
};
// GoogleTest finds this by argument type and prints the case's name instead of a dump of the
// struct's bytes.
void PrintTo(const Corruption& c, std::ostream* os) { *os << c.name; }

// Changes only the count in bytes 3 and 4, low byte first; a case that needs matching records has
// to add or remove them itself.
void set_line_count(std::vector<uint8_t>& image, unsigned n) {
  image[3] = static_cast<uint8_t>(n);
  image[4] = static_cast<uint8_t>(n >> 8);
}

class ImageFaults : public ::testing::TestWithParam<Corruption> {};

TEST_P(ImageFaults, AreFound) {
  const Corruption& c = GetParam();
  std::vector<uint8_t> image = fixture::image(c.lines);
  // The undamaged image must pass first, or the fault found below could come from the fixture and
  // not from the change.
  ASSERT_EQ(image_fault(image, 45, c.program), std::nullopt);
  c.change(image);
  // Only the first fault is returned, so a change may break later rules too, but none that is
  // checked earlier.
  EXPECT_EQ(image_fault(image, 45, c.program), c.fault);
}

// Two records of 5 bytes each, a length byte and four characters: this is why a count of 1 leaves
// 5 bytes over.
const std::vector<std::string> kTwo = {"eins", "zwei"};
const auto kNoChange = [](std::vector<uint8_t>&) {};

// The offsets count from image byte 0: i[45] is the first record's length byte and i[46] its first
// character. i[8] is the first markup character, so changing it makes the E0h in the line an
// ordinary character that takes the 81st cell.
const Corruption kCorruptions[] = {
    {"NoLines", Program::pageview, kTwo,
     [](auto& i) {
       set_line_count(i, 0);
       i.resize(45);
     },
     "line_count is 0"},
    {"CountTooHigh", Program::pageview, kTwo, [](auto& i) { set_line_count(i, 3); },
     "the image ends after 2 of 3 records"},
    {"CountTooLow", Program::pageview, kTwo, [](auto& i) { set_line_count(i, 1); },
     "5 bytes follow the last of 1 records"},
    {"RecordPastTheEnd", Program::pageview, kTwo, [](auto& i) { i.pop_back(); },
     "line 2: record runs past the end of the image"},
    {"Wide",
     Program::listview,
     {std::string(80, 'x')},
     [](auto& i) {
       // The length byte grows along with the record, so the record still ends where the image
       // does and only its width is wrong.
       i[45] = 81;
       i.push_back('x');
     },
     "line 1: 81 cells wide"},
    {"TabWide",
     Program::listview,
     {std::string(72, 'x') + "\t"},
     [](auto& i) {
       // 72 characters and a TAB of 8 cells fill 80 cells; the added y makes 81.
       i[45] += 1;
       i.push_back('y');
     },
     "line 1: 81 cells wide"},
    {"MarkupOfTheHeader",
     Program::listview,
     {std::string(80, 'x') + "\xE0"},
     [](auto& i) { i[8] = 0xE1; },
     "line 1: 81 cells wide"},
    {"PlainText",
     Program::pageview,
     {std::string(10, '\t') + std::string(48, '\xE0')},
     [](auto& i) {
       // 10 TABs and 48 markup characters give 80 + 48 = 128 plain bytes. One more markup
       // character makes 129 while the width stays at 80 cells.
       i[45] += 1;
       i.push_back(0xE0);
     },
     "line 1: plain text of 129 bytes"},
    {"PageviewLimit", Program::pageview, std::vector<std::string>(6144, "z"),
     [](auto& i) {
       set_line_count(i, 6145);
       i.insert(i.end(), {1, 'z'});
     },
     "line_count 6145 is more than pageview's 6144"},
    {"ListprintMarkup",
     Program::listprint,
     {"Preis"},
     [](auto& i) { i[47] = 0xE0; },
     "line 1: markup character in listprint"},
    {"ListprintLength",
     Program::listprint,
     {std::string(9, '\t') + std::string(8, '-')},
     [](auto& i) {
       // 9 × 8 + 8 = 80 plain bytes before the change, 81 after it.
       i[45] += 1;
       i.push_back('-');
     },
     "line 1: plain text of 81 bytes in listprint"},
    {"ExportNameUnended", Program::pageview, kTwo,
     [](auto& i) {
       // Bytes 31 to 44 are the whole export_name field, so no 00h is left in it.
       for (int k = 31; k < 45; ++k) i[k] = 'A';
     },
     "export_name has no ending 00h"},
    {"ExportNameFill", Program::pageview, kTwo, [](auto& i) { i[44] = 'X'; },
     "export_name is not filled with 00h after its end"},
    {"ExportNamePath", Program::pageview, kTwo, [](auto& i) { i[31] = '/'; },
     "export_name '/NFOTXT.TXT' holds a path; give a plain file name"},
    {"Reserved", Program::pageview, kTwo, [](auto& i) { i[16] = ' '; },
     "reserved_text is not 0Dh 0Ah and 14 blanks"},
    {"Reaches64K", Program::listview, fixture::numbered_lines(1),
     [](auto& i) {
       // 65280 + 256 bytes of PSP is exactly 65536. The size is checked before the records, so the
       // filler is not read as records.
       i.resize(65280, 'x');
       set_line_count(i, 1);
     },
     "image of 65280 bytes and the PSP reach 64 KB"},
    {"ListviewLimit", Program::listview, std::vector<std::string>(32767, ""),
     [](auto& i) {
       // An empty line is a single 00h length byte, so one more 00h is the 32768th record.
       set_line_count(i, 32768);
       i.push_back(0);
     },
     "line_count 32768 is more than listview's 32767"},
};

// The case names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Validator, ImageFaults, ::testing::ValuesIn(kCorruptions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageValidator, AcceptsWhatTheProgramsTake) {
  // Empty records, anchors, pair 4 bytes and a listview document past 6144 lines are all fine.
  EXPECT_EQ(
      image_fault(fixture::image({"", std::string("\x00\xFF\xF1", 3), ""}), 45, Program::pageview),
      std::nullopt);
  EXPECT_EQ(image_fault(fixture::image(std::vector<std::string>(7000, "z")), 45, Program::listview),
            std::nullopt);
  // The records may start past the header, where a program's code lies.
  std::vector<uint8_t> image = fixture::image({"eins"});
  // The 100 bytes put in after the header move the record from 45 to 145 and make the image 150
  // bytes long.
  image.insert(image.begin() + 45, 100, 0x90);
  EXPECT_EQ(image_fault(image, 145, Program::listprint), std::nullopt);
  // 44 is the last byte of the header, one below the lowest start allowed.
  EXPECT_EQ(image_fault(image, 44, Program::listprint), "records_start 44 lies outside 45..150");
  EXPECT_EQ(image_fault(std::vector<uint8_t>(44, 0), 45, Program::listprint),
            "image of 44 bytes has no room for the header");
}

}  // namespace
}  // namespace docbuild
