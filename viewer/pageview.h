// SPDX-License-Identifier: MIT
// pageview: start-up, main loop and end of the full viewer.
#pragma once

// Runs the program on the document the platform loaded; ends through DOS 4Ch.
[[noreturn]] void pageview_main();
