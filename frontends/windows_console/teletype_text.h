// SPDX-License-Identifier: MIT
// The teletype of the DOS console, as the Windows front end of listprint writes it.
#pragma once

#include <string>
#include <string_view>

namespace windows_console {

// DOS console output as the PC's teletype lays it out: glyphs in UTF-16, a line end after the
// 80th column (so that a line of exactly 80 columns followed by CR LF leaves an empty row, as
// under DOS), a TAB to the next multiple of 8, BS, CR, LF and BEL as controls. In pieces:
// column carries over from one call to the next.
std::wstring teletype_text(std::string_view bytes, int& column);

}  // namespace windows_console
