// SPDX-License-Identifier: MIT
// The web target against page runtimes made here: the slot of a copy is filled with the same
// image the image target writes, under the output's name as the title, also in a page it made
// before; a runtime of another program, or a file that is no page runtime, is refused and
// nothing is written.
#include <gtest/gtest.h>

#include <string>

#include "frontends/web/page_slot.h"
#include "tests/support/scratch_dir.h"
#include "tools/docbuild/test_run.h"

namespace docbuild {
namespace {

using scratch::ScratchDir;
using testing::run_docbuild;
using testing::RunResult;

// The smallest page the tests need: a title placeholder, a script element that names its program,
// and a slot placeholder, with other text between and after them to show what a fill leaves alone.
std::string page_runtime(const std::string& program) {
  return "<!DOCTYPE html><title>LESOMATIK-PAGE-TITLE</title><main>code</main>\n"
         "<script type=\"application/octet-stream\" id=\"lesomatik-document\" data-program=\"" +
         program + "\">LESOMATIK-PAGE-SLOT</script><script>more code</script>";
}

std::string text_of(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The image target's output for the same document is the reference, so the test needs no knowledge
// of how the image is encoded in the page.
TEST(WebTarget, FillsTheSlotWithTheImageAndTheTitle) {
  ScratchDir ws;
  const std::string doc = ws.write("doc.txt", "Erste Zeile\n\tzweite \xCE\xB1Zeile\xCE\xB1\n");
  const std::string rt = ws.write("rt/pageview.html", page_runtime("pageview"));
  // The ampersand in the output name is deliberate: the title comes from the name without its
  // extension, and must be escaped to be valid HTML.
  const RunResult web = run_docbuild({"--program", "pageview", "--target", "web", "--runtime", rt,
                                      "-o", ws.path("M&A.html"), doc});
  ASSERT_EQ(web.status, 0) << web.err;
  const RunResult image =
      run_docbuild({"--program", "pageview", "--target", "image", "-o", ws.path("doc.img"), doc});
  ASSERT_EQ(image.status, 0) << image.err;

  const std::string page = text_of(ws.read("M&A.html"));
  const std::optional<web::PageDocument> carried = web::page_document(page);
  ASSERT_TRUE(carried);
  EXPECT_EQ(carried->records_start, 45);
  EXPECT_EQ(carried->image, ws.read("doc.img"));
  EXPECT_NE(page.find("<title>M&amp;A</title>"), std::string::npos) << page;
  // Everything around the slot and the title is the runtime's.
  EXPECT_EQ(page.rfind("<script>more code</script>"), page.size() - 26);
  // Both placeholders begin with this text, so one search shows that neither is left.
  EXPECT_EQ(page.find("LESOMATIK-PAGE"), std::string::npos);
}

// The first page no longer has placeholders, so the second run must recognise a filled slot and a
// title already set, and replace both.
TEST(WebTarget, APageItMadeIsARuntimeForAnotherDocument) {
  ScratchDir ws;
  const std::string rt = ws.write("rt.html", page_runtime("listview"));
  const std::string first = ws.write("first.txt", "Erste\n");
  const std::string second = ws.write("second.txt", "Zweite\nDritte\n");
  ASSERT_EQ(run_docbuild({"--program", "listview", "--target", "web", "--runtime", rt, "-o",
                          ws.path("a.html"), first})
                .status,
            0);
  const RunResult again = run_docbuild({"--program", "listview", "--target", "web", "--runtime",
                                        ws.path("a.html"), "-o", ws.path("b.html"), second});
  ASSERT_EQ(again.status, 0) << again.err;
  const RunResult image = run_docbuild(
      {"--program", "listview", "--target", "image", "-o", ws.path("second.img"), second});
  ASSERT_EQ(image.status, 0) << image.err;
  const std::string page = text_of(ws.read("b.html"));
  EXPECT_EQ(web::page_document(page)->image, ws.read("second.img"));
  // The title was "a" in the page used as runtime, and follows the new output name.
  EXPECT_NE(page.find("<title>b</title>"), std::string::npos);
}

TEST(WebTarget, TakesTheRuntimeOfTheProgramBesideDocbuild) {
  ScratchDir ws;
  const std::string doc = ws.write("doc.txt", "Zeile\n");
  ws.write("lib/lesomatik/web/listview.html", page_runtime("listview"));
  // Written only so that bin/ exists; the test passes it as docbuild's own directory, and the
  // runtime is found in lib/ beside it.
  ws.write("bin/.keep", "");
  const RunResult web = run_docbuild(
      {"--program", "listview", "--target", "web", "-o", ws.path("out.html"), doc}, ws.path("bin"));
  ASSERT_EQ(web.status, 0) << web.err;
  // Only checks that a document is there; its content is compared in the tests above.
  EXPECT_TRUE(web::page_document(text_of(ws.read("out.html"))));
}

TEST(WebTarget, RefusesWhatIsNotThisProgramsPageRuntime) {
  struct Case {
    // Names the case in a failure. The message below is a fragment searched for in the error
    // output, so the path and the rest of the wording are not pinned down.
    const char* what;
    std::string runtime;
    const char* message;
  };
  // In the damaged case, the 19 characters of the slot placeholder are replaced. The position is
  // found in a second, identical page, so it holds for the one being changed. That page still
  // names pageview, which leaves the slot as the only reason to refuse it. Two joined pages get
  // the same answer as no page at all, because a runtime must have exactly one slot.
  const Case cases[] = {
      {"another program's", page_runtime("listview"), "the page runtime is listview's"},
      {"a damaged slot",
       page_runtime("pageview")
           .replace(page_runtime("pageview").find("LESOMATIK-PAGE-SLOT"), 19, "45 A!AA"),
       "slot is damaged"},
      {"no page at all", "<html>just a page</html>", "not a page runtime"},
      {"two slots", page_runtime("pageview") + page_runtime("pageview"), "not a page runtime"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new directory for each case, so an o.html found at the end can only come from this run.
    ScratchDir ws;
    const std::string doc = ws.write("doc.txt", "Zeile\n");
    const std::string rt = ws.write("rt.html", c.runtime);
    const RunResult web = run_docbuild({"--program", "pageview", "--target", "web", "--runtime", rt,
                                        "-o", ws.path("o.html"), doc});
    EXPECT_EQ(web.status, 1);
    EXPECT_NE(web.err.find(c.message), std::string::npos) << web.err;
    EXPECT_FALSE(ws.exists("o.html"));
  }
}

}  // namespace
}  // namespace docbuild
