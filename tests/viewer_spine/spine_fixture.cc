/*
 * Runs pageview on a freshly reset emulated PC and reads rows back as text; the readers see the
 * screen the latest run left.
 */
#include "tests/viewer_spine/spine_fixture.h"

#include "viewer/pageview.h"

namespace spine {

std::optional<emu::ProgramExit> run_pageview(const std::vector<uint8_t>& image, emu::Script& script,
                                             emu::Display display, bool mouse) {
  emu::Machine& m = emu::machine();
  m.reset(display, mouse);
  m.load_image(image);
  script.attach(m);
  return emu::run_program(pageview_main);
}

std::string row_text(int row) {
  std::string text = emu::machine().row_chars(row);
  // The length 2 is needed: without it the string would end at the NUL and cleared cells would
  // stay.
  const size_t end = text.find_last_not_of(std::string(" \0", 2));
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

int line_in_row(int row) {
  const std::string text = row_text(row);
  if (text.rfind("Zeile ", 0) != 0) return -1;
  return std::stoi(text.substr(6));
}

}  // namespace spine
