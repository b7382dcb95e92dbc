// SPDX-License-Identifier: MIT
// The SGR codes that switch the terminal from one look of a PC text attribute to another.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>

#include "frontends/looks/adapter_look.h"

namespace terminal {

// The PC adapter's looks (frontends/looks), under the names the terminal code uses.
using looks::ansi_colour;
using looks::CellLook;
using looks::CellStyle;
using looks::colour_look;
using looks::mono_look;

// Appends the SGR sequence that turns the terminal's style from `from` (unknown: reset first)
// into `to`; nothing when they are the same. With bright_colours the colours 8-15 have codes of
// their own (90-97, 100-107); without, a bright foreground is its dark colour in bold, and the
// background is taken as one of the eight dark ones.
void append_style_change(std::string& out, const std::optional<CellStyle>& from,
                         const CellStyle& to, bool bright_colours = true);

}  // namespace terminal
