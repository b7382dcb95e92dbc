#include "tests/listview/listview_fixture.h"

#include "listview/listview.h"

namespace listview_test {

std::optional<emu::ProgramExit> run_listview(const std::vector<uint8_t>& image, emu::Script& script,
                                             emu::Display display, bool mouse,
                                             const std::function<void(emu::Machine&)>& prepare) {
  emu::Machine& m = emu::machine();
  m.reset(display, mouse);
  m.load_image(image);
  if (prepare) prepare(m);
  script.attach(m);
  return emu::run_program(listview_main);
}

int line_in_row(int row) {
  std::string text = emu::machine().row_chars(row);
  const size_t end = text.find_last_not_of(std::string(" \0", 2));
  text.erase(end == std::string::npos ? 0 : end + 1);
  if (text.rfind("Zeile ", 0) != 0) return -1;
  return std::stoi(text.substr(6));
}

std::string page_mismatch(int first, int count, uint8_t cleared_attr) {
  const emu::Machine& m = emu::machine();
  for (int row = 0; row < count; ++row) {
    if (line_in_row(row) != first + row)
      return "row " + std::to_string(row) + " shows \"" + emu::screen_row(m, row) +
             "\", not line " + std::to_string(first + row);
  }
  for (int row = count; row < 24; ++row) {
    for (int column = 0; column < 80; ++column) {
      if (m.cell(row, column) != emu::Cell{0x00, cleared_attr})
        return "row " + std::to_string(row) + " is not cleared: \"" + emu::screen_row(m, row) +
               "\"";
    }
  }
  return {};
}

std::string status_text() {
  return std::string(
      " Aktive Tasten :      \x18\x19      Pos1      End      Bild\x18/Bild\x19"
      "      ESC= Abbruch ");
}

}  // namespace listview_test
