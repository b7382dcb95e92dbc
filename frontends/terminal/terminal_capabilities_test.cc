// SPDX-License-Identifier: MIT
#include "frontends/terminal/terminal_capabilities.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace terminal {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Leaves tmux and sty at their null defaults, so a test run inside tmux gives the same results as
// one outside it.
std::optional<TerminalCapabilities> of(const char* term, std::string* refusal = nullptr) {
  std::string why;
  std::optional<TerminalCapabilities> caps = terminal_capabilities(term, why);
  EXPECT_EQ(caps.has_value(), why.empty()) << term;
  if (refusal) *refusal = why;
  return caps;
}

// The entries of this machine's terminfo database for the terminals the programs are made for.
TEST(TerminalCapabilities, TheXtermFamilyGetsItsModesAndTheLinuxConsoleNone) {
  // The mouse has no column of its own: it needs kmous as well as xterm_modes, and for these
  // entries the two are expected to agree. Entries with 8 colours, such as screen and xterm, fall
  // below the 16 that bright_colours asks for.
  const struct {
    const char* term;
    bool alternate_screen, xterm_modes, bright_colours;
  } cases[] = {
      {"xterm-256color", true, true, true},  {"tmux-256color", true, true, true},
      {"screen-256color", true, true, true}, {"screen", true, true, false},
      {"xterm", true, true, false},          {"rxvt-unicode-256color", true, true, true},
      {"linux", false, false, false},        {"vt100", false, false, false},
  };
  for (const auto& c : cases) {
    const std::optional<TerminalCapabilities> caps = of(c.term);
    ASSERT_TRUE(caps) << c.term;
    EXPECT_EQ(!caps->enter_screen.empty(), c.alternate_screen) << c.term;
    EXPECT_EQ(!caps->leave_screen.empty(), c.alternate_screen) << c.term;
    EXPECT_EQ(caps->xterm_modes, c.xterm_modes) << c.term;
    EXPECT_EQ(caps->mouse, c.xterm_modes) << c.term;
    EXPECT_EQ(caps->bright_colours, c.bright_colours) << c.term;
  }
  // rfind from position 0 is a prefix test: an entry may put further sequences after the switch to
  // the alternate screen.
  EXPECT_EQ(of("xterm-256color")->enter_screen.rfind("\x1b[?1049h", 0), 0u);
  EXPECT_EQ(of("linux")->clear_screen, "\x1b[H\x1b[J");
  EXPECT_EQ(of("vt100")->clear_screen, "\x1b[H\x1b[J");  // its delay ($<50>) left out
}

// What the renderer may use to scroll, erase and move, as the entries say, each only in the
// form the renderer writes.
TEST(TerminalCapabilities, ScrollingErasingAndMovesAsTheEntrySaysThem) {
  // The by_count column can be true only where region is, since scroll_by_count is cleared without
  // a scroll region. The reverse does not hold: linux and vt220 keep their region through the
  // single-line ind and ri.
  const struct {
    const char* term;
    bool bce, ech, region, by_count, lines, tabs, hpa, vpa;
  } cases[] = {
      {"xterm-256color", true, true, true, true, true, true, true, true},
      {"rxvt-unicode-256color", true, true, true, true, true, true, true, true},
      {"tmux-256color", false, false, true, true, true, true, true, true},  // outside tmux
      {"screen", false, false, true, true, true, true, true, true},
      {"linux", true, true, true, false, true, true, true, true},  // scrolls by LF and RI
      {"vt220", false, true, true, false, true, true, false, false},
      {"vt100", false, false, true, false, false, true, false, false},
      {"ansi", false, true, false, false, true, false, true, true},  // HT is CSI I, no csr
  };
  for (const auto& c : cases) {
    const std::optional<TerminalCapabilities> caps = of(c.term);
    ASSERT_TRUE(caps) << c.term;
    EXPECT_EQ(caps->erase_in_background, c.bce) << c.term;
    EXPECT_EQ(caps->erase_cells, c.ech) << c.term;
    EXPECT_EQ(caps->scroll_region, c.region) << c.term;
    EXPECT_EQ(caps->scroll_by_count, c.by_count) << c.term;
    EXPECT_EQ(caps->insert_delete_lines, c.lines) << c.term;
    EXPECT_EQ(caps->tab_stops, c.tabs) << c.term;
    EXPECT_EQ(caps->column_address, c.hpa) << c.term;
    EXPECT_EQ(caps->row_address, c.vpa) << c.term;
  }
}

// tmux erases in the background colour and has ECH, which its entries (and screen's, which it
// may name itself by) do not say; GNU screen itself does neither, and with both running the
// inner one is not known.
TEST(TerminalCapabilities, InsideTmuxErasingIsInTheBackgroundColour) {
  // The contents of these two are not parsed; it matters only whether each is set and not empty.
  const char* tmux = "/tmp/tmux-0/default,99,0";
  const char* sty = "4711.pts-0.host";
  // A name starting with tmux settles the matter even with STY set, while a screen name counts as
  // tmux only when STY is null or empty. An empty TMUX is the same as none. The xterm row erases
  // because its own entry says so, not through the tmux rule.
  const struct {
    const char* term;
    const char *tmux, *sty;
    bool erases;
  } cases[] = {
      {"tmux-256color", tmux, nullptr, true},
      {"screen-256color", tmux, nullptr, true},
      {"screen", tmux, "", true},
      {"tmux-256color", tmux, sty, true},
      {"screen-256color", tmux, sty, false},
      {"screen-256color", nullptr, sty, false},
      {"screen", "", nullptr, false},
      {"xterm-256color", nullptr, sty, true},
  };
  for (const auto& c : cases) {
    std::string why;
    const std::optional<TerminalCapabilities> caps =
        terminal_capabilities(c.term, why, c.tmux, c.sty);
    ASSERT_TRUE(caps) << c.term;
    EXPECT_EQ(caps->erase_in_background, c.erases)
        << c.term << " TMUX " << (c.tmux ? c.tmux : "unset") << " STY "
        << (c.sty ? c.sty : "unset");
    EXPECT_EQ(caps->erase_cells, c.erases) << c.term;
  }
}

TEST(TerminalCapabilities, ATerminalThatCannotPlaceItsCursorIsRefusedInOneLine) {
  // The cast gives the list one element type, which could not be deduced from a bare nullptr
  // beside string literals. Null and empty are refused before terminfo is consulted; dumb is
  // refused whether the database has an entry for it or not.
  for (const char* term : {static_cast<const char*>(nullptr), "", "dumb"}) {
    std::string refusal;
    EXPECT_FALSE(of(term, &refusal)) << (term ? term : "unset");
    EXPECT_THAT(refusal, HasSubstr("TERM"));
    EXPECT_EQ(refusal.find('\n'), std::string::npos);
  }
}

TEST(TerminalCapabilities, ANameTheDatabaseLacksIsTakenAsXtermCompatible) {
  // The defaulted comparison covers every field, so one that strays from the xterm defaults fails
  // here.
  EXPECT_EQ(of("lesomatik-no-such-terminal"), TerminalCapabilities{});
}

// REP as the entry has it (rep gives the character, then CSI count-1 b); tmux repeats
// characters of one byte only, whatever the entry it runs under says.
TEST(TerminalCapabilities, RepeatAsTheEntrySaysAndAsciiInsideTmux) {
  const char* tmux = "/tmp/tmux-0/default,99,0";
  const struct {
    const char* term;
    const char* tmux;
    Repeat repeat;
  } cases[] = {
      {"xterm-256color", nullptr, Repeat::any}, {"xterm", nullptr, Repeat::any},
      {"tmux-256color", nullptr, Repeat::none}, {"screen-256color", nullptr, Repeat::none},
      {"linux", nullptr, Repeat::none},         {"vt100", nullptr, Repeat::none},
      {"tmux-256color", tmux, Repeat::ascii},   {"xterm-256color", tmux, Repeat::ascii},
      {"xterm-256color", "", Repeat::any},
  };
  for (const auto& c : cases) {
    std::string why;
    const std::optional<TerminalCapabilities> caps = terminal_capabilities(c.term, why, c.tmux);
    ASSERT_TRUE(caps) << c.term;
    EXPECT_EQ(caps->repeat, c.repeat) << c.term << " TMUX " << (c.tmux ? c.tmux : "unset");
  }
}

// GNU screen, started on its own or from a tmux pane (TMUX inherited), against tmux inside
// screen; and the cursor style reset each entry gives (Se), none where it has none.
TEST(TerminalCapabilities, GnuScreenIsToldFromTmuxAndTheCursorStyleResetIsTheEntrys) {
  const char* tmux = "/tmp/tmux-0/default,99,0";
  const char* sty = "4242.pts-3.host";
  const struct {
    const char *term, *tmux, *sty;
    bool gnu_screen;
    Repeat repeat;
    const char* cursor_style_reset;
  } cases[] = {
      {"screen", nullptr, sty, true, Repeat::none, ""},
      {"screen", tmux, sty, true, Repeat::none, ""},
      {"screen-256color", tmux, sty, true, Repeat::none, ""},
      {"tmux-256color", tmux, sty, false, Repeat::ascii, "\x1b[2 q"},
      {"screen", tmux, nullptr, false, Repeat::ascii, ""},
      {"xterm-256color", nullptr, nullptr, false, Repeat::any, "\x1b[2 q"},
      {"linux", nullptr, nullptr, false, Repeat::none, ""},
      {"lesomatik-no-such-terminal", nullptr, sty, true, Repeat::none, "\x1b[0 q"},
  };
  for (const auto& c : cases) {
    std::string why;
    const std::optional<TerminalCapabilities> caps =
        terminal_capabilities(c.term, why, c.tmux, c.sty);
    ASSERT_TRUE(caps) << c.term;
    const std::string what = std::string(c.term) + (c.tmux ? " TMUX" : "") + (c.sty ? " STY" : "");
    EXPECT_EQ(caps->gnu_screen, c.gnu_screen) << what;
    EXPECT_EQ(caps->cursor_style_reset, c.cursor_style_reset) << what;
    EXPECT_EQ(caps->repeat, c.repeat) << what;
  }
}

// REP repeats the character just written: a glyph of another character set that switches sets
// around it (VT100 line drawing: SO, the letter, SI) must not be repeated, nor one of 8-bit
// bytes where only ASCII is.
TEST(TerminalCapabilities, RepeatsOnlyPlainGraphicGlyphs) {
  const struct {
    Repeat repeat;
    const char* glyph;
    bool repeats;
  } cases[] = {
      {Repeat::any, "\xE2\x96\x88", true}, {Repeat::ascii, "\xE2\x96\x88", false},
      {Repeat::ascii, "-", true},          {Repeat::any, "\x0eq\x0f", false},
      {Repeat::ascii, "\xB0", false},      {Repeat::any, "\xB0", true},
      {Repeat::none, "-", false},
  };
  for (const auto& c : cases) {
    TerminalCapabilities caps;
    caps.repeat = c.repeat;
    EXPECT_EQ(caps.repeats(c.glyph), c.repeats)
        << static_cast<int>(c.repeat) << " " << ::testing::PrintToString(std::string(c.glyph));
  }
}

// Entries compiled for the test with tic, found where a user keeps their own: $TERMINFO and
// ~/.terminfo.
class OwnEntries : public ::testing::Test {
 protected:
  // The process id in the path keeps test runs going on at the same time out of each other's
  // files. The variables are saved before the first change to them, and TERMINFO_DIRS is cleared
  // so that directories of the user's do not take part in the lookups.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("lesomatik-terminfo-" + std::to_string(::getpid()));
    fs::create_directories(dir / "home");
    for (const char* name : {"TERMINFO", "HOME", "TERMINFO_DIRS"}) {
      const char* value = ::getenv(name);
      saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::unsetenv("TERMINFO_DIRS");
  }
  // The environment belongs to the whole process, so later tests would look in the deleted
  // directory if it were not put back.
  void TearDown() override {
    for (const auto& [name, value] : saved) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    fs::remove_all(dir);
  }
  // Compiles source into the database at into.
  void compile(const std::string& source, const fs::path& into) {
    const fs::path file = dir / "entry.src";
    std::ofstream(file) << source;
    fs::create_directories(into);
    // With -x tic accepts capabilities it does not know, and -o names the database directory to
    // write. The quotes keep a path with spaces in one piece.
    const std::string command = "tic -x -o '" + into.string() + "' '" + file.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  fs::path dir;
  // Each variable with its old value; nullopt marks one that was unset, which differs from one set
  // to an empty string.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(OwnEntries, AreReadFromTerminfoAndFromTheHomeDirectory) {
  compile(
      "lesomatik-own|own ANSI terminal, 16 colours,\n"
      "  colors#16, cup=\\E[%i%p1%d;%p2%dH, smcup=\\E[?1049h, rmcup=\\E[?1049l,\n"
      "  clear=\\E[2J\\E[H, kmous=\\E[M,\n"
      "lesomatik-nocup|a terminal that cannot address its cursor,\n"
      "  clear=\\E[2J, cols#80,\n"
      "lesomatik-paper|a terminal that prints on paper, though it names a cursor move,\n"
      "  hc, cup=\\E[%i%p1%d;%p2%dH, clear=\\E[2J,\n"
      "lesomatik-vt52|cursor addressing that is not ANSI,\n"
      "  cup=\\EY%p1%' '%+%c%p2%' '%+%c, clear=\\EH\\EJ,\n"
      "lesomatik-rep-all|REP counting the character written too,\n"
      "  cup=\\E[%i%p1%d;%p2%dH, rep=%p1%c\\E[%p2%db,\n"
      "lesomatik-rep|REP as ECMA-48 has it,\n"
      "  cup=\\E[%i%p1%d;%p2%dH, rep=%p1%c\\E[%p2%{1}%-%db,\n",
      dir / "db");
  ::setenv("TERMINFO", (dir / "db").c_str(), 1);
  ::setenv("HOME", (dir / "home").c_str(), 1);
  std::optional<TerminalCapabilities> own = of("lesomatik-own");
  ASSERT_TRUE(own);
  EXPECT_EQ(own->clear_screen, "\x1b[2J\x1b[H");
  EXPECT_TRUE(own->xterm_modes && own->mouse && own->bright_colours);
  std::string refusal;
  for (const char* term : {"lesomatik-nocup", "lesomatik-paper"}) {
    EXPECT_FALSE(of(term, &refusal)) << term;
    EXPECT_THAT(refusal, HasSubstr("cannot place its cursor"));
  }
  EXPECT_FALSE(of("lesomatik-vt52", &refusal));
  EXPECT_THAT(refusal, HasSubstr("ANSI"));
  EXPECT_EQ(of("lesomatik-rep-all")->repeat, Repeat::none);
  EXPECT_EQ(of("lesomatik-rep")->repeat, Repeat::any);

  ::unsetenv("TERMINFO");
  compile(
      "lesomatik-home|in the home directory, eight colours,\n"
      "  colors#8, cup=\\E[%i%p1%d;%p2%dH, clear=\\E[H\\E[J,\n",
      dir / "home" / ".terminfo");
  std::optional<TerminalCapabilities> home = of("lesomatik-home");
  ASSERT_TRUE(home);
  EXPECT_FALSE(home->bright_colours);
  EXPECT_TRUE(home->enter_screen.empty());
  EXPECT_EQ(of("lesomatik-own"), TerminalCapabilities{}) << "$TERMINFO no longer set";
}

}  // namespace
}  // namespace terminal
