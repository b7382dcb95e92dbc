// SPDX-License-Identifier: MIT
#include "devices/locale_text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace devices {
namespace {

// Opens the same direction as TerminalText does for output, so that a test can be skipped where
// the C library lacks the set.
bool iconv_knows(const char* charset) {
  const iconv_t cd = iconv_open(charset, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

TEST(LocaleCharset, UTF8AndCAndPosixAreUtf8AsBeforeAnyOtherSetIsNamed) {
  const struct {
    const char *lc_all, *lc_ctype, *lang;
    std::optional<std::string> charset;
  } cases[] = {
      {nullptr, nullptr, nullptr, std::nullopt},
      {"C", nullptr, "de_DE.ISO-8859-1", std::nullopt},  // LC_ALL wins
      {"POSIX", nullptr, nullptr, std::nullopt},
      {"", "", "de_DE.UTF-8", std::nullopt},  // empty is unset
      {nullptr, "de_DE.utf8", nullptr, std::nullopt},
      {"C.UTF-8", nullptr, nullptr, std::nullopt},
      {nullptr, nullptr, "de_DE.ISO-8859-15@euro", "ISO-8859-15"},
      {nullptr, "ru_RU.KOI8-R", "de_DE.UTF-8", "KOI8-R"},
      {"de_DE.ISO-8859-1", "de_DE.UTF-8", nullptr, "ISO-8859-1"},
      {"xx_NOWHERE", nullptr, nullptr, std::nullopt},  // unknown to the C library: UTF-8
  };
  for (const auto& c : cases) {
    // The names are streamed with "-" for null, since a null pointer must not be printed as a
    // string.
    EXPECT_EQ(locale_charset(c.lc_all, c.lc_ctype, c.lang), c.charset)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

TEST(TerminalText, TheNoticeGoesOutAndTheKeysComeInInTheTerminalsSet) {
  if (!iconv_knows("ISO-8859-15")) GTEST_SKIP() << "the C library cannot convert to ISO-8859-15";
  const TerminalText latin9(std::string("ISO-8859-15"));
  // ü and ß are the single bytes FC and DF in this set. The arrow is not in it, so its three UTF-8
  // bytes give one "?", and the escape sequence stays as it is.
  EXPECT_EQ(latin9.to_terminal("f\u00fcr \u00df \u2192 \x1b[1;1H"), "f\xfcr \xdf ? \x1b[1;1H");
  // The way back: FC is converted alone, the ASCII bytes around it are copied.
  EXPECT_EQ(latin9.from_terminal("f\xfcr\x1b[A"), "f\u00fcr\x1b[A");
  const TerminalText utf8;
  // Without a charset both directions return their input unchanged.
  EXPECT_EQ(utf8.to_terminal("f\u00fcr"), "f\u00fcr");
  EXPECT_EQ(utf8.from_terminal("f\xc3\xbcr"), "f\xc3\xbcr");
}

}  // namespace
}  // namespace devices
