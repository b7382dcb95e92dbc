// SPDX-License-Identifier: MIT
// The document as the page's text view shows it: its lines as text in HTML, for the browser's
// find, copy, zoom, print and screen readers, and for a browser without JavaScript. Each line as
// the screen shows it (a TAB is 8 blanks, 00h a blank), blank lines kept; where a markup
// character switches the colour, the text is emphasised instead (<b class="mN">, N the pair);
// a form feed starts a new printed page; a line of frames and blocks alone is hidden from screen
// readers, which would read its glyphs out one by one.
#pragma once

#include <stdint.h>

#include <span>
#include <string>

namespace web {

// The <pre> elements of the text view. REQUIRES: the image passed the image check.
std::string text_view_html(std::span<const uint8_t> image, uint16_t records_start);

}  // namespace web
