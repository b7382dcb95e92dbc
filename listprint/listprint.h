// SPDX-License-Identifier: MIT
// listprint: the print-only program.
#pragma once

#include "input/key_event.h"

// Runs the program on the document the platform loaded; ends through DOS 4Ch with exit code 0
// when nothing was printed or every printer write went through whole, 1 otherwise.
[[noreturn]] void listprint_main();

// listprint_main for the host programs (terminal and page), whose image may carry an author's
// title block behind the header (title_block.h). A DOS program has it written over its own.
[[noreturn]] void listprint_host_main();

// One key through DOS 07h, without echo: an extended key as 00h and then its code.
KeyEvent read_answer();

// Every line of the document to the printer (handle 4), expanded and ended with CR LF, then two
// form feeds. One write per non-empty line, one per line end, one for the form feeds; a failed
// write does not stop the rest. Returns whether every write went through whole.
bool print_lines();
