// SPDX-License-Identifier: MIT
#include "tests/scenarios/shared_scenarios.h"

#include <gtest/gtest.h>

#include <memory>

#include "docimage/document_image.h"
#include "listprint/listprint.h"
#include "listview/listview.h"
#include "platform/dos/code_image.h"
#include "tests/dos/dos_pc.h"
#include "tests/dos/dos_programs.h"
#include "tests/support/fixture_image.h"
#include "viewer/pageview.h"

namespace scenarios {
namespace {

// 4000 bytes are 25 rows of 80 cells, each a character and its attribute. The bytes are copied,
// since the program goes on to overwrite the video memory.
Snapshot snapshot(const emu::Machine& m) {
  Snapshot s;
  const uint8_t* video = emu::machine().video_bytes(m.active_segment());
  s.screen.assign(video, video + 4000);
  s.cursor_row = m.cursor_row;
  s.cursor_column = m.cursor_column;
  s.cursor_start = m.cursor_start;
  s.cursor_end = m.cursor_end;
  return s;
}

void (*entry_of(docbuild::Program program))() {
  switch (program) {
    case docbuild::Program::pageview: return pageview_main;
    case docbuild::Program::listview: return listview_main;
    case docbuild::Program::listprint: return listprint_main;
  }
  return nullptr;
}

uint16_t records_start() { return HEADER_END; }

constexpr size_t STACK_TOP = 0xFFFC;  // the start-up's ESP

// Records have no index: each is a length byte and its text, so the walk adds 1 + length per line.
// After lines of 5 and 0 bytes, record 2 starts 7 bytes in. The index is not checked against the
// line count.
const uint8_t* record_at(const Subject& subject, uint16_t index) {
  const uint8_t* p = subject.host_image.data() + records_start();
  for (uint16_t i = 0; i < index; ++i) p += 1 + p[0];
  return p;
}

// What a DOS run must leave as it was: the document, and everything between the end of the
// image and .bss (the stack and .bss lie above). Returns how deep the stack went.
int check_segment(const dospc::Segment& segment, const Subject& subject) {
  const docbuild::DosCodeImage code = dostest::code_image(subject.program);
  const size_t image_size = subject.exe.size() - docbuild::MZ_HEADER_BYTES;
  const size_t image = dos_image::LOAD_OFFSET;
  // Memory and file hold the same image at different offsets: behind LOAD_OFFSET in the segment,
  // behind the MZ header in the .EXE. Only the first difference is reported.
  for (size_t i = code.records_start; i < image_size; ++i) {
    if (segment[image + i] != subject.exe[docbuild::MZ_HEADER_BYTES + i]) {
      ADD_FAILURE() << "the program changed its document at image byte " << i;
      break;
    }
  }
  // Relies on the segment being filled with FILL_BYTE before the run; a byte that differs was
  // written by it.
  for (size_t i = image + image_size; i < image + code.image_limit; ++i) {
    if (segment[i] != dospc::FILL_BYTE) {
      ADD_FAILURE() << "the program wrote at " << i << ", between its image and .bss";
      break;
    }
  }
  // A 16-bit little-endian word of the code image: bytes 0x34, 0x12 give 0x1234.
  const uint16_t stack_bottom =
      static_cast<uint16_t>(code.bytes[dos_image::STACK_BOTTOM_OFFSET] |
                            code.bytes[dos_image::STACK_BOTTOM_OFFSET + 1] << 8);
  size_t lowest = STACK_TOP;
  // Searches upwards from the bottom, so the first changed byte is the deepest one the stack
  // reached. With 0xFF00 as the lowest, the result is 0xFFFC - 0xFF00 = 252 bytes; an untouched
  // stack gives 0.
  for (size_t i = stack_bottom; i < STACK_TOP; ++i) {
    if (segment[i] != dospc::FILL_BYTE) {
      lowest = i;
      break;
    }
  }
  if (lowest == stack_bottom)
    ADD_FAILURE() << "the stack reached its bottom at " << stack_bottom << " (.bss)";
  return static_cast<int>(STACK_TOP - lowest);
}

}  // namespace

Subject delivered(const std::string& exe_name, docbuild::Program program,
                  const std::string& document) {
  return {exe_name, program, fixture::delivered(document), dostest::delivery(exe_name)};
}

Subject made(const std::string& name, docbuild::Program program, std::vector<uint8_t> host_image) {
  // Must come before the return, which moves host_image away.
  std::vector<uint8_t> exe = dostest::exe_for(program, host_image);
  return {name, program, std::move(host_image), std::move(exe)};
}

// This and the other step makers capture by value, as the step is played long after the call that
// made it.
Step key(uint8_t scan_code) {
  return [=](emu::Script& s, const Subject&) { s.key(scan_code); };
}
Step type(std::string text) {
  return [=](emu::Script& s, const Subject&) { s.type(text); };
}
Step click(int button) {
  return [=](emu::Script& s, const Subject&) { s.click(button); };
}
Step move(int vertical) {
  return [=](emu::Script& s, const Subject&) { s.mouse_move(0, vertical); };
}

// Both runners share one machine, so it is reset first and the failure injection is set after
// that. Before each step goes an expectation that takes a snapshot, which gives the numbering the
// checks use. The script is attached once it is complete.
Outcome run(const Scenario& scenario, const Subject& subject, Runner runner) {
  emu::Machine& m = emu::machine();
  m.reset(scenario.display, scenario.mouse);
  if (scenario.devices) scenario.devices(m.memory);
  Outcome out;
  emu::Script script;
  for (const Step& step : scenario.steps) {
    script.expect([&] { out.snapshots.push_back(snapshot(m)); });
    step(script, subject);
  }
  script.attach(m);
  std::optional<emu::ProgramExit> exit;
  if (runner == Runner::native) {
    m.load_image(subject.host_image);
    exit = emu::run_program(entry_of(subject.program));
  } else {
    // On the heap, since a whole DOS segment is large for a stack frame.
    auto segment = std::make_unique<dospc::Segment>();
    exit = dospc::run_exe(subject.exe, segment.get());
    out.stack_used = check_segment(*segment, subject);
  }
  // The machine outlives this call, while the script and the snapshot lambdas refer to locals of
  // it; no callback into them may remain.
  m.on_input_wanted = nullptr;
  out.snapshots.push_back(snapshot(m));
  out.exit_code = exit ? exit->code : -1;
  out.console = m.console_output;
  out.printer = m.memory.printer;
  out.files = m.memory.files;
  out.border_colour = m.border_colour;
  out.mode_control = m.mode_control;
  return out;
}

void expect_agree(const Outcome& expected, const Outcome& got) {
  // An ASSERT, because the loop indexes both vectors with one count. The counts differ when one
  // run read input more often than the other.
  ASSERT_EQ(expected.snapshots.size(), got.snapshots.size());
  for (size_t i = 0; i < expected.snapshots.size(); ++i) {
    EXPECT_TRUE(expected.snapshots[i] == got.snapshots[i])
        << "the screens differ at snapshot " << i;
  }
  EXPECT_EQ(expected.exit_code, got.exit_code);
  EXPECT_EQ(expected.console, got.console);
  EXPECT_EQ(expected.printer, got.printer);
  EXPECT_EQ(expected.files, got.files);
  EXPECT_EQ(expected.border_colour, got.border_colour);
  EXPECT_EQ(expected.mode_control, got.mode_control);
}

uint16_t line_count(const Subject& subject) {
  return fixture::header_of(subject.host_image).line_count;
}

std::vector<uint8_t> line_bytes(const Subject& subject, uint16_t index) {
  const uint8_t* r = record_at(subject, index);
  // Two pointers select the vector's range constructor here, not a list of two bytes. A length of
  // 0 gives an empty vector.
  return {r + 1, r + 1 + r[0]};
}

std::string line_glyphs(const Subject& subject, uint16_t index) {
  const uint8_t* h = subject.host_image.data() + HEADER_OFFSET;
  // The document's header names its own three markup bytes; they take up no cell on the screen and
  // are dropped below.
  const uint8_t markup[3] = {h[5], h[7], h[9]};
  std::string glyphs;
  for (uint8_t b : line_bytes(subject, index)) {
    if (b == TAB) {
      glyphs += std::string(TAB_WIDTH, ' ');
    } else if (b != markup[0] && b != markup[1] && b != markup[2]) {
      glyphs += static_cast<char>(b);
    }
  }
  return glyphs;
}

// Only TABs are changed here; unlike in line_glyphs, markup bytes are passed on. An empty line
// still gives its CR LF.
std::vector<uint8_t> plain_text(const Subject& subject) {
  std::vector<uint8_t> text;
  for (uint16_t i = 0; i < line_count(subject); ++i) {
    for (uint8_t b : line_bytes(subject, i)) {
      if (b == TAB) {
        text.insert(text.end(), TAB_WIDTH, ' ');
      } else {
        text.push_back(b);
      }
    }
    text.push_back(0x0D);
    text.push_back(0x0A);
  }
  return text;
}

std::string row_chars(const Snapshot& snapshot, int row) {
  std::string chars;
  for (int column = 0; column < 80; ++column)
    chars += static_cast<char>(snapshot.screen[(row * 80 + column) * 2]);
  return chars;
}

// The attribute follows its character: row 1, column 0 has its character at 160 and its attribute
// at 161.
uint8_t attr_at(const Snapshot& snapshot, int row, int column) {
  return snapshot.screen[(row * 80 + column) * 2 + 1];
}

bool shows_page(const Snapshot& snapshot, const Subject& subject, uint16_t top) {
  for (int row = 0; row < 24; ++row) {
    // An int, so that top + row cannot wrap at 65535 and show the first lines again.
    const int index = top + row;
    const std::string glyphs =
        index < line_count(subject) ? line_glyphs(subject, static_cast<uint16_t>(index)) : "";
    // The rest of a row must hold zero bytes, not blanks. The glyphs must fit into 80 columns, as
    // the unsigned subtraction would wrap for a longer line.
    if (row_chars(snapshot, row) != glyphs + std::string(80 - glyphs.size(), '\0')) return false;
  }
  return true;
}

}  // namespace scenarios
