// SPDX-License-Identifier: MIT
// What a printer or an export file must receive for a document's lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fixture {

// Every line (its stored bytes) expanded (TAB as 8 spaces) and ended with CR LF; with
// form_feeds, two form feeds after the last line (listprint's printout).
std::string printout(const std::vector<std::string>& lines, bool form_feeds);

// printout of every line of the delivered document name.
std::string printed_document(std::string_view name, bool form_feeds);

}  // namespace fixture
