// SPDX-License-Identifier: MIT
// The field editor on the emulated PC: what is stored, echoed and rubbed out, and how an entry
// ends.
#include "input/field_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/emu/machine.h"

namespace {

constexpr InputField DIGITS{3, 0, {}, '0', '9'};
constexpr InputField TEXT{12, 0, {}, 0x20, 0xFE};  // the search text's range
constexpr uint8_t STATUS_ATTR = 0x4E;

// The status row as the viewer leaves it before an entry: its cells in status_attr, the cursor
// where the first character goes.
emu::Machine& prepared_machine(uint8_t column) {
  emu::Machine& m = emu::machine();
  m.reset();
  for (int c = 0; c < 80; ++c) {
    m.colour_memory[(24 * 80 + c) * 2] = '.';
    m.colour_memory[(24 * 80 + c) * 2 + 1] = STATUS_ATTR;
  }
  m.cursor_row = 24;
  m.cursor_column = column;
  return m;
}

std::string stored(const InputField& field) {
  return std::string(reinterpret_cast<const char*>(field.chars), field.length);
}

struct EntryCase {
  const char* name;
  InputField field;
  std::string keys;  // DOS bytes; an extended key as 00h and its code
  bool cancelled;
  std::string stored;
  std::string echoed;
  int cursor_column;        // after the entry, started at column 51
  std::string unread = "";  // keys the entry left on the keyboard
};

class EditField : public testing::TestWithParam<EntryCase> {};

TEST_P(EditField, StoresEchoesAndEnds) {
  const EntryCase& c = GetParam();
  emu::Machine& m = prepared_machine(51);
  m.type(c.keys);
  InputField field = c.field;
  EXPECT_EQ(edit_field(field), c.cancelled);
  EXPECT_EQ(stored(field), c.stored);
  EXPECT_EQ(std::string(m.console_output.begin(), m.console_output.end()), c.echoed);
  EXPECT_EQ(m.cursor_row, 24);
  EXPECT_EQ(m.cursor_column, c.cursor_column);
  EXPECT_EQ(std::string(m.keyboard.begin(), m.keyboard.end()), c.unread);
  EXPECT_EQ(m.bells, 0);  // an ignored key makes no sound
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditField,
    testing::Values(
        EntryCase{"EnterEnds", DIGITS, "7\r", false, "7", "7", 52},
        EntryCase{"FullFieldEndsWithoutEnter", DIGITS, "1234", false, "123", "123", 54, "4"},
        EntryCase{"EnterAtOnce", DIGITS, "\r", false, "", "", 51},
        EntryCase{"EscKeepsWhatWasTyped", DIGITS, "12\x1b", true, "12", "12", 53},
        EntryCase{"BackspaceDropsTheLast", DIGITS, "12\b5\r", false, "15", "125", 53},
        EntryCase{"BackspaceOnEmptyField", DIGITS, "\b\b3\r", false, "3", "3", 52},
        EntryCase{"BackspaceGivesThePlaceBack", DIGITS, "12\b34", false, "134", "1234", 54},
        EntryCase{"LettersAndSpaceIgnored", DIGITS, "a 4Z\r", false, "4", "4", 52},
        EntryCase{"ExtendedKeysIgnored", DIGITS, std::string("\0H\0;1\r", 6), false, "1", "1", 52},
        // The code after 00h is thrown away even when the field would accept it.
        EntryCase{"ExtendedCodeNeverStored", DIGITS,
                  std::string("\0"
                              "5\r",
                              3),
                  false, "", "", 51},
        EntryCase{"SearchRangeEnds", TEXT, "\x1f\x20\xfe\xff\r", false, "\x20\xfe", "\x20\xfe", 53},
        EntryCase{"TwelveCharactersEndTheSearchText", TEXT, "abcdefghijklm", false, "abcdefghijkl",
                  "abcdefghijkl", 63, "m"}),
    [](const testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

TEST(EditField, BackspaceLeavesASpaceInTheCellsAttribute) {
  emu::Machine& m = prepared_machine(51);
  m.type("12\b");
  m.on_input_wanted = [&] {
    EXPECT_EQ(m.cell(24, 51), (emu::Cell{'1', STATUS_ATTR}));
    EXPECT_EQ(m.cell(24, 52), (emu::Cell{' ', STATUS_ATTR}));
    EXPECT_EQ(m.cursor_column, 52);
    m.type("5\r");
    m.on_input_wanted = nullptr;
    return true;
  };
  InputField field = DIGITS;
  EXPECT_FALSE(edit_field(field));
  EXPECT_EQ(stored(field), "15");
  EXPECT_EQ(m.cell(24, 52), (emu::Cell{'5', STATUS_ATTR}));  // echoed where the 2 was rubbed out
}

TEST(EditField, BackspaceStopsAtColumnZero) {
  emu::Machine& m = prepared_machine(0);
  m.type("1");
  m.cursor_column = 0;
  // The echo moved the cursor to column 1; put it back to 0 as if the entry began at the edge.
  m.on_input_wanted = [&] {
    m.cursor_column = 0;
    m.type("\b\r");
    m.on_input_wanted = nullptr;
    return true;
  };
  InputField field = DIGITS;
  EXPECT_FALSE(edit_field(field));
  EXPECT_EQ(m.cursor_column, 0);
  EXPECT_EQ(m.cell(24, 0), (emu::Cell{' ', STATUS_ATTR}));
  EXPECT_EQ(field.length, 0);
}

TEST(EditField, NewEntryStartsAtPlaceZero) {
  prepared_machine(51).type("98\r");
  InputField field = DIGITS;
  edit_field(field);
  emu::machine().type("4\r");
  edit_field(field);
  EXPECT_EQ(stored(field), "4");
  EXPECT_EQ(field.chars[1], '8');  // the old places beyond the new length are left as they were
}

}  // namespace
