// SPDX-License-Identifier: MIT
// Base64 against the standard's test vectors and the slot of a page runtime: filled, read back,
// and refused where it is not there once.
#include <gtest/gtest.h>

#include "frontends/web/base64.h"
#include "frontends/web/page_slot.h"

namespace web {
namespace {

std::vector<uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, TheStandardsVectorsBothWays) {
  // The lengths 0 to 6 go through each remainder by three: no padding, two signs after a single
  // left-over byte, one sign after two.
  const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, coded] : vectors) {
    EXPECT_EQ(base64_encode(bytes(plain)), coded);
    EXPECT_EQ(base64_decode(coded), bytes(plain)) << coded;
  }
  // The vectors are plain letters; this takes every byte value through both directions. As 256 is
  // 85 times 3 plus 1, it also ends in a padded group.
  std::vector<uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  EXPECT_EQ(base64_decode(base64_encode(all)), all);
}

TEST(Base64, RefusesWhatIsNotBase64) {
  // In turn: a group cut short, a character outside the alphabet, one character with three padding
  // signs (6 bits, less than a byte), data after the padding, and a blank inside.
  for (const char* text : {"Zm9", "Zm9v!A==", "Z===", "Zg==Zg==", "Zm 9v"})
    EXPECT_FALSE(base64_decode(text)) << text;
}

// The least that page_program accepts: one title and one slot. It has no text view markers, so
// fill_page leaves the view out.
const std::string RUNTIME =
    "<title>LESOMATIK-PAGE-TITLE</title><script type=\"application/octet-stream\" "
    "id=\"lesomatik-document\" data-program=\"listprint\">LESOMATIK-PAGE-SLOT</script>";

TEST(PageSlot, FilledAndReadBack) {
  PageError error;
  EXPECT_EQ(page_program(RUNTIME, error), "listprint") << error.message;
  EXPECT_FALSE(page_document(RUNTIME));
  // Six bytes are no complete document. They will do because without text view markers fill_page
  // does not read the image's header, and the 00h and FFh show that the bytes come back unchanged.
  const std::vector<uint8_t> image = {0xEB, 0x2B, 0x90, 0x00, 0xFF, 0x3C};
  const std::string page = fill_page(RUNTIME, image, 45, "<Preise & \"mehr\">");
  EXPECT_NE(page.find("<title>&lt;Preise &amp; &quot;mehr&quot;&gt;</title>"), std::string::npos);
  const std::optional<PageDocument> doc = page_document(page);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->records_start, 45);
  EXPECT_EQ(doc->image, image);
  // A filled page takes a new document and title, as a runtime does.
  EXPECT_EQ(page_program(page, error), "listprint") << error.message;
  // The second image is shorter than the first, so anything left over from the old slot would show
  // in the comparison.
  const std::string again = fill_page(page, {image.data(), 2}, 45, "Neu");
  EXPECT_EQ(page_document(again)->image, std::vector<uint8_t>(image.begin(), image.begin() + 2));
  EXPECT_NE(again.find("<title>Neu</title>"), std::string::npos);
  EXPECT_NE(again.find(">45 gzip "), std::string::npos) << "the image goes in compressed";
}

// A page of an earlier build carries its image as plain base64: it is read as ever.
TEST(PageSlot, APlainSlotIsReadToo) {
  std::string page = RUNTIME;
  // The base64 stands for the same six bytes as the image in the test above, here without the gzip
  // word.
  page.replace(page.find(PAGE_SLOT_MARKER), PAGE_SLOT_MARKER.size(), "45 6yuQAP88");
  const std::optional<PageDocument> doc = page_document(page);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->image, (std::vector<uint8_t>{0xEB, 0x2B, 0x90, 0x00, 0xFF, 0x3C}));
}

// The text view goes between its markers, and a new document replaces it.
TEST(PageSlot, TheTextViewIsFilledAndReplaced) {
  // The markers stand side by side at first, so the first filling inserts into an empty range and
  // the second replaces text.
  const std::string runtime = RUNTIME + "<section>" + std::string(TEXT_VIEW_BEGIN) +
                              std::string(TEXT_VIEW_END) + "</section>";
  // A header of 45 bytes puts the first record at 45, the records_start passed below. The markup
  // characters stay 00h, which neither line contains, so no emphasis appears.
  std::vector<uint8_t> image(45, 0);
  image[3] = 1;  // one line
  image[5] = 0x1F;
  // A record is a length byte and then the text: "erste" becomes 05h and five letters.
  const auto with_line = [&](std::string_view line) {
    std::vector<uint8_t> i = image;
    i.push_back(static_cast<uint8_t>(line.size()));
    i.insert(i.end(), line.begin(), line.end());
    return i;
  };
  const std::string once = fill_page(runtime, with_line("erste"), 45, "T");
  const std::string twice = fill_page(once, with_line("zweite"), 45, "T");
  EXPECT_NE(once.find("<pre>erste\n</pre>" + std::string(TEXT_VIEW_END)), std::string::npos);
  EXPECT_EQ(twice.find("erste"), std::string::npos);
  EXPECT_NE(twice.find("<pre>zweite\n</pre>" + std::string(TEXT_VIEW_END)), std::string::npos);
}

TEST(PageSlot, RefusesWhatIsNoPageRuntime) {
  const auto with = [](std::string_view what, std::string_view by) {
    std::string text = RUNTIME;
    return text.replace(text.find(what), what.size(), by);
  };
  // The first three fail on the count of slots or titles: none, two of each, no title. The last
  // two have a sound page around a slot that cannot be read; the final one is valid base64, but
  // its bytes begin with EBh and not with gzip's 1Fh 8Bh.
  const std::pair<std::string, const char*> cases[] = {
      {"<html>a page</html>", "not a page runtime"},
      {RUNTIME + RUNTIME, "not a page runtime"},
      {with("<title>", "<h1>"), "not a page runtime"},
      {with("LESOMATIK-PAGE-SLOT", "45 not base64!"), "slot is damaged"},
      {with("LESOMATIK-PAGE-SLOT", "45 gzip 6yuQAP88"), "slot is damaged"},  // not gzip
  };
  for (const auto& [text, message] : cases) {
    PageError error;
    EXPECT_FALSE(page_program(text, error)) << text;
    EXPECT_NE(error.message.find(message), std::string::npos) << error.message;
  }
}

}  // namespace
}  // namespace web
