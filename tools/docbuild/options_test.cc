// SPDX-License-Identifier: MIT
// The command line: every option comes from one table that --help lists in full; --check does
// all a build does but write; the export name comes from the document's file name.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/scratch_dir.h"
#include "tools/docbuild/default_export_name.h"
#include "tools/docbuild/diagnostic.h"
#include "tools/docbuild/option_table.h"
#include "tools/docbuild/test_process.h"
#include "tools/docbuild/test_run.h"

namespace docbuild {
namespace {

using scratch::ScratchDir;
using testing::run_docbuild;

TEST(OptionTable, HelpListsEveryRowAndParsingTakesEveryRow) {
  const std::string help = help_text();
  for (const OptionRow& row : option_rows()) {
    const std::string label = "  " + option_usage(row);
    EXPECT_NE(help.find("\n" + label + " "), std::string::npos) << row.name;
    // The first line of its help stands beside or under it.
    const std::string first(row.help.substr(0, row.help.find('\n')));
    EXPECT_NE(help.find(first), std::string::npos) << row.name;
    EXPECT_EQ(find_option(row.name), &row);
    if (row.short_name != 0) {
      EXPECT_EQ(find_option(std::string("-") + row.short_name), &row);
    }
  }
  EXPECT_EQ(find_option("--no-such"), nullptr);
}

TEST(OptionTable, FlagsTakeNoValueAndValuesCanBeJoined) {
  ScratchDir ws;
  const std::string doc = ws.write("doc.txt", "Zeile\n");
  // --name=value and -ovalue are the same as the value after the name.
  auto r = run_docbuild({"--program=listview", "--target=image", "-o" + ws.path("a.img"), doc});
  ASSERT_EQ(r.status, 0) << r.err;
  r = run_docbuild(
      {"--program", "listview", "--target", "image", "--output", ws.path("b.img"), doc});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ws.read("a.img"), ws.read("b.img"));
  r = run_docbuild({"--program", "listview", "--check=yes", doc});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "docbuild: error: option '--check' takes no value\n"
            "Try 'docbuild --help' for more information.\n");
}

// As getopt_long reads them: a long name cut short names the one option it begins.
TEST(OptionTable, LongNamesCutShortNameTheirOption) {
  ScratchDir ws;
  const std::string doc = ws.write("doc.txt", "Zeile\n");
  auto r = run_docbuild({"--prog=listview", "--targ", "image", "--expe", "1", "--statu", "70",
                         "--out", ws.path("a.img"), doc});
  ASSERT_EQ(r.status, 0) << r.err;
  r = run_docbuild({"--program", "listview", "--target", "image", "--expect-lines", "1",
                    "--status-attr", "70", "-o", ws.path("b.img"), doc});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ws.read("a.img"), ws.read("b.img"));
  EXPECT_EQ(find_option("--prog"), find_option("--program"));
  EXPECT_THROW(find_option("--t"), UsageError);  // --target, --text-attr
  EXPECT_EQ(find_option("-p"), nullptr);         // short names are never cut
}

TEST(Check, DoesEverythingButWriteWithTheSameMessagesAndStatus) {
  ScratchDir ws;
  const std::string good = ws.write("good.txt", "Zeile\n");
  const std::string bad = ws.write("bad.txt", std::string(81, 'x') + "\n");
  // A good document: status 0, nothing said, nothing written, not even with -o given.
  auto r = run_docbuild({"--program", "pageview", "--target", "image", "--check", good});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out + r.err, "");
  r = run_docbuild(
      {"--program", "pageview", "--target", "image", "--check", "-o", ws.path("out.img"), good});
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(ws.exists("out.img"));
  // A bad one: what a build says.
  const auto build =
      run_docbuild({"--program", "pageview", "--target", "image", "-o", ws.path("out.img"), bad});
  r = run_docbuild({"--program", "pageview", "--target", "image", "--check", bad});
  EXPECT_EQ(build.status, 1);
  EXPECT_EQ(r.status, build.status);
  EXPECT_EQ(r.err, build.err);
  // The target's own limits are checked too: this DOS code image leaves 4 bytes for lines.
  std::string code(100, '\x90');
  code[0] = '\xE9';
  code.replace(3, 8, "LESODOS1");
  code[11] = 100, code[12] = 0, code[13] = 104, code[14] = 0, code[15] = 1, code[16] = 0;
  const std::string bin = ws.write("pageview.bin", code);
  r = run_docbuild({"--program", "pageview", "--target", "dos", "--runtime", bin, "--check", good});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("the DOS pageview holds for lines"), std::string::npos) << r.err;
  EXPECT_EQ(ws.files(), (std::vector<std::string>{"bad.txt", "good.txt", "pageview.bin"}));
}

TEST(ExportName, ComesFromTheDocumentsFileName) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"meindokument.txt", "MEINDOKU.TXT"},
      {"/home/autor/Preisliste 2024.md", "PREISLIS.MD"},
      {"docs/\xC3\xBC"
       "ber-uns.text",
       "UBER-UNS.TEX"},  // über-uns: ü to U
      {"README", "README"},
      {".profile", "PROFILE"},
      {"a.b.c", "AB.C"},
      {"\xE2\x82\xAC.txt", "EUR.TXT"},
      {"x+y,z;w=v[1].t_t", "XYZWV1.T_T"},
      {"\xE6\x97\xA5\xE6\x9C\xAC.txt", std::nullopt},  // nothing of 日本 is left
      {"-", std::nullopt},                             // standard input
      {"dir/", std::nullopt},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(export_name_from_file(path), name) << path;
}

// DOS opens a device for CON, PRN, AUX, NUL, COM1-COM9 and LPT1-LPT9 whatever the extension,
// and creates no file: such a name never becomes the export's. From the document's name it
// falls back to the program's default with a warning; given with --export-name it is refused.
TEST(ExportName, NeverADosDeviceName) {
  ScratchDir ws;
  for (const char* file : {"con.txt", "PRN", "Aux.doc", "nul.x", "com1.txt", "LPT9.TXT"}) {
    const std::string doc = ws.write(file, "Zeile\n");
    auto r =
        run_docbuild({"--program", "listview", "--target", "image", "-o", ws.path("out.img"), doc});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<uint8_t> image = ws.read("out.img");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + 31)), "PREISE.TXT") << file;
    EXPECT_NE(r.err.find(doc + ": warning: '" + file + "' is a DOS device name"), std::string::npos)
        << r.err;
    r = run_docbuild({"--program", "listview", "--target", "image", "--export-name", file, "-o",
                      ws.path("out.img"), doc});
    EXPECT_EQ(r.status, 2) << file;
    EXPECT_NE(r.err.find("is a DOS device name"), std::string::npos) << r.err;
  }
  // Names that only begin like a device's are names.
  for (const char* name : {"CONTO.TXT", "COM0.TXT", "LPT10.TXT", "COMX", "NULL.TXT"}) {
    EXPECT_FALSE(dos_device_name(name)) << name;
    EXPECT_EQ(export_name_from_file(name), name);
  }
}

TEST(ExportName, StandardInputGetsTheProgramsOwnDefault) {
  ScratchDir ws;
  const std::string doc = ws.write("doc.txt", "Zeile\n");
  for (const auto& [program, name] :
       {std::pair{"pageview", "INFOTXT.TXT"}, std::pair{"listview", "PREISE.TXT"},
        std::pair{"listprint", "PREISDR.TXT"}}) {
    const int in = ::open(doc.c_str(), O_RDONLY);
    testing::ChildSetup setup;
    setup.stdin_fd = in;
    const testing::Ended e = testing::run_docbuild_process(
        {"--program", program, "--target", "image", "-o", ws.path("out.img"), "-"}, setup);
    ::close(in);
    ASSERT_TRUE(e.exited && e.code == 0);
    const std::vector<uint8_t> image = ws.read("out.img");
    ASSERT_GT(image.size(), 45u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + 31)), name);
  }
}

}  // namespace
}  // namespace docbuild
