// SPDX-License-Identifier: MIT
// One program's runtime: its image slot, its entry and its front end. Compiled once per runtime,
// with LESOMATIK_SLOT_PROGRAM (a SlotProgram name), LESOMATIK_PROGRAM_ENTRY (the program's main
// procedure), LESOMATIK_PROGRAM_HEADER (the header that declares it), LESOMATIK_FRONT_END (the
// front end's class) and LESOMATIK_FRONT_END_HEADER (its header).
#include LESOMATIK_PROGRAM_HEADER
#include LESOMATIK_FRONT_END_HEADER

#include "frontends/runtime/native_slot.h"
#include "frontends/runtime/program_shell.h"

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
                            argv, lesomatik_image_slot, front_end);
}
