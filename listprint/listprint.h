// listprint: the print-only program.
#pragma once

// Runs the program on the document the platform loaded; ends through DOS 4Ch.
[[noreturn]] void listprint_main();
