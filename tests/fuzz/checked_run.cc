// SPDX-License-Identifier: MIT
#include "tests/fuzz/checked_run.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "listprint/listprint.h"
#include "listview/listview.h"
#include "tests/fuzz/image_invariants.h"
#include "viewer/pageview.h"
#include "viewer/viewer_state.h"

namespace fuzz {
namespace {

constexpr uint16_t RECORDS_START = 45;
constexpr uint8_t PSP_CANARY = 0xA5;
constexpr size_t EXPAND_BUFFER_OFFSET = 0x80;
constexpr int STATUS_ROW = 24;
constexpr int EXIT_BY_BREAK = 130;

using Row = std::array<emu::Cell, 80>;

Row status_row(const emu::Machine& m) {
  Row row;
  for (int column = 0; column < 80; ++column) row[column] = m.cell(STATUS_ROW, column);
  return row;
}

std::string describe(const Row& row) {
  std::string text;
  for (const emu::Cell& cell : row) text += cell.ch == 0 ? ' ' : static_cast<char>(cell.ch);
  return "'" + text + "'";
}

// What is watched while the program runs.
class Watch {
 public:
  Watch(const RunSetup& setup, emu::Machine& m)
      : setup_(setup), m_(m), line_count_(image_line_count(setup.image)) {}

  // Each time the program waits for the user: every key before has been handled in full.
  void after_key() {
    if (setup_.program == Program::listprint) return;  // it has no page and no status row
    if (viewer.page_top >= line_count_ && viewer.page_top != 0) {
      throw Violation("page_top " + std::to_string(viewer.page_top) + " in a document of " +
                      std::to_string(line_count_) + " lines");
    }
    // A visible cursor means a field is being typed on the status row.
    if (m_.cursor_visible()) return;
    const Row now = status_row(m_);
    if (!status_) {
      const uint8_t attr = setup_.image[6];
      for (int column = 0; column < 79; ++column) {
        if (now[column].attr != attr)
          throw Violation("status row not drawn in status_attr: " + describe(now));
      }
      status_ = now;
    } else if (now != *status_) {
      throw Violation("status row " + describe(now) + ", drawn as " + describe(*status_));
    }
    // With the cursor back on the status row no window or question covers the page.
    if (m_.cursor_row == STATUS_ROW) check_page();
  }

  void at_end(const std::optional<emu::ProgramExit>& exit) {
    if (!std::equal(m_.image.begin(), m_.image.end(), setup_.image.begin(), setup_.image.end())) {
      throw Violation("the image was written");
    }
    for (size_t i = 0; i < EXPAND_BUFFER_OFFSET; ++i) {
      if (m_.psp[i] != PSP_CANARY) throw Violation("PSP byte " + std::to_string(i) + " written");
    }
    if (exit) check_exit(*exit);
    if (setup_.program == Program::listprint) check_listprint_console();
    if (!setup_.faults.any()) check_output();
  }

 private:
  // Rows 0 to 23 show the lines from page_top as glyphs: a TAB as 8 blanks, markup characters
  // as nothing, then the 00h cells of the cleared text area. Only attributes tell a search hit.
  void check_page() {
    if (line_starts_.empty()) {
      size_t pos = RECORDS_START;
      for (unsigned i = 0; i < line_count_; ++i) {
        line_starts_.push_back(pos);
        pos += 1 + setup_.image[pos];
      }
    }
    const uint8_t markup[3] = {setup_.image[8], setup_.image[10], setup_.image[12]};
    for (int row = 0; row < STATUS_ROW; ++row) {
      std::string expected;
      const unsigned line = viewer.page_top + static_cast<unsigned>(row);
      if (line < line_count_) {
        const size_t pos = line_starts_[line];
        for (size_t i = 1; i <= setup_.image[pos]; ++i) {
          const uint8_t b = setup_.image[pos + i];
          if (b == 0x09) {
            expected.append(8, ' ');
          } else if (b != markup[0] && b != markup[1] && b != markup[2]) {
            expected += static_cast<char>(b);
          }
        }
      }
      expected.resize(80, '\0');
      const uint8_t* cells =
          (m_.active_segment() == VIDEO_MONO ? m_.mono_memory : m_.colour_memory).data() +
          row * 160;
      for (int column = 0; column < 80; ++column) {
        if (cells[2 * column] != static_cast<uint8_t>(expected[column])) {
          Row shown;
          for (int c = 0; c < 80; ++c) shown[c] = m_.cell(row, c);
          throw Violation("row " + std::to_string(row) + " shows " + describe(shown) +
                          " for line " + std::to_string(line) + " (page_top " +
                          std::to_string(viewer.page_top) + ")");
        }
      }
    }
  }

  // The title block (164 bytes) and the question, nothing before, between or after.
  void check_listprint_console() const {
    static constexpr std::string_view QUESTION = "\r\nDrucker bereit? j/n : ";
    const std::vector<uint8_t>& out = m_.console_output;
    if (out.size() != 164 + QUESTION.size() ||
        !std::equal(QUESTION.begin(), QUESTION.end(),
                    out.end() - static_cast<std::ptrdiff_t>(QUESTION.size()))) {
      throw Violation("listprint wrote " + std::to_string(out.size()) + " bytes to the console");
    }
  }

  void check_exit(const emu::ProgramExit& exit) const {
    if (exit.by_break) {
      if (exit.code != EXIT_BY_BREAK)
        throw Violation("break ended with code " + std::to_string(exit.code));
      return;
    }
    // Only a failed device write ends a program with 1; listview writes nothing.
    const bool may_fail = setup_.faults.any() && setup_.program != Program::listview;
    if (exit.code != 0 && !(exit.code == 1 && may_fail)) {
      throw Violation("exit code " + std::to_string(exit.code));
    }
  }

  // With devices that work, every print and export is the whole document's plain text.
  void check_output() const {
    const std::vector<uint8_t>& printer = m_.memory.printer;
    if (printer.empty() && m_.memory.files.empty()) return;
    const std::vector<uint8_t> text = plain_text(setup_.image, RECORDS_START);
    if (setup_.program == Program::listprint) {
      std::vector<uint8_t> job = text;
      job.push_back(0x0C);
      job.push_back(0x0C);
      if (!printer.empty() && printer != job) throw Violation("printed text is not the document");
      return;
    }
    if (printer.size() % text.size() != 0) throw Violation("printed a part of the document");
    for (size_t at = 0; at < printer.size(); at += text.size()) {
      if (!std::equal(text.begin(), text.end(),
                      printer.begin() + static_cast<std::ptrdiff_t>(at))) {
        throw Violation("printed text is not the document");
      }
    }
    for (const auto& [name, bytes] : m_.memory.files) {
      if (setup_.program != Program::pageview) throw Violation("created file " + name);
      const char* export_name = reinterpret_cast<const char*>(setup_.image.data() + 31);
      if (name != std::string(export_name, strnlen(export_name, 14)))
        throw Violation("created file " + name);
      if (bytes != text) throw Violation("exported text is not the document");
    }
  }

  const RunSetup& setup_;
  emu::Machine& m_;
  const uint16_t line_count_;
  std::optional<Row> status_;
  std::vector<size_t> line_starts_;  // of each record, found once
};

void (*entry(Program program))() {
  switch (program) {
    case Program::pageview: return pageview_main;
    case Program::listview: return listview_main;
    case Program::listprint: return listprint_main;
  }
  return pageview_main;
}

}  // namespace

void read_machine_setup(ByteReader& in, RunSetup& setup) {
  const uint8_t b = in.byte();
  constexpr emu::Display DISPLAYS[] = {emu::Display::ega_colour, emu::Display::ega_mono,
                                       emu::Display::cga, emu::Display::mda};
  setup.display = DISPLAYS[b & 3];
  setup.mouse = (b & 4) == 0;
  // Most runs have devices that work; the rest fail in one of four ways.
  switch ((b >> 3) & 7) {
    case 1: setup.faults.printer_fail_at = in.byte(); break;
    case 2: setup.faults.printer_short_by = static_cast<uint16_t>(1 + in.byte() % 4); break;
    case 3: setup.faults.create_fails = true; break;
    case 4: setup.faults.file_write_fail_at = in.byte(); break;
    default: break;
  }
}

RunOutcome run_checked(const RunSetup& setup, const NextInput& next) {
  emu::Machine& m = emu::machine();
  m.reset(setup.display, setup.mouse);
  // Exactly as long as the image: a read past its end lands in ASan's red zone.
  std::vector<uint8_t> image;
  image.reserve(setup.image.size());
  image.assign(setup.image.begin(), setup.image.end());
  m.load_image(std::move(image), RECORDS_START);
  if (m.image.capacity() != m.image.size()) m.image.shrink_to_fit();
  std::fill(m.psp.begin(), m.psp.begin() + EXPAND_BUFFER_OFFSET, PSP_CANARY);
  m.memory.printer_fail_at = setup.faults.printer_fail_at;
  m.memory.printer_short_by = setup.faults.printer_short_by;
  m.memory.create_fails = setup.faults.create_fails;
  m.memory.file_write_fail_at = setup.faults.file_write_fail_at;

  Watch watch(setup, m);
  RunOutcome outcome;
  m.on_input_wanted = [&] {
    watch.after_key();
    if (!next(m)) return false;
    ++outcome.inputs;
    return true;
  };
  try {
    outcome.exit = emu::run_program(entry(setup.program));
  } catch (...) {
    m.on_input_wanted = nullptr;
    throw;
  }
  m.on_input_wanted = nullptr;
  watch.at_end(outcome.exit);
  return outcome;
}

}  // namespace fuzz
