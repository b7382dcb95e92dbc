// SPDX-License-Identifier: MIT
#include "frontends/web/page_slot.h"

#include "frontends/web/base64.h"
#include "frontends/web/gzip.h"
#include "frontends/web/text_view.h"

namespace web {
namespace {

// The text ends right after the opening quote of data-program, so the program's name begins where
// the match ends; page_program reads it from there. Another attribute order or spacing would not
// be found.
constexpr std::string_view SLOT_START = "id=\"lesomatik-document\" data-program=\"";
constexpr std::string_view GZIP_WORD = "gzip ";

size_t count(std::string_view text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Where the slot element's text begins and ends.
struct SlotPlace {
  size_t text_begin;
  size_t text_end;
};

// The slot start must occur exactly once. The text runs from the end of its opening tag to the
// first closing script tag after it; the marker, digits and base64 that a slot holds contain no
// angle bracket that could end it early.
std::optional<SlotPlace> slot_place(std::string_view page) {
  const size_t start = page.find(SLOT_START);
  if (start == std::string_view::npos || count(page, SLOT_START) != 1) return std::nullopt;
  const size_t open_end = page.find('>', start);
  if (open_end == std::string_view::npos) return std::nullopt;
  const size_t close = page.find("</script>", open_end);
  if (close == std::string_view::npos) return std::nullopt;
  return SlotPlace{open_end + 1, close};
}

}  // namespace

std::optional<std::string> page_program(std::string_view page, PageError& error) {
  const std::optional<SlotPlace> place = slot_place(page);
  if (!place || count(page, "<title>") != 1 || page.find("</title>") == std::string_view::npos) {
    error.message = "not a page runtime (it has no document slot or title, or more than one)";
    return std::nullopt;
  }
  const std::string_view text = page.substr(place->text_begin, place->text_end - place->text_begin);
  // A filled slot is decoded in full here, so a page that already carries a document passes as a
  // runtime only if that document can still be read.
  if (text != PAGE_SLOT_MARKER && !page_document(page)) {
    error.message = "the page runtime's document slot is damaged";
    return std::nullopt;
  }
  const size_t name = page.find(SLOT_START) + SLOT_START.size();
  const size_t name_end = page.find('"', name);
  return std::string(page.substr(name, name_end - name));
}

std::string fill_page(std::string_view page, std::span<const uint8_t> image, uint16_t records_start,
                      std::string_view title) {
  // Dereferenced unchecked: page_program has to have succeeded on this same page, which proves
  // that the slot is there.
  const SlotPlace place = *slot_place(page);
  const size_t title_begin = page.find("<title>") + 7;
  const size_t title_end = page.find("</title>", title_begin);
  const std::string packed = gzip(image);
  std::string out;
  // Base64 writes 4 characters for 3 bytes; the 16 covers up to 5 digits, a blank, the 5
  // characters of the gzip word and the padding. Title and text view may still make the string
  // grow.
  out.reserve(page.size() + packed.size() * 4 / 3 + 16);
  out.append(page.substr(0, title_begin));
  out += html_escape(title);
  // The title has to stand ahead of the slot, since the length copied is text_begin minus
  // title_end.
  out.append(page.substr(title_end, place.text_begin - title_end));
  out += std::to_string(records_start);
  out += ' ';
  out += GZIP_WORD;
  out += base64_encode({reinterpret_cast<const uint8_t*>(packed.data()), packed.size()});
  out.append(page.substr(place.text_end));
  // The text view, in a runtime that has one.
  const size_t view_begin = out.find(TEXT_VIEW_BEGIN);
  const size_t view_end = out.find(TEXT_VIEW_END);
  // Both markers stay in place, so the page can be filled again. A runtime without them is
  // returned with title and slot filled alone.
  if (view_begin != std::string::npos && view_end != std::string::npos && view_begin < view_end) {
    const size_t text_begin = view_begin + TEXT_VIEW_BEGIN.size();
    out.replace(text_begin, view_end - text_begin, text_view_html(image, records_start));
  }
  return out;
}

std::optional<PageDocument> page_document(std::string_view page) {
  const std::optional<SlotPlace> place = slot_place(page);
  if (!place) return std::nullopt;
  const std::string_view text = page.substr(place->text_begin, place->text_end - place->text_begin);
  const size_t space = text.find(' ');
  // The marker has no blank and ends here. At most 5 digits keep the number far from overflow;
  // 70000 passes this test and is refused by the range check below.
  if (space == std::string_view::npos || space == 0 || space > 5) return std::nullopt;
  unsigned start = 0;
  for (char c : text.substr(0, space)) {
    if (c < '0' || c > '9') return std::nullopt;
    start = start * 10 + static_cast<unsigned>(c - '0');
  }
  std::string_view coded = text.substr(space + 1);
  // A blank is no base64 character, so this word cannot be the beginning of a plain image.
  const bool packed = coded.substr(0, GZIP_WORD.size()) == GZIP_WORD;
  if (packed) coded.remove_prefix(GZIP_WORD.size());
  std::optional<std::vector<uint8_t>> image = base64_decode(coded);
  if (image && packed) image = gunzip(*image);
  if (!image || start > 0xFFFF) return std::nullopt;
  return PageDocument{static_cast<uint16_t>(start), std::move(*image)};
}

std::string html_escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    // One pass over the input, so the ampersand of a reference just written is not escaped again.
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
  return out;
}

}  // namespace web
