// SPDX-License-Identifier: MIT
// The kinds of text file authors really have, each built in one docbuild command with the
// options the README names for it: its page holds what an editor shows of the source (for the
// files laid out with TABs, what coreutils' expand makes of them), and docbuild warns of exactly
// what it stored other than as it stood.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tools/docbuild/test_messages.h"
#include "tools/docbuild/test_run.h"

namespace docbuild {
namespace {

using scratch::ScratchDir;
using testing::run_docbuild;
using testing::with_path;

// What a shell command prints.
std::string output_of(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  EXPECT_EQ(::pclose(pipe), 0) << command;
  return out;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

std::vector<std::string> stored_lines(const std::vector<uint8_t>& image) {
  std::vector<std::string> lines;
  for (size_t at = 45; at < image.size(); at += 1u + image[at]) {
    const auto text = image.begin() + static_cast<ptrdiff_t>(at) + 1;
    lines.emplace_back(text, text + image[at]);
  }
  return lines;
}

std::string warnings_of(const std::string& err) {
  std::string out;
  for (const std::string& line : split_lines(testing::messages_of(err))) {
    if (line.find(": warning: ") != std::string::npos) out += line + "\n";
  }
  return out;
}

struct TextKind {
  const char* name;
  std::string source;
  std::vector<std::string> options;  // as the README names them for this kind
  // The stored lines in code page 437; empty: the shell command's output, split in lines.
  std::vector<std::string> page;
  const char* editor_view;  // a command over DOC giving the page in code page 437, or nullptr
  std::string warnings;     // DOC stands for the file's path
};
void PrintTo(const TextKind& k, std::ostream* os) { *os << k.name; }

const std::string LONG_PARAGRAPH =
    "Permission is hereby granted, free of charge, to any person obtaining a copy of this "
    "software and associated documentation files, to deal in the Software without restriction.";

const TextKind KINDS[] = {
    {"ProseWithLongLines",
     "LICENSE\n\n  " + LONG_PARAGRAPH + "\n",
     {"--wrap"},
     {"LICENSE", " ",
      "  Permission is hereby granted, free of charge, to any person obtaining a copy",
      "  of this software and associated documentation files, to deal in the Software",
      "  without restriction."},
     nullptr,
     ""},
    {"TabAlignedTable",
     "# Network services\n"
     "tcpmux\t\t1/tcp\t\t\t\t# TCP port service multiplexer\n"
     "echo\t\t7/tcp\n"
     "discard\t\t9/tcp\t\tsink null\n"
     "systat\t\t11/tcp\t\tusers\n"
     "\tindented\tby one TAB\n",
     {},
     {},
     "expand DOC",
     ""},
    {"Latin1WithTabColumns",
     "Artikel\tMenge\tPreis\n"
     "K\xE4"
     "se\t2\t4,50 DM\n"
     "Gr\xFC\xDF"
     "e\t10\t0,99 DM\n"
     "\xC4"
     "pfel, gro\xDF\t3\t1,20 DM\n",
     {"--encoding", "latin-1"},
     {},
     "expand DOC | iconv -f ISO-8859-1 -t CP437",
     ""},
    {"MarkdownWithTypography",
     "# \xE2\x80\x9E"
     "Lesomatik\xE2\x80\x9C \xE2\x80\x93 kurz\n"
     "Preis: 10 \xE2\x82\xAC \xE2\x80\xA6 fertig \xE2\x9C\x85\n",
     {"--replace"},
     {"# \"Lesomatik\" - kurz", "Preis: 10 EUR ... fertig ?"},
     nullptr,
     "DOC:1:3: warning: characters outside code page 437 replaced: '\xE2\x80\x9E' by '\"', "
     "'\xE2\x80\x9C' by '\"', '\xE2\x80\x93' by '-', '\xE2\x82\xAC' by 'EUR', '\xE2\x80\xA6' by "
     "'...', '\xE2\x9C\x85' by '?' (6 times)\n"},
    {"DecomposedUmlauts",
     "Mu\xCC\x88ller, Ko\xCC\x88ln, A\xCC\x88rger\n",
     {},
     {"M\x81ller, K\x94ln, \x8E"
      "rger"},
     nullptr,
     ""},
    {"LoneAlphaAndNoBreakSpace",
     "Der Winkel \xCE\xB1 ist klein.\n"
     "Preis:\xC2\xA0"
     "10\xC2\xA0"
     "DM\n",
     {},
     {"Der Winkel \xE0 ist klein.", "Preis: 10 DM"},
     nullptr,
     "DOC:1:12: warning: markup character E0h ('\xCE\xB1') is left open: the colour it switches "
     "on stays to the end of the line\n"
     "DOC:2:7: warning: no-break space U+00A0 stored as a blank (2 times)\n"},
    {"GreekLetterInAWord",
     "L\xCE\xB1mbda\n",
     {},
     {"L\xE0mbda"},
     nullptr,
     "DOC:1:2: warning: markup character E0h ('\xCE\xB1') between letters reads like prose, but it "
     "switches colours and shows nothing\n"
     "DOC:1:2: warning: markup character E0h ('\xCE\xB1') is left open: the colour it switches "
     "on stays to the end of the line\n"},
    {"SoftHyphens",
     "Donau\xC2\xAD"
     "dampf\xC2\xAD"
     "schiff\n",
     {},
     {"Donaudampfschiff"},
     nullptr,
     "DOC:1:6: warning: soft hyphen U+00AD dropped: the programs break no words (2 times)\n"},
    {"OldMacLineEnds",
     "eins\rzwei\rdrei\r",
     {},
     {"eins", "zwei", "drei"},
     nullptr,
     "DOC: warning: old Mac line ends: convert them (each CR alone is read as the end of a "
     "line)\n"},
};

class RealDocuments : public ::testing::TestWithParam<TextKind> {};

TEST_P(RealDocuments, BuildInOneCommandAndShowAsTheEditorDoes) {
  const TextKind& k = GetParam();
  ScratchDir ws;
  const std::string doc = ws.write("doc.txt", k.source);
  std::vector<std::string> args = {"--program", "pageview", "--target", "image"};
  args.insert(args.end(), k.options.begin(), k.options.end());
  args.insert(args.end(), {"-o", ws.path("doc.img"), doc});
  const auto r = run_docbuild(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(warnings_of(r.err), with_path(k.warnings, "DOC", doc)) << r.err;
  const std::vector<std::string> page =
      k.editor_view ? split_lines(output_of(with_path(k.editor_view, "DOC", doc))) : k.page;
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(stored_lines(ws.read("doc.img")), page);
  // A warning fails the build only where the author asks for that.
  args.insert(args.begin(), "--werror");
  EXPECT_EQ(run_docbuild(args).status, k.warnings.empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RealDocuments, ::testing::ValuesIn(KINDS),
                         [](const auto& info) { return std::string(info.param.name); });

// An editor's error list puts the cursor where the message's column says: display columns as gcc
// counts them (a TAB to the next stop of 8, each character its cells) land on the character in
// the line as the editor shows it, which for a TAB file is what expand makes of it; with
// --diagnostics-column-unit=byte the column is the character's byte offset plus one.
TEST(RealDocuments, ErrorColumnsPutAnEditorOnTheCharacter) {
  ScratchDir ws;
  const std::string euro = "\xE2\x82\xAC", dash = "\xE2\x80\x93";
  const std::string tab_line = "Posten\tBetrag\t" + euro + " 5";
  const std::string umlaut_line =
      "Gr\xC3\xBC\xC3\x9F"
      "e an M\xC3\xBCller " +
      dash + " bald";
  const std::string doc = ws.write("doc.txt", tab_line + "\n" + umlaut_line + "\n");
  const std::string expanded = split_lines(output_of("expand " + doc)).at(0);

  const auto columns = [&](const char* unit) {
    const auto r = run_docbuild({"--program", "pageview", "--target", "image", "--check",
                                 std::string("--diagnostics-column-unit=") + unit, doc});
    EXPECT_EQ(r.status, 1);
    std::vector<int> found;
    for (const std::string& line : split_lines(testing::messages_of(r.err))) {
      if (line.find(": error: ") == std::string::npos) continue;
      const size_t at = doc.size() + 1;  // DOC:LINE:COL
      const size_t colon = line.find(':', at);
      found.push_back(std::stoi(line.substr(colon + 1)));
    }
    return found;
  };
  const std::vector<int> display = columns("display");
  ASSERT_EQ(display.size(), 2u);
  EXPECT_EQ(expanded.substr(static_cast<size_t>(display[0]) - 1, 3), euro) << display[0];
  // On the umlaut line every character takes one cell: the column is one past the characters
  // in front.
  size_t characters = 0, at = 0;
  while (umlaut_line.compare(at, 3, dash) != 0) {
    at += (static_cast<uint8_t>(umlaut_line[at]) >= 0xC0) ? 2 : 1;
    ++characters;
  }
  EXPECT_EQ(display[1], static_cast<int>(characters) + 1);

  const std::vector<int> bytes = columns("byte");
  ASSERT_EQ(bytes.size(), 2u);
  EXPECT_EQ(tab_line.substr(static_cast<size_t>(bytes[0]) - 1, 3), euro);
  EXPECT_EQ(umlaut_line.substr(static_cast<size_t>(bytes[1]) - 1, 3), dash);
}

}  // namespace
}  // namespace docbuild
