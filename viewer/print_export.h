// SPDX-License-Identifier: MIT
// Printing and text export: the whole document, expanded, line by line to a DOS handle.
#pragma once

#include <stdint.h>

#include "input/key_event.h"

// Alt-P and Alt-D: each asks first, runs to its end, sets viewer.restore_pending and hands back
// EMPTY_KEY_EVENT.
KeyEvent print_document();
KeyEvent export_document();

// Writes every line from viewer.next_line (the caller sets it to 0) to the last, each as
// expand_line gives it and followed by CR LF; viewer.next_line ends at line_count. A write that
// fails or falls short ends the program with the DOS error message.
void write_all_lines(uint16_t handle);

// Writes "DOS Fehler !" at the cursor, gives the cursor its shape back and ends the program with
// exit code 1. The screen is left as it is, so the message stays beside the question.
[[noreturn]] void end_with_dos_error();
