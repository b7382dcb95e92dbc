// SPDX-License-Identifier: MIT
// What docbuild and every program say of their copyright and licence (--version, in the form of
// the GNU coding standards) and of where bugs go (the end of --help).
#pragma once

#include <string_view>

namespace runtime {

inline constexpr std::string_view COPYRIGHT_LINE = "Copyright (C) 2026 The Lesomatik authors.\n";

inline constexpr std::string_view LICENCE_LINES =
    "License MIT <https://spdx.org/licenses/MIT.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

inline constexpr std::string_view BUG_REPORT_LINE =
    "Report bugs to the issue tracker of the Lesomatik project.\n";

// Where a Lesomatik installation keeps, below its prefix (/usr for the Debian package), the
// licences of what a program holds and the files that link its runtime again, with another C
// library say.
inline constexpr std::string_view LICENCE_FILES_LINE =
    "Licences: share/doc/lesomatik/, relink files: lib/lesomatik/relink/ in Lesomatik\n";

}  // namespace runtime
