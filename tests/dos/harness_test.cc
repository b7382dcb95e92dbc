// SPDX-License-Identifier: MIT
// The Unicorn PC itself: it loads and runs a program as DOS would, serves it from the emulated
// PC, and stops with a fault at whatever DOS and the PC would not forgive.
#include <gtest/gtest.h>

#include "input/key_event.h"
#include "tests/dos/dos_pc.h"
#include "tests/dos/dos_programs.h"
#include "tests/support/fixture_image.h"
#include "tests/support/script.h"

namespace {

// An .EXE whose image is an entry jump to byte 45, an empty header, then code.
std::vector<uint8_t> exe_with_code(const std::vector<uint8_t>& code) {
  std::vector<uint8_t> image = {0xE9, 0x2A, 0x00};
  image.resize(45, 0);
  image.insert(image.end(), code.begin(), code.end());
  std::vector<uint8_t> exe = docbuild::mz_header(image.size());
  exe.insert(exe.end(), image.begin(), image.end());
  return exe;
}

TEST(DosPc, RunsPageviewToItsEnd) {
  emu::Machine& m = emu::machine();
  m.reset();
  emu::Script script;
  script.expect([&] { EXPECT_EQ(m.row_chars(0).substr(0, 8), std::string("Zeile 0\0", 8)); })
      .key(SCAN_PGDN)
      .expect([&] { EXPECT_EQ(m.row_chars(0).substr(0, 9), std::string("Zeile 24\0", 9)); })
      .type("\x1b");
  script.attach(m);
  const auto exit =
      dospc::run_exe(dostest::exe_for(docbuild::Program::pageview, fixture::numbered_image(100)));
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->code, 0);
  EXPECT_TRUE(script.finished());
}

TEST(DosPc, LoadsTheImageAboveThePrefixAndFillsTheRest) {
  emu::machine().reset();
  const std::vector<uint8_t> exe = exe_with_code({0xB8, 0x05, 0x4C, 0xCD, 0x21});  // exit 5
  dospc::Segment segment;
  const auto exit = dospc::run_exe(exe, &segment);
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->code, 5);
  EXPECT_EQ(segment[0], 0xCD);  // INT 20h at the start of the prefix
  EXPECT_EQ(segment[0x100], 0xE9);
  EXPECT_TRUE(std::equal(exe.begin() + 64, exe.end(), segment.begin() + 0x100));
  const size_t end = 0x100 + exe.size() - 64;
  EXPECT_TRUE(std::all_of(segment.begin() + static_cast<long>(end), segment.end(),
                          [](uint8_t b) { return b == dospc::FILL_BYTE; }));
}

// The exit code of a test program of build/dos/test, run without a document.
int run_probe(const std::string& name) {
  emu::machine().reset();
  std::vector<uint8_t> image = dostest::read_file(dostest::dos_dir() + "/test/" + name + ".bin");
  image.push_back(0);  // no document: a probe reads none
  std::vector<uint8_t> exe = docbuild::mz_header(image.size());
  exe.insert(exe.end(), image.begin(), image.end());
  const auto exit = dospc::run_exe(exe);
  return exit ? exit->code : -1;
}

TEST(DosPc, StartUpSetsSegmentsStackDirectionAndZeroesBss) {
  EXPECT_EQ(run_probe("startup_probe"), 0) << "1 ESP, 2 segments, 4 .bss, 8 direction flag";
}

TEST(DosPc, MemoryFunctionsLinkAndCopyFillAndCompare) {
  EXPECT_EQ(run_probe("memory_probe"), 0) << "the number of the first wrong check";
}

TEST(DosPc, VideoWritesReachTheMachine) {
  emu::Machine& m = emu::machine();
  m.reset();
  // mov ax,B800h; mov es,ax; mov word es:[00A2h],1F41h; exit 0
  const auto exit =
      dospc::run_exe(exe_with_code({0xB8, 0x00, 0xB8, 0x8E, 0xC0, 0x26, 0xC7, 0x06, 0xA2, 0x00,
                                    0x41, 0x1F, 0xB8, 0x00, 0x4C, 0xCD, 0x21}));
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(m.cell(1, 1), (emu::Cell{0x41, 0x1F}));
}

struct FaultCase {
  const char* name;
  std::vector<uint8_t> code;
  bool mouse;
  const char* message;  // part of the fault's text
};

class DosPcFault : public testing::TestWithParam<FaultCase> {};

TEST_P(DosPcFault, StopsTheRun) {
  emu::machine().reset(emu::Display::ega_colour, GetParam().mouse);
  try {
    dospc::run_exe(exe_with_code(GetParam().code));
    FAIL() << "no fault";
  } catch (const emu::Fault& fault) {
    EXPECT_NE(std::string(fault.what()).find(GetParam().message), std::string::npos)
        << fault.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, DosPcFault,
    testing::Values(
        FaultCase{"UnknownInterrupt", {0xCD, 0x99}, true, "INT 99h"},
        FaultCase{"UnknownDosFunction", {0xB4, 0x30, 0xCD, 0x21}, true, "DOS function 30h"},
        FaultCase{
            "UnknownVideoFunction", {0xB4, 0x00, 0xCD, 0x10}, true, "video BIOS function 00h"},
        // xor ax,ax; mov es,ax; mov byte es:[0],1
        FaultCase{"WriteToTheVectors",
                  {0x31, 0xC0, 0x8E, 0xC0, 0x26, 0xC6, 0x06, 0x00, 0x00, 0x01},
                  true,
                  "WRITE_PROT"},
        // mov ax,2000h; mov es,ax; mov byte es:[0],1
        FaultCase{"WriteToAnotherSegment",
                  {0xB8, 0x00, 0x20, 0x8E, 0xC0, 0x26, 0xC6, 0x06, 0x00, 0x00, 0x01},
                  true,
                  "UNMAPPED"},
        // mov ax,B800h; mov es,ax; mov byte es:[4000h],1
        FaultCase{"WriteBeyondVideoMemory",
                  {0xB8, 0x00, 0xB8, 0x8E, 0xC0, 0x26, 0xC6, 0x06, 0x00, 0x40, 0x01},
                  true,
                  "beyond 16 KB"},
        // mov ax,B800h; mov es,ax; mov al,es:[0]
        FaultCase{"ReadOfVideoMemory",
                  {0xB8, 0x00, 0xB8, 0x8E, 0xC0, 0x26, 0xA0, 0x00, 0x00},
                  true,
                  "read of video"},
        // mov byte [0],1: through a null pointer into the prefix
        FaultCase{"WriteThroughNull", {0xC6, 0x06, 0x00, 0x00, 0x01}, true, "null pointer"},
        // mov dx,60h; in al,dx
        FaultCase{"UnknownPort", {0xBA, 0x60, 0x00, 0xEC}, true, "port 96"},
        // mov ax,0; int 33h without a driver
        FaultCase{"MouseCallWithoutDriver", {0xB8, 0x00, 0x00, 0xCD, 0x33}, false, "null vector"},
        // mov ah,40h; mov bx,1; mov cx,10h; mov dx,FFF8h; int 21h
        FaultCase{"WriteFromPastTheSegment",
                  {0xB4, 0x40, 0xBB, 0x01, 0x00, 0xB9, 0x10, 0x00, 0xBA, 0xF8, 0xFF, 0xCD, 0x21},
                  true,
                  "past the end of the segment"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

}  // namespace
