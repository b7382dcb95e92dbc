// SPDX-License-Identifier: MIT
// Every kind of bad input gets its own exact message, exit status 1, and no file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tools/docbuild/runtime_lookup.h"
#include "tools/docbuild/target.h"
#include "tools/docbuild/test_messages.h"
#include "tools/docbuild/test_run.h"

namespace docbuild {
namespace {

using scratch::ScratchDir;
using testing::count_of;
using testing::excerpts_of;
using testing::messages_of;
using testing::run_docbuild;
using testing::RunResult;
using testing::with_path;

// Zero or a negative n gives an empty string.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Ends each of the n lines with LF, the last one too; a case that wants an unfinished last line
// appends it, as in lines(54, "z") + "z", which makes 55 lines.
std::string lines(int n, const std::string& text) { return repeat(text + "\n", n); }

// One bad document and the exact messages it must give. The tests run docbuild on the bytes of
// document as they stand, so a case can hold broken UTF-8 or a NUL.
struct DocumentCase {
  // Becomes part of the test's name, so it must be unique in the table and hold just letters,
  // digits and underscores, as GoogleTest demands.
  const char* name;
  std::vector<std::string> options;  // besides -o OUT DOC
  std::string document;
  // The whole list of messages in the order they are printed, notes included, each ended by a
  // newline.
  std::string message;  // DOC stands for the document's path
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name for a failing
// parameter, where it would otherwise dump the bytes of the struct.
void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

// Needs no state of its own: the scratch directory is made inside the test body, so one case
// cannot see another's files.
class DocumentErrors : public ::testing::TestWithParam<DocumentCase> {};

// Writes the case's document to a fresh directory, builds it and compares status, messages,
// excerpts and the files left behind. The messages are compared whole, so an extra or a reordered
// one fails the case as a missing one does.
TEST_P(DocumentErrors, ReportsTheFaultAndWritesNothing) {
  const DocumentCase& c = GetParam();
  ScratchDir ws;
  const std::string doc = ws.write("doc.txt", c.document);
  std::vector<std::string> args = c.options;
  // The image target takes no runtime, so these cases run without any installed or built runtimes.
  args.insert(args.end(), {"--target", "image", "-o", ws.path("out.img"), doc});
  const RunResult r = run_docbuild(args);
  // The scratch path differs between runs, so the table writes DOC and the real path is put in
  // here. The document texts in the table must not depend on that word.
  const std::string expected = with_path(c.message, "DOC", doc);
  EXPECT_EQ(r.status, 1);
  // messages_of leaves the message lines without the source lines and carets, which are counted
  // separately below.
  EXPECT_EQ(messages_of(r.err), expected);
  // Each error with a place shows its source line and a caret (an empty file has none).
  if (!c.document.empty()) {
    // Counts the expected lines that are not notes, which are the errors. InvalidUtf8 has two
    // lines, one a note, so it needs one excerpt; Overlong has three lines, one a note, so it
    // needs two.
    EXPECT_EQ(excerpts_of(r.err),
              std::count(expected.begin(), expected.end(), '\n') - count_of(expected, ": note: "))
        << r.err;
  }
  // The full list of files shows that neither out.img nor a leftover temporary file stays in the
  // directory.
  EXPECT_EQ(ws.files(), std::vector<std::string>{"doc.txt"});
}

// 805 lines of 80 bytes fill the image to 45 + 805 * 81 = 65250 bytes; one more line of n - 1
// bytes brings it to 65250 + n.
std::string image_of_size(size_t size) {
  // The last line takes size - 65250 bytes, one of them its length byte. For 65280 that is 29
  // letters and 30 bytes, so the lines take 805 * 81 + 30 = 65235 bytes, one more than the 65234
  // that fit. size must be from 65252 to 65331: below that the last line would be empty and stored
  // as a space, above it would pass 80 letters.
  return lines(805, repeat("x", 80)) + repeat("y", static_cast<int>(size - 65250 - 1)) + "\n";
}

// Columns count from 1 and name the first character too many: ten kept TABs fill 10 * 8 = 80
// cells, so the x after them stands at column 81. A literal is split after "\xCE\xB1" where "fett"
// follows, because a hex escape runs on through every hex digit and would swallow the "fe". The
// case with a NUL passes its length, 4, since the string would otherwise end at the NUL.
// EveryBadLineIsReported mixes three faults to show that a bad line does not stop the run.
const DocumentCase kDocumentCases[] = {
    {"InvalidUtf8",
     {"--program", "pageview"},
     "ok\nab\xC3(\n",
     "DOC:2:3: error: invalid UTF-8 (byte C3h)\n"
     "DOC:2:3: note: if the file is not in UTF-8, name its encoding: --encoding latin-1, "
     "windows-1252 or cp437\n"},
    {"Overlong",
     {"--program", "pageview"},
     "\xC0\xAF\n",
     "DOC:1:1: error: invalid UTF-8 (byte C0h)\n"
     "DOC:1:1: note: if the file is not in UTF-8, name its encoding: --encoding latin-1, "
     "windows-1252 or cp437\n"
     "DOC:1:2: error: invalid UTF-8 (byte AFh)\n"},
    {"NoCodePage437Byte",
     {"--program", "pageview"},
     "Preis 5 \xE2\x82\xAC\n",
     "DOC:1:9: error: U+20AC '\xE2\x82\xAC' has no code page 437 byte\n"
     "DOC:1:9: note: code page 437 has no euro sign: write \"EUR\" in its place\n"
     "DOC:1:9: note: --replace writes the plain form in place of every such character\n"},
    {"GlyphOfTab",
     {"--program", "pageview"},
     "a\xE2\x97\x8B\n",
     "DOC:1:2: error: U+25CB '\xE2\x97\x8B' is the glyph of byte 09h, which a line can only hold "
     "as "
     "TAB\n"},
    {"ControlCharacter",
     {"--program", "pageview"},
     "a\x1B[1m\n",
     "DOC:1:2: error: control character U+001B; write its glyph '\xE2\x86\x90' for byte 1Bh, or "
     "use "
     "--encoding cp437\n"},
    {"LoneCarriageReturn",
     {"--program", "pageview"},
     "a\rb\n",
     "DOC:1:2: error: control character U+000D; write its glyph '\xE2\x99\xAA' for byte 0Dh, or "
     "use "
     "--encoding cp437\n"},
    {"NulNeedsCp437",
     {"--program", "pageview"},
     std::string("a\0b\n", 4),
     "DOC:1:2: error: control character U+0000; byte 00h (an anchor) needs --encoding cp437\n"},
    {"WiderThan80Cells",
     {"--program", "listview"},
     "kurz\n" + repeat("x", 81) + "\n",
     "DOC:2:81: error: line is 81 cells wide; at most 80 fit on the screen (markup counts 0)\n"
     "DOC:2:81: note: --wrap breaks lines that are too wide at word boundaries\n"},
    {"TabsKeptCountEight",
     {"--program", "pageview", "--tabs", "keep"},
     repeat("\t", 10) + "x\n",
     "DOC:1:81: error: line is 81 cells wide; at most 80 fit on the screen (TAB counts 8, markup "
     "0)\n"
     "DOC:1:81: note: --wrap breaks lines that are too wide at word boundaries\n"},
    // 9 TABs, 7 letters and 50 markup characters: 79 cells, but 129 bytes of plain text.
    {"PlainTextPast128",
     {"--program", "pageview", "--tabs", "keep"},
     repeat("\t", 9) + "xxxxxxx" + repeat("\xCE\xB1", 50) + "\n",
     "DOC:1:129: error: line is 129 bytes long once TABs are expanded; at most 128 fit the line "
     "buffer\n"},
    {"MarkupOfOtherPairsIsNotFree",
     {"--program", "pageview", "--markup", "1=20,41"},
     repeat("\xCE\xB1", 81) + "\n",
     "DOC:1:81: error: line is 81 cells wide; at most 80 fit on the screen (markup counts 0)\n"
     "DOC:1:81: note: --wrap breaks lines that are too wide at word boundaries\n"},
    {"NoLines",
     {"--program", "pageview"},
     "",
     "DOC:1:1: error: no lines: a document needs at least one\n"},
    {"OnlyByteOrderMark",
     {"--program", "pageview"},
     "\xEF\xBB\xBF",
     "DOC:1:1: error: no lines: a document needs at least one\n"},
    {"PageviewLineLimit",
     {"--program", "pageview"},
     lines(6145, "z"),
     "DOC:6145:1: error: one line too many: pageview takes at most 6144 lines (256 pages of 24 "
     "lines)\n"},
    {"MoreLinesThanExpected",
     {"--program", "listview", "--expect-lines", "2"},
     "eins\nzwei\ndrei\nvier\n",
     "DOC:3:1: error: one line more than --expect-lines 2 asks for\n"},
    {"ExpectLines",
     {"--program", "listview", "--expect-lines", "56"},
     lines(54, "z") + "z",
     "DOC:55:2: error: the document ends after 55 lines; --expect-lines asks for 56\n"},
    {"ListprintMarkup",
     {"--program", "listprint"},
     "Preis \xCE\xB1"
     "fett\xCE\xB1\n",
     "DOC:1:7: error: markup character E0h ('\xCE\xB1'); listprint prints lines as they are and "
     "takes no "
     "markup\n"},
    {"ListprintLongerThan80",
     {"--program", "listprint", "--tabs", "keep"},
     repeat("\t", 9) + repeat("-", 9) + "\n",
     "DOC:1:81: error: line is 81 bytes long once TABs are expanded; listprint prints at most "
     "80\n"
     "DOC:1:81: note: --wrap breaks lines that are too wide at word boundaries\n"},
    {"ImageReaches64K",
     {"--program", "listview"},
     image_of_size(65280),
     "DOC:806:29: error: the document does not fit: this line needs 30 bytes (its length byte and "
     "29 "
     "characters), but only 29 of the 65234 bytes that the image holds for lines are left\n"
     "DOC:806:29: note: all the lines take 65235 bytes, 1 more than fit\n"},
    // Lines of 80 bytes fill it from line 806 on, where 29 bytes are left: the fault is told
    // where it begins, with what the whole document needs.
    {"ImageFullLongBefore",
     {"--program", "pageview"},
     lines(1100, repeat("x", 80)),
     "DOC:806:29: error: the document does not fit: this line needs 81 bytes (its length byte and "
     "80 "
     "characters), but only 29 of the 65234 bytes that the image holds for lines are left\n"
     "DOC:806:29: note: all the lines take 89100 bytes, 23866 more than fit\n"},
    {"EveryBadLineIsReported",
     {"--program", "pageview", "--expect-lines", "4"},
     "\xE2\x82\xAC\ngut\n" + repeat("w", 90) + "\n",
     "DOC:1:1: error: U+20AC '\xE2\x82\xAC' has no code page 437 byte\n"
     "DOC:1:1: note: code page 437 has no euro sign: write \"EUR\" in its place\n"
     "DOC:1:1: note: --replace writes the plain form in place of every such character\n"
     "DOC:3:81: error: line is 90 cells wide; at most 80 fit on the screen (markup counts 0)\n"
     "DOC:3:81: note: --wrap breaks lines that are too wide at word boundaries\n"
     "DOC:3:91: error: the document ends after 3 lines; --expect-lines asks for 4\n"},
};

// The lambda names each test after its case; without it GoogleTest would number them, and a new
// row in the middle would shift the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Compiler, DocumentErrors, ::testing::ValuesIn(kDocumentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST can share the name DocumentErrors with the fixture because the parameterised tests
// are registered under "Compiler/DocumentErrors", a different suite.
TEST(DocumentErrors, UnreadableDocument) {
  ScratchDir ws;
  const RunResult r = run_docbuild({"--program", "pageview", "--target", "image", "-o",
                                    ws.path("out.img"), ws.path("missing.txt")});
  EXPECT_EQ(r.status, 1);
  // The whole of stderr is compared: the message carries no line or column, as there is no text to
  // point into, and so no excerpt follows.
  EXPECT_EQ(r.err, ws.path("missing.txt") + ": error: cannot read: No such file or directory\n");
  // missing.txt was never written, so an empty directory means that the run created nothing.
  EXPECT_TRUE(ws.files().empty());
}

// Kept apart from the missing file because the failure comes later: on Linux a directory can be
// opened for reading, and it is the read that fails, with EISDIR.
TEST(DocumentErrors, DirectoryAsDocument) {
  ScratchDir ws;
  std::filesystem::create_directory(ws.path("doc"));
  const RunResult r = run_docbuild(
      {"--program", "pageview", "--target", "image", "-o", ws.path("out.img"), ws.path("doc")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, ws.path("doc") + ": error: cannot read: Is a directory\n");
}

// The output exists before the run and the document has a line of 81 cells, one more than fits.
// The old file must survive, so the output may not be opened for writing or removed before the
// document has passed its checks.
TEST(DocumentErrors, AFailedBuildLeavesAnEarlierOutputAsItWas) {
  ScratchDir ws;
  ws.write("out.img", "old");
  const std::string doc = ws.write("doc.txt", repeat("x", 81) + "\n");
  const RunResult r =
      run_docbuild({"--program", "pageview", "--target", "image", "-o", ws.path("out.img"), doc});
  EXPECT_EQ(r.status, 1);
  // Compared byte by byte, so a file cut to nothing or partly overwritten would show.
  EXPECT_EQ(ws.read("out.img"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  // The names are expected in alphabetical order, although out.img was written first.
  EXPECT_EQ(ws.files(), (std::vector<std::string>{"doc.txt", "out.img"}));
}

// The same path is given as output and as document. The text itself is good, so the refusal can
// come from nothing but the clash of the two paths.
TEST(DocumentErrors, OutputMayNotReplaceTheDocument) {
  ScratchDir ws;
  const std::string doc = ws.write("doc.txt", "Zeile\n");
  const RunResult r = run_docbuild({"--program", "pageview", "--target", "image", "-o", doc, doc});
  // Status 1, not 2: the arguments are well formed, and the fault lies in what the output path
  // refers to.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, doc + ": error: the output would replace the document itself\n");
  // The author's text must still be there in full, its final newline included.
  EXPECT_EQ(ws.read("doc.txt"), (std::vector<uint8_t>{'Z', 'e', 'i', 'l', 'e', '\n'}));
}

// The document is good, so the run gets as far as the output before it fails; the message names
// the output path and not the document.
TEST(DocumentErrors, OutputDirectoryMissing) {
  ScratchDir ws;
  const std::string doc = ws.write("doc.txt", "Zeile\n");
  const std::string out = ws.path("no/such/dir/out.img");
  const RunResult r = run_docbuild({"--program", "pageview", "--target", "image", "-o", out, doc});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, out + ": error: cannot write: No such file or directory\n");
  // Shows also that docbuild does not create the missing directories: "no" would appear in this
  // list.
  EXPECT_EQ(ws.files(), std::vector<std::string>{"doc.txt"});
}

// Each of the 60 lines is one cell too wide, which gives 60 errors against the default limit of
// 50. A shown error takes four lines: the message, the source line, the caret and the note about
// --wrap. With the closing line that makes 50 * 4 + 1 = 201. A change to DEFAULT_MAX_ERRORS or to
// the number of notes changes these figures.
TEST(DocumentErrors, ManyFaultsAreCutShort) {
  ScratchDir ws;
  const std::string doc = ws.write("doc.txt", lines(60, repeat("x", 81)));
  const RunResult r =
      run_docbuild({"--program", "pageview", "--target", "image", "-o", ws.path("out.img"), doc});
  EXPECT_EQ(r.status, 1);
  // Each with its excerpt and note.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 50 * 4 + 1);
  // The rest is 60 - 50 = 10, so errors past the limit are still counted though they are not
  // printed.
  EXPECT_NE(r.err.find("docbuild: 10 more errors not shown (--max-errors 0 shows them all)\n"),
            std::string::npos);
}

// One faulty command line and its message. In args the words DOC and OUT stand for paths in the
// scratch directory.
struct OptionCase {
  const char* name;
  std::vector<std::string> args;  // the document and -o come from the test unless named here
  // Without the "docbuild: error: " in front and the hint after it, which the test adds, so a row
  // holds just the part that differs.
  std::string message;
};
// Prints the name of a failing case, as for DocumentCase.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

// A fixture type of its own, since its parameter is an OptionCase and these faults end with status
// 2, not 1.
class OptionErrors : public ::testing::TestWithParam<OptionCase> {};

// Puts the paths into the case's arguments, runs them and compares everything the run leaves:
// status, both output streams and files.
TEST_P(OptionErrors, ReportsTheFaultWithAHintAndWritesNothing) {
  const OptionCase& c = GetParam();
  ScratchDir ws;
  // A good document, so a status other than 0 must come from the command line.
  ws.write("doc.txt", "Zeile\n");
  std::vector<std::string> args;
  // A word is replaced when it is exactly DOC or OUT, so neither works inside a longer word such
  // as "--output=OUT". Nothing is added to the arguments: a row without -o or DOC runs without
  // them, which NoOutput and NoDocument depend on.
  for (const std::string& a : c.args)
    args.push_back(a == "DOC" ? ws.path("doc.txt") : a == "OUT" ? ws.path("out") : a);
  const RunResult r = run_docbuild(args);
  // 2 is the status for a fault in the command line, as the help text promises; scripts can tell
  // it from a bad document, which gives 1.
  EXPECT_EQ(r.status, 2);
  // Compared whole, so exactly one fault is reported: a UsageError ends the parsing at the first
  // one found.
  EXPECT_EQ(r.err,
            "docbuild: error: " + c.message + "\nTry 'docbuild --help' for more information.\n");
  // Standard output can carry the built program (-o -), so messages must stay out of it.
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ws.files(), std::vector<std::string>{"doc.txt"});
}

// Where a row holds more than one fault, its message shows which check comes first. "--version
// --bogus" complains of the extra argument, because the parser stops at --version before it looks
// --bogus up. HelpBesideABuild has --help last and names args[0], "--program". The cut "--ex" fits
// two options and is refused, while "--prog" fits one and is taken. The list of targets comes from
// target_names(), so a new target needs no change here; the lists of programs, machines and
// encodings are written out and do.
const OptionCase kOptionCases[] = {
    {"NoProgram", {"-o", "OUT", "DOC"}, "--program is required (pageview, listview or listprint)"},
    {"UnknownProgram",
     {"--program", "viewer", "-o", "OUT", "DOC"},
     "--program: 'viewer' is not a program (pageview, listview or listprint)"},
    {"UnknownTarget",
     {"--program", "pageview", "--target", "exe", "-o", "OUT", "DOC"},
     "--target: 'exe' is not a target (" + target_names() + ")"},
    {"UnknownOption",
     {"--program", "pageview", "--colour", "1F", "-o", "OUT", "DOC"},
     "unknown option '--colour'"},
    {"UnknownShortOption",
     {"--program", "pageview", "-x", "-o", "OUT", "DOC"},
     "unknown option '-x'"},
    {"MissingValue", {"--program", "pageview", "DOC", "-o"}, "option '-o' needs a value"},
    {"OptionTwice",
     {"--program", "pageview", "--program=listview", "-o", "OUT", "DOC"},
     "option '--program' given twice"},
    {"OptionTwiceOnceCutShort",
     {"--prog", "pageview", "--program=listview", "-o", "OUT", "DOC"},
     "option '--program' given twice"},
    {"AmbiguousCut",
     {"--program", "pageview", "--ex", "12", "-o", "OUT", "DOC"},
     "option '--ex' is ambiguous: it could be --export-name, --expect-lines"},
    {"CutPastTheName",
     {"--programs", "pageview", "-o", "OUT", "DOC"},
     "unknown option '--programs'"},
    {"HelpWithAValue", {"--help=x"}, "option '--help' takes no value"},
    {"VersionWithAnotherOption",
     {"--version", "--bogus"},
     "option '--version' takes no other argument ('--bogus')"},
    {"VersionWithAWord",
     {"--version", "doc.txt"},
     "option '--version' takes no other argument ('doc.txt')"},
    {"HelpBesideABuild",
     {"--program", "pageview", "-o", "OUT", "DOC", "--help"},
     "option '--help' takes no other argument ('--program')"},
    {"NoOutput", {"--program", "pageview", "DOC"}, "no output file (-o OUT)"},
    {"NoDocument", {"--program", "pageview", "-o", "OUT"}, "no document given"},
    {"TwoDocuments",
     {"--program", "pageview", "-o", "OUT", "DOC", "more.txt"},
     "more than one document given ('more.txt')"},
    {"RuntimeWithoutUse",
     {"--program", "pageview", "--target", "image", "--runtime", "rt", "-o", "OUT", "DOC"},
     "--runtime has no use with --target image"},
    {"UnknownArch",
     {"--program", "pageview", "--arch", "arm64", "-o", "OUT", "DOC"},
     "--arch: 'arm64' is not a machine (x86_64, aarch64 or windows-x86_64)"},
    {"ArchWithoutUse",
     {"--program", "pageview", "--target", "dos", "--arch", "aarch64", "-o", "OUT", "DOC"},
     "--arch has no use with --target dos"},
    {"ArchWithARuntime",
     {"--program", "pageview", "--arch", "x86_64", "--runtime", "rt", "-o", "OUT", "DOC"},
     "--arch has no use with --runtime, whose file is for one machine"},
    {"Encoding",
     {"--program", "pageview", "--encoding", "latin9", "-o", "OUT", "DOC"},
     "--encoding: 'latin9' is not an encoding (utf-8, latin-1, windows-1252 or cp437)"},
    {"ExpectLinesZero",
     {"--program", "pageview", "--expect-lines", "0", "-o", "OUT", "DOC"},
     "--expect-lines: '0' is not a line count (1 to 65535)"},
    {"ExpectLinesText",
     {"--program", "pageview", "--expect-lines", "12x", "-o", "OUT", "DOC"},
     "--expect-lines: '12x' is not a line count (1 to 65535)"},
    {"TextAttrRange",
     {"--program", "pageview", "--text-attr", "100", "-o", "OUT", "DOC"},
     "--text-attr: attribute '100' is out of range (00 to FF)"},
    {"StatusAttrNotHex",
     {"--program", "pageview", "--status-attr", "G1", "-o", "OUT", "DOC"},
     "--status-attr: attribute 'G1' is not a hexadecimal byte (00 to FF)"},
    {"MarkupPairRange",
     {"--program", "pageview", "--markup", "5=20,E0", "-o", "OUT", "DOC"},
     "--markup: pair '5' is out of range (1 to 4)"},
    {"MarkupForm",
     {"--program", "pageview", "--markup", "1=20", "-o", "OUT", "DOC"},
     "--markup: '1=20' is not of the form K=AA,CC (pair 1 to 4, attribute, character)"},
    {"MarkupAttributeRange",
     {"--program", "pageview", "--markup", "2=1FF,E2", "-o", "OUT", "DOC"},
     "--markup: attribute '1FF' is out of range (00 to FF)"},
    {"MarkupCharacterNotHex",
     {"--program", "pageview", "--markup", "2=50,", "-o", "OUT", "DOC"},
     "--markup: character '' is not a hexadecimal byte (00 to FF)"},
    {"MarkupTab",
     {"--program", "pageview", "--markup", "1=20,09", "-o", "OUT", "DOC"},
     "--markup: pair 1 cannot use 09h as its character: 09h is TAB in a line"},
    {"MarkupPairTwice",
     {"--program", "pageview", "--markup", "1=20,E0", "--markup", "1=20,E1", "-o", "OUT", "DOC"},
     "--markup: pair 1 given twice"},
    {"MarkupListPairTwice",
     {"--program", "pageview", "--markup", "2=20,E0", "2=20,E1", "-o", "OUT", "DOC"},
     "--markup: pair 2 given twice"},
    {"ExportDrive",
     {"--program", "pageview", "--export-name", "A:INFO.TXT", "-o", "OUT", "DOC"},
     "--export-name: 'A:INFO.TXT' names a drive; give a plain file name"},
    {"ExportPath",
     {"--program", "pageview", "--export-name", "TEXT\\INFO.TXT", "-o", "OUT", "DOC"},
     "--export-name: 'TEXT\\INFO.TXT' holds a path; give a plain file name"},
    {"ExportUnixPath",
     {"--program", "pageview", "--export-name", "../INFO.TXT", "-o", "OUT", "DOC"},
     "--export-name: '../INFO.TXT' holds a path; give a plain file name"},
    {"ExportNameLong",
     {"--program", "pageview", "--export-name", "INFORMATION.TXT", "-o", "OUT", "DOC"},
     "--export-name: 'INFORMATION.TXT' is not a DOS file name (1 to 8 characters, optionally a dot "
     "and 1 to 3 more)"},
    {"ExportExtensionLong",
     {"--program", "pageview", "--export-name", "INFO.TEXT", "-o", "OUT", "DOC"},
     "--export-name: 'INFO.TEXT' is not a DOS file name (1 to 8 characters, optionally a dot and 1 "
     "to 3 more)"},
    {"ExportTwoDots",
     {"--program", "pageview", "--export-name", "A.B.C", "-o", "OUT", "DOC"},
     "--export-name: 'A.B.C' is not a DOS file name (1 to 8 characters, optionally a dot and 1 to "
     "3 more)"},
    {"ExportEmptyExtension",
     {"--program", "pageview", "--export-name", "INFO.", "-o", "OUT", "DOC"},
     "--export-name: 'INFO.' is not a DOS file name (1 to 8 characters, optionally a dot and 1 to "
     "3 more)"},
    {"ExportBlank",
     {"--program", "pageview", "--export-name", "MY FILE", "-o", "OUT", "DOC"},
     "--export-name: 'MY FILE' holds ' ', which a DOS file name cannot"},
    {"ExportEmpty",
     {"--program", "pageview", "--export-name=", "-o", "OUT", "DOC"},
     "--export-name: '' is empty"},
};

// The prefix Compiler is shared with the document cases; the two suites stay apart by the
// fixture's name.
INSTANTIATE_TEST_SUITE_P(Compiler, OptionErrors, ::testing::ValuesIn(kOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The second argument of run_docbuild sets the directory from which the default runtime is looked
// for. Given "bin", the search goes to "lib/lesomatik" beside it, in a scratch directory where no
// runtime exists, so the result does not depend on what is installed on the machine.
TEST(OptionErrors, MissingDefaultRuntimeNamesWhereItWasLooked) {
  ScratchDir ws;
  const std::string doc = ws.write("doc.txt", "Zeile\n");
  const RunResult r =
      run_docbuild({"--program", "listview", "-o", ws.path("out"), doc}, ws.path("bin"));
  // The command line is correct and the runtime is what is missing, hence 1 and no hint about
  // --help.
  EXPECT_EQ(r.status, 1);
  // machine_arch() gives the directory for the machine the test runs on, so the expected path
  // holds on each of them.
  EXPECT_EQ(r.err,
            ws.path("lib/lesomatik/" + machine_arch() + "/listview") +
                ": error: no listview runtime here; build the runtimes first, or give --runtime "
                "FILE\n");
  // The failed search leaves no "lib" or "bin" directory behind.
  EXPECT_EQ(ws.files(), std::vector<std::string>{"doc.txt"});
}

// Both texts go to standard output with status 0, unlike the faults above, which go to standard
// error.
TEST(Options, HelpAndVersion) {
  const RunResult help = run_docbuild({"--help"});
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 can match at the very start alone, so this tests the beginning of the
  // text without searching the rest.
  EXPECT_EQ(help.out.rfind("Usage: docbuild --program pageview|listview|listprint", 0), 0u);
  EXPECT_NE(help.out.find("An empty line is stored as one space."), std::string::npos);
  // Walks the text line by line: end is set in the condition, and the loop stops when no newline
  // is left. A last line without a newline would not be measured, but the check of the ending
  // below requires one.
  for (size_t start = 0, end; (end = help.out.find('\n', start)) != std::string::npos;
       start = end + 1) {
    std::string line = help.out.substr(start, end - start);
    size_t cells = 0;
    // Counts characters, not bytes, by leaving out UTF-8 continuation bytes (binary 10xxxxxx): of
    // CE B1 the first counts and the second does not, which makes one cell.
    for (unsigned char c : line) cells += (c & 0xC0) != 0x80;
    // Keeps the help readable on a screen of 80 columns. It covers the option rows too, so a long
    // help line in the option table fails here, and the line itself is printed.
    EXPECT_LE(cells, 80u) << line;
  }
  // The two newlines demand a blank line before the closing sentence; help_text gets it from the
  // empty line at the end of its long literal.
  EXPECT_TRUE(
      help.out.ends_with("\n\nReport bugs to the issue tracker of the Lesomatik project.\n"))
      << help.out;
  const RunResult version = run_docbuild({"--version"});
  EXPECT_EQ(version.status, 0);
  // The GNU coding standards' form: name and version, copyright, licence.
  EXPECT_EQ(version.out.rfind("docbuild (Lesomatik) ", 0), 0u) << version.out;
  EXPECT_NE(version.out.find("\nCopyright (C) 2026 The Lesomatik authors.\nLicense MIT "),
            std::string::npos)
      << version.out;
}

}  // namespace
}  // namespace docbuild
