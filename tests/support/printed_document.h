// What a printer or an export file must receive for a delivered document.
#pragma once

#include <string>
#include <string_view>

namespace fixture {

// Every line of the delivered document name, expanded (TAB as 8 spaces) and ended with CR LF;
// with form_feeds, two form feeds after the last line (listprint's printout).
std::string printed_document(std::string_view name, bool form_feeds);

}  // namespace fixture
