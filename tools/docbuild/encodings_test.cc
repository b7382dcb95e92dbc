// SPDX-License-Identifier: MIT
// Documents saved by an author's editor in Latin-1, Windows-1252 or code page 437: each builds
// with its --encoding to the image the same text in UTF-8 gives, and read as UTF-8 its first bad
// byte is told with the encoding to try.
#include <gtest/gtest.h>

#include <string>

#include "cp437/cp437.h"
#include "tests/support/scratch_dir.h"
#include "tools/docbuild/encoding_guess.h"
#include "tools/docbuild/test_messages.h"
#include "tools/docbuild/test_run.h"

namespace docbuild {
namespace {

using scratch::ScratchDir;
using testing::messages_of;
using testing::run_docbuild;

// German text in UTF-8, and the same in the 8-bit encodings (only characters they all have).
const std::string kGerman =
    "Sehr geehrte Kundin, f\xC3\xBCr Ihre Gr\xC3\xB6\xC3\x9F"
    "e gibt es \xC3\x9C"
    "bergr\xC3\xB6\xC3\x9F"
    "en.\n"
    "Das Sch\xC3\xB6ne daran: Sie zahlen weniger.\n";
const std::string kGermanLatin1 =
    "Sehr geehrte Kundin, f\xFCr Ihre Gr\xF6\xDF"
    "e gibt es \xDC"
    "bergr\xF6\xDF"
    "en.\n"
    "Das Sch\xF6ne daran: Sie zahlen weniger.\n";
const std::string kGermanCp437 =
    "Sehr geehrte Kundin, f\x81r Ihre Gr\x94\xE1"
    "e gibt es \x9A"
    "bergr\x94\xE1"
    "en.\n"
    "Das Sch\x94ne daran: Sie zahlen weniger.\n";

struct GuessCase {
  const char* name;
  std::string content;
  std::optional<Encoding> encoding;
  uint8_t byte;  // the byte the note shows
};
void PrintTo(const GuessCase& c, std::ostream* os) { *os << c.name; }

class EncodingGuesses : public ::testing::TestWithParam<GuessCase> {};

TEST_P(EncodingGuesses, NameTheEncodingTheBytesLookLike) {
  const GuessCase& c = GetParam();
  const auto guess = guess_encoding(c.content, {0xE0, 0xE2, 0xE2});
  ASSERT_EQ(guess.has_value(), c.encoding.has_value());
  if (!guess) return;
  EXPECT_EQ(encoding_name(guess->encoding), encoding_name(*c.encoding));
  EXPECT_EQ(guess->byte, c.byte);
}

const GuessCase kGuesses[] = {
    // Windows-1252 reads these bytes as Latin-1 does: Latin-1 is named.
    {"Latin1Umlauts", kGermanLatin1, Encoding::latin1, 0xFC},
    {"Windows1252Typography",
     "\x84Gr\xFC\xDF"
     "e\x93 \x96 5 \x80 f\xFCr Sie\x85\n",
     Encoding::windows1252, 0x84},
    {"Cp437Umlauts", kGermanCp437, Encoding::cp437, 0x81},
    {"Cp437BoxAndMarkup",
     "\xDA\xC4\xC4\xBF\n\xB3\xE0"
     "fett\xE0\xB3\n\xC0\xC4\xC4\xD9\n",
     Encoding::cp437, 0xDA},
    // Signs inside a word, whatever the encoding: no guess.
    {"Nothing", "x\xB0\xB1\xB2y\n", std::nullopt, 0},
};

INSTANTIATE_TEST_SUITE_P(Docbuild, EncodingGuesses, ::testing::ValuesIn(kGuesses),
                         [](const auto& info) { return std::string(info.param.name); });

std::string image_of(const ScratchDir& ws, const std::string& file, const std::string& content,
                     const std::vector<std::string>& options, std::string* err = nullptr) {
  const std::string doc = ws.write(file, content);
  std::vector<std::string> args = {"--program", "pageview",      "--target",
                                   "image",     "--export-name", "TEXT.TXT"};
  args.insert(args.end(), options.begin(), options.end());
  args.insert(args.end(), {"-o", ws.path(file + ".img"), doc});
  const auto r = run_docbuild(args);
  if (err) *err = messages_of(r.err);
  if (r.status != 0) return "status " + std::to_string(r.status) + ": " + r.err;
  const std::vector<uint8_t> bytes = ws.read(file + ".img");
  return std::string(bytes.begin(), bytes.end());
}

TEST(Encodings, EachEncodingBuildsTheImageOfTheSameTextInUtf8) {
  ScratchDir ws;
  const std::string expected = image_of(ws, "utf8.txt", kGerman, {});
  ASSERT_EQ(expected.rfind("status", 0), std::string::npos) << expected;
  EXPECT_EQ(image_of(ws, "latin1.txt", kGermanLatin1, {"--encoding", "latin-1"}), expected);
  EXPECT_EQ(image_of(ws, "latin1b.txt", kGermanLatin1, {"--encoding", "windows-1252"}), expected);
  EXPECT_EQ(image_of(ws, "cp437.txt", kGermanCp437, {"--encoding", "cp437"}), expected);
  // Windows-1252's own signs: the ones code page 437 has (« » ± ½ in 80h-FFh) are stored.
  const std::string signs =
      "\xAB"
      "a\xBB \xB1 \xBD\n";
  EXPECT_EQ(image_of(ws, "w.txt", signs, {"--encoding", "windows-1252"}),
            image_of(ws, "w8.txt",
                     "\xC2\xAB"
                     "a\xC2\xBB \xC2\xB1 \xC2\xBD\n",
                     {}));
}

TEST(Encodings, TheFirstBadByteGetsTheEncodingToTry) {
  ScratchDir ws;
  std::string err;
  image_of(ws, "latin1.txt", kGermanLatin1, {}, &err);
  const std::string doc = ws.path("latin1.txt");
  EXPECT_EQ(err.substr(0, err.find('\n', err.find('\n') + 1) + 1),
            doc + ":1:23: error: invalid UTF-8 (byte FCh)\n" + doc +
                ":1:23: note: the file looks like Latin-1 text (FCh is '\xC3\xBC' there): try "
                "--encoding latin-1\n");
  EXPECT_EQ(err.find("try --encoding"), err.rfind("try --encoding"));  // one note, not one a byte

  image_of(ws, "cp437.txt", kGermanCp437, {}, &err);
  EXPECT_NE(err.find(":1:23: note: the file looks like code page 437 text (81h is '\xC3\xBC' "
                     "there): try --encoding cp437\n"),
            std::string::npos)
      << err;

  // Windows-1252 read as Latin-1: its signs are controls there, and the note tells what they are.
  image_of(ws, "w.txt", "\x84Hallo\x93\n", {"--encoding", "latin-1"}, &err);
  EXPECT_EQ(err, ws.path("w.txt") + ":1:1: error: byte 84h is a control character in Latin-1\n" +
                     ws.path("w.txt") +
                     ":1:1: note: in Windows-1252 it is '\xE2\x80\x9E': try --encoding "
                     "windows-1252\n" +
                     ws.path("w.txt") +
                     ":1:7: error: byte 93h is a control character in Latin-1\n" +
                     ws.path("w.txt") +
                     ":1:7: note: in Windows-1252 it is '\xE2\x80\x9C': try --encoding "
                     "windows-1252\n");

  // UTF-8 read as an 8-bit encoding.
  image_of(ws, "u.txt", "f\xC3\xBCr\n", {"--encoding", "windows-1252"}, &err);
  EXPECT_NE(err.find("note: the file is valid UTF-8 text: leave out --encoding windows-1252\n"),
            std::string::npos)
      << err;

  // A byte Windows-1252 leaves undefined.
  image_of(ws, "x.txt", "a\x81z\n", {"--encoding", "windows-1252"}, &err);
  EXPECT_EQ(err, ws.path("x.txt") + ":1:2: error: byte 81h is no character in windows-1252\n");
}

}  // namespace
}  // namespace docbuild
