// SPDX-License-Identifier: MIT
#include "devices/host_text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using devices::TextEncoder;
using devices::TextForm;

// The pieces one after another through one encoder, then its end.
std::string encoded(TextForm form, const std::vector<std::string>& pieces) {
  TextEncoder encoder(form);
  std::string out;
  for (const std::string& piece : pieces) out += encoder.encode(piece);
  return out + encoder.finish();
}

TEST(HostText, UnixTextHasGlyphsAndLfLineEndsHoweverTheWritesFall) {
  struct Case {
    std::vector<std::string> pieces;
    std::string text;
  };
  const Case cases[] = {
      // A line and its CR LF come in two writes, as the programs write them.
      {{"Gr\x94\xE1"
        "e",
        "\r\n",
        "\xE0"
        "Ende\xE0",
        "\r\n"},
       "Größe\nαEndeα\n"},
      {{"eins\r", "\nzwei\r\n"}, "eins\nzwei\n"},  // the pair split between writes
      {{"\xDA\xC4\xBF\r\n\xB0\xDB\r\n"}, "┌─┐\n░█\n"},
      {{"a\rb\r\n"}, "a♪b\n"},  // a CR of its own is the screen's glyph
      {{"ende\r"}, "ende♪"},    // ... also at the very end
      {{"\r", "\r\n"}, "♪\n"},
      {{"\x0C|\x18\x19|", std::string(1, '\0'), "\n"}, "♀|↑↓| \n"},  // 00h blank as drawn
  };
  for (const Case& c : cases) EXPECT_EQ(encoded(TextForm::unix_text, c.pieces), c.text);
}

// What a Windows editor opens: the same glyphs, each line ended by CR LF, however the writes fall.
TEST(HostText, WindowsTextHasGlyphsAndCrLfLineEnds) {
  struct Case {
    std::vector<std::string> pieces;
    std::string text;
  };
  const Case cases[] = {
      {{"Gr\x94\xE1"
        "e",
        "\r\n", "\xDA\xC4\xBF\r\n"},
       "Größe\r\n┌─┐\r\n"},
      {{"eins\r", "\nzwei\r\n"}, "eins\r\nzwei\r\n"},  // the pair split between writes
      {{"a\rb\r\n"}, "a♪b\r\n"},                       // a CR of its own is the glyph
      {{"ende\r"}, "ende♪"},
      {{"a\nb"}, "a\r\nb"},  // an LF of its own ends a line as well
      {{"\x0C", std::string(1, '\0'), "\r\n"}, "♀ \r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(encoded(TextForm::windows_text, c.pieces), c.text);
}

// A text file gives the document back: the blanks at the end of a line go (a line stored as one
// blank is empty again), the blanks inside it stay, however the writes fall.
TEST(HostText, TextFilesDropTheBlanksAtTheEndsOfLines) {
  struct Case {
    std::vector<std::string> pieces;
    std::string unix_text, windows_text;
  };
  const Case cases[] = {
      {{"Zeile  ", "\r\n", " ", "\r\n", "Ende", "\r\n"},
       "Zeile\n\nEnde\n",
       "Zeile\r\n\r\nEnde\r\n"},
      {{"a  b \r\n"}, "a  b\n", "a  b\r\n"},
      {{"a ", " ", " b\r\n"}, "a   b\n", "a   b\r\n"},  // held across writes
      {{"a \rb\r\n"}, "a \u266ab\n", "a \u266ab\r\n"},  // a lone CR is a glyph
      {{"ende  "}, "ende", "ende"},                     // the last line too
      {{"a \r"}, "a \u266a", "a \u266a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encoded(TextForm::unix_text, c.pieces), c.unix_text);
    EXPECT_EQ(encoded(TextForm::windows_text, c.pieces), c.windows_text);
  }
  // The printer and the DOS bytes keep every blank.
  EXPECT_EQ(encoded(TextForm::printer_utf8, {"a  \r\n"}), "a  \r\n");
  EXPECT_EQ(encoded(TextForm::dos_bytes, {"a  \r\n"}), "a  \r\n");
}

TEST(HostText, PrinterUtf8KeepsCrLfAndFormFeedsAsTheirControls) {
  EXPECT_EQ(encoded(TextForm::printer_utf8, {"f\x81r\r\n", "\r\n", "\x0C\x0C"}),
            "für\r\n\r\n\x0C\x0C");
  EXPECT_EQ(encoded(TextForm::printer_utf8, {"\x07\x1B\x09|\xFF"}), "•←○|\u00A0");
}

TEST(HostText, DosBytesStayAsTheProgramWroteThem) {
  const std::string all = [] {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
  }();
  EXPECT_EQ(encoded(TextForm::dos_bytes, {all, "\r", "\r\n"}), all + "\r\r\n");
}

TEST(HostText, TheVariableTakesUtf8OrDos) {
  std::string error;
  EXPECT_EQ(devices::text_mode(nullptr, error), devices::TextMode::utf8);
  EXPECT_EQ(devices::text_mode("", error), devices::TextMode::utf8);
  EXPECT_EQ(devices::text_mode("utf-8", error), devices::TextMode::utf8);
  EXPECT_EQ(devices::text_mode("dos", error), devices::TextMode::dos);
  EXPECT_EQ(error, "");
  EXPECT_FALSE(devices::text_mode("cp437", error));
  EXPECT_EQ(error, "LESOMATIK_TEXT is \"cp437\"; it takes utf-8 or dos");
}

}  // namespace
