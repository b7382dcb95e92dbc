// SPDX-License-Identifier: MIT
// The export file name a document gets when the author names none: its own file name as a DOS
// 8.3 name (meindokument.txt gives MEINDOKU.TXT), so that each document exports to a file of its
// own and not to the product information's INFOTXT.TXT.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace docbuild {

// The 8.3 name made from the last part of path: the part before its last dot cut to 8
// characters, the part after it to 3, each transliterated to ASCII, in capitals, with what a DOS
// name cannot hold left out. Nothing when no name is left (standard input "-", "日本.txt").
std::optional<std::string> export_name_from_file(std::string_view path);

// Whether name (with or without an extension, in any case) names a DOS device: CON, PRN, AUX,
// NUL, COM1 to COM9, LPT1 to LPT9. DOS opens the device for such a name, whatever follows the
// dot, and creates no file.
bool dos_device_name(std::string_view name);

}  // namespace docbuild
