// SPDX-License-Identifier: MIT
// listprint with its author's title (docbuild --title): the DOS program, its .EXE under the CPU
// emulator, and the host program on the emulated PC show that title, and the rest of the
// console as the delivered program does; without --title the delivered title stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listprint/listprint.h"
#include "listprint/title_block.h"
#include "platform/emu/machine.h"
#include "tests/dos/dos_pc.h"
#include "tests/dos/dos_programs.h"
#include "tests/support/fixture_image.h"
#include "tools/docbuild/image_builder.h"

namespace {

using docbuild::Program;

const std::string PROMPT = "\r\nDrucker bereit? j/n : ";
const std::string DELIVERED_TITLE = "Preisliste f\x81r WUPPO Programme drucken (eine DIN-A4-Seite)";
const std::string AUTHORS_TITLE = "Preisliste M\x81ller GmbH";  // in code page 437

std::string console_for(const std::string& title) {
  return "\r\n" + title + std::string(TITLE_ROOM - title.size(), ' ') + "\r\n" + PROMPT;
}

// The delivered listprint document with title, as docbuild lays it out.
docbuild::CompiledDocument titled(const std::string& title) {
  const std::vector<uint8_t> image = fixture::delivered("preisdr");
  docbuild::CompiledDocument d;
  std::copy(image.begin() + HEADER_OFFSET, image.begin() + HEADER_END, d.header.begin());
  d.records.assign(image.begin() + HEADER_END, image.end());
  d.line_count = fixture::header_of(image).line_count;
  if (!title.empty()) d.title_block = docbuild::title_block(title);
  return d;
}

std::string console_of(const emu::Machine& m) {
  return std::string(m.console_output.begin(), m.console_output.end());
}

TEST(ListprintTitle, TheDosProgramShowsTheAuthorsTitle) {
  const docbuild::DosCodeImage code = dostest::code_image(Program::listprint);
  ASSERT_NE(code.title_block, 0);
  for (const std::string& title : {std::string(), AUTHORS_TITLE}) {
    const std::vector<uint8_t> exe =
        docbuild::dos_executable(code, titled(title), Program::listprint, "preisdr.txt");
    if (title.empty()) {
      EXPECT_EQ(exe, dostest::delivery("LISTPRNT.EXE")) << "without --title: the delivery";
    } else {
      // Only the title's bytes differ from the delivered program.
      const std::vector<uint8_t> delivered = dostest::delivery("LISTPRNT.EXE");
      ASSERT_EQ(exe.size(), delivered.size());
      for (size_t i = 0; i < exe.size(); ++i) {
        const size_t at = i - 64 - code.title_block;
        if (exe[i] != delivered[i]) {
          EXPECT_LT(at, TITLE_BLOCK_IMAGE_BYTES) << "byte " << i;
        }
      }
    }
    emu::Machine& m = emu::machine();
    m.reset();
    m.keyboard.push_back('n');
    const auto exit = dospc::run_exe(exe);
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(console_of(m), console_for(title.empty() ? DELIVERED_TITLE : title));
    EXPECT_TRUE(m.memory.printer.empty());
  }
}

TEST(ListprintTitle, TheHostProgramTakesTheTitleFromItsImage) {
  for (const std::string& title : {std::string(), AUTHORS_TITLE}) {
    const docbuild::CompiledDocument d = titled(title);
    emu::Machine& m = emu::machine();
    m.reset();
    m.load_image(docbuild::host_image(d), docbuild::host_records_start(d));
    m.keyboard.push_back('j');
    const auto exit = emu::run_program(listprint_host_main);
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(console_of(m), console_for(title.empty() ? DELIVERED_TITLE : title));
    // The document prints as the delivered one does: the title block is no line of it.
    const std::vector<uint8_t> delivered = fixture::delivered("preisdr");
    EXPECT_EQ(std::count(m.memory.printer.begin(), m.memory.printer.end(), '\n'),
              delivered[3] | (delivered[4] << 8));
  }
}

}  // namespace
