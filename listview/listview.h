// SPDX-License-Identifier: MIT
// listview: the compact viewer.
#pragma once

// Runs the program on the document the platform loaded; ends through DOS 4Ch.
[[noreturn]] void listview_main();
