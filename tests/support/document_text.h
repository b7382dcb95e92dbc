// SPDX-License-Identifier: MIT
// What a printer or an export file holds of a delivered document in UTF-8, taken from the
// document's source file rather than from the program, so that a test does not check the
// encoding against itself.
#pragma once

#include <string>
#include <vector>

namespace scratch {

// The lines of documents/<name>.txt as the program holds them: each TAB as 8 blanks, an empty
// line as one blank (docbuild stores it so).
std::vector<std::string> document_lines(const std::string& name);

// Every line followed by line_end.
std::string document_text(const std::string& name, const std::string& line_end);

// What a UTF-8 export file holds: every line without the blanks at its end (an empty line is
// empty again), followed by LF.
std::string exported_text(const std::string& name);

}  // namespace scratch
