// SPDX-License-Identifier: MIT
// A real-mode PC on the Unicorn CPU emulator that runs a DOS .EXE against the emulated PC of the
// native tests (emu::machine()). The .EXE is loaded as DOS loads it: a program segment prefix at
// a segment, the image at offset 100h above it, the registers from the MZ header, the rest of the
// segment filled with a non-zero byte, and garbage in the upper halves of the 32-bit registers.
// Every INT 21h, 10h, 11h and 33h and every port access is served by the seam functions of
// platform/emu, so scripts, screens, printer and files are those of the native tests.
//
// A fault of the program throws emu::Fault out of run_exe(), as emu::run_program does: an
// interrupt or service the PC does not know, a write outside the program's segment and text video
// memory or into the prefix below its command-line area, a read of video memory, an unknown port,
// an invalid instruction, or a run that never asks for a service.
#pragma once

#include <stdint.h>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/emu/machine.h"

namespace dospc {

// The segment of the program segment prefix; the program's 64 KB segment starts there.
constexpr uint16_t PSP_SEGMENT = 0x0800;
// What the rest of the segment holds before the program starts.
constexpr uint8_t FILL_BYTE = 0xA5;

// The MZ header fields the loader uses.
struct MzHeader {
  uint16_t last_page_bytes, pages, relocations, header_paragraphs, min_alloc, max_alloc;
  uint16_t ss, sp, checksum, ip, cs, relocation_table;
};
// Reads the first 28 bytes of exe. REQUIRES: exe holds at least 28 bytes.
MzHeader read_mz_header(std::span<const uint8_t> exe);

// The program's segment as the run left it, from the prefix at offset 0.
using Segment = std::array<uint8_t, 65536>;

// Loads exe (throws std::runtime_error when it is no .EXE that DOS would load into one segment)
// and runs it on emu::machine() until it terminates (returns its exit) or waits for input the
// script lacks (returns nothing). When segment is given it receives the program's segment.
std::optional<emu::ProgramExit> run_exe(std::span<const uint8_t> exe, Segment* segment = nullptr);

}  // namespace dospc
