// SPDX-License-Identifier: MIT
// The document slot of a page runtime. The build makes one page per program (module, script and
// styles in one HTML file) with an empty slot; `docbuild --target web` writes a document into a
// copy of it, so that an author needs no compiler to make a page.
//
// In the page the slot is the text of one element,
//   <script type="application/octet-stream" id="lesomatik-document" data-program="NAME">...
// holding the marker (no document) or "<records_start> gzip <base64 of the gzip-compressed
// image>" (a page of an earlier build may hold "<records_start> <base64 of the image>"). The
// title element holds the title marker until the page is filled, and the text view (the
// document as text, between TEXT_VIEW_BEGIN and TEXT_VIEW_END) is empty. A filled page is a
// runtime too: a new document, title and text view replace the ones it carries, as in a
// terminal program's slot.
#pragma once

#include <stdint.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace web {

inline constexpr std::string_view PAGE_SLOT_MARKER = "LESOMATIK-PAGE-SLOT";
inline constexpr std::string_view PAGE_TITLE_MARKER = "LESOMATIK-PAGE-TITLE";
inline constexpr std::string_view TEXT_VIEW_BEGIN = "<!--LESOMATIK-TEXT-->";
inline constexpr std::string_view TEXT_VIEW_END = "<!--/LESOMATIK-TEXT-->";

// Why a text cannot be filled: it is not a page runtime (one slot, one title).
struct PageError {
  std::string message;
};

// The program a page runtime is made for ("pageview", ...), or the error.
std::optional<std::string> page_program(std::string_view page, PageError& error);

// The page with the document filled in: its image (records from records_start), its title
// (plain text, escaped here) and its text view. REQUIRES: page_program(page) succeeds and the
// image passed the image check.
std::string fill_page(std::string_view page, std::span<const uint8_t> image, uint16_t records_start,
                      std::string_view title);

// The document in a filled page, or nothing when the page carries none.
struct PageDocument {
  uint16_t records_start;
  std::vector<uint8_t> image;
};
std::optional<PageDocument> page_document(std::string_view page);

// text with &, <, > and " written as HTML references.
std::string html_escape(std::string_view text);

}  // namespace web
