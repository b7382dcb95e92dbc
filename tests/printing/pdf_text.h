// SPDX-License-Identifier: MIT
// The text of a printout that CUPS' text filter (texttopdf) made into a PDF. Its font carries no
// map back to Unicode (pdftotext gives glyph numbers), so the glyphs are read back through the
// embedded TrueType font's own character map.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace printing {

// The PDF's pages in order, each as its rows of text from the top: a glyph stands at the column
// its position gives (monospaced, column 0 at the leftmost text of the whole document), empty
// rows are empty strings, trailing blanks are left out. Nothing, with why set, when the data is
// no PDF of that kind.
std::optional<std::vector<std::vector<std::string>>> pdf_pages(const std::string& data,
                                                               std::string& why);

}  // namespace printing
