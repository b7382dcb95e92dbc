// SPDX-License-Identifier: MIT
// One program's runtime: its image slot, its entry and its front end. Compiled once per runtime,
// with LESOMATIK_SLOT_PROGRAM (a SlotProgram name), LESOMATIK_PROGRAM_ENTRY (the program's main
// procedure), LESOMATIK_PROGRAM_HEADER (the header that declares it), LESOMATIK_FRONT_END (the
// front end's class) and LESOMATIK_FRONT_END_HEADER (its header).
#include LESOMATIK_PROGRAM_HEADER
#include LESOMATIK_FRONT_END_HEADER

#include "frontends/runtime/native_slot.h"
#include "frontends/runtime/program_shell.h"

#if defined(__ELF__)
#include <string>

#include "frontends/runtime/exit_report.h"
#include "frontends/runtime/own_file_slot.h"

// docbuild finds the slot by its marker, which is written here and nowhere else, so that it
// occurs once in the executable. It lies in a section the kernel does not load, after every
// loaded segment (frontends/runtime/own_file_slot.h), and is read from the program's own file.
#define LESOMATIK_TEXT_OF(x) #x
#define LESOMATIK_TEXT(x) LESOMATIK_TEXT_OF(x)
#define LESOMATIK_JOIN_OF(a, b) a##b
#define LESOMATIK_JOIN(a, b) LESOMATIK_JOIN_OF(a, b)
#define LESOMATIK_NUMBER_pageview 1
#define LESOMATIK_NUMBER_listview 2
#define LESOMATIK_NUMBER_listprint 3
#define LESOMATIK_SLOT_NUMBER LESOMATIK_JOIN(LESOMATIK_NUMBER_, LESOMATIK_SLOT_PROGRAM)
static_assert(IMAGE_SLOT_CAPACITY == 65280, "the capacity written below");
static_assert(static_cast<int>(SlotProgram::LESOMATIK_SLOT_PROGRAM) == LESOMATIK_SLOT_NUMBER);
asm(".pushsection .lesomatik_slot,\"\",%progbits\n"
    ".ascii \"LESOMATIK-SLOT1\\000\"\n"
    ".4byte 65280\n"
    ".4byte 0\n"
    ".2byte 0\n"
    ".2byte " LESOMATIK_TEXT(LESOMATIK_SLOT_NUMBER) "\n"
    ".zero 65280\n"
    ".popsection\n");

int main(int argc, char** argv) {
  LESOMATIK_FRONT_END front_end;
  static NativeSlot slot;
  std::string refusal;
  const bool read = runtime::read_own_slot(slot, refusal);
  return runtime::run_shell({SlotProgram::LESOMATIK_SLOT_PROGRAM, LESOMATIK_PROGRAM_ENTRY}, argc,
                            argv, read ? &slot : nullptr, refusal, front_end);
}
#else
// docbuild finds the slot by its marker, which is written here and nowhere else, so that it
// occurs once in the executable. The slot is read only through volatile access: the compiler
// must not fold its start values (no document) into the code.
__attribute__((used)) NativeSlot lesomatik_image_slot = {
    "LESOMATIK-SLOT1",
    IMAGE_SLOT_CAPACITY,
    0,
    0,
    static_cast<uint16_t>(SlotProgram::LESOMATIK_SLOT_PROGRAM),
    {},
};

int main(int argc, char** argv) {
  LESOMATIK_FRONT_END front_end;
  return runtime::run_shell({SlotProgram::LESOMATIK_SLOT_PROGRAM, LESOMATIK_PROGRAM_ENTRY}, argc,
                            argv, &lesomatik_image_slot, {}, front_end);
}
#endif
