// SPDX-License-Identifier: MIT
// The document slot of a page runtime. The build makes one page per program (module, script and
// styles in one HTML file) with an empty slot; `docbuild --target web` writes a document into a
// copy of it, so that an author needs no compiler to make a page.
//
// In the page the slot is the text of one element,
//   <script type="application/octet-stream" id="lesomatik-document" data-program="NAME">...
// holding the marker (no document) or "<records_start> <base64 of the image>". The title
// element holds the title marker until the page is filled. A filled page is a runtime too: a
// new document and title replace the ones it carries, as in a terminal program's slot.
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

// Why a text cannot be filled: it is not a page runtime (one slot, one title).
struct PageError {
  std::string message;
};

// The program a page runtime is made for ("pageview", ...), or the error.
std::optional<std::string> page_program(std::string_view page, PageError& error);

// The page with the document filled in: its image (records from records_start) and its title
// (plain text, escaped here). REQUIRES: page_program(page) succeeds.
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
