// The Unicorn PC itself: it runs a program as DOS would and catches what DOS would not forgive.
#include <gtest/gtest.h>

#include "input/key_event.h"
#include "tests/dos/dos_pc.h"
#include "tests/dos/dos_programs.h"
#include "tests/support/fixture_image.h"
#include "tests/support/script.h"

namespace {

TEST(DosPc, RunsPageviewToItsEnd) {
  emu::Machine& m = emu::machine();
  m.reset();
  emu::Script script;
  script.expect([&] { EXPECT_EQ(m.row_chars(0).substr(0, 8), std::string("Zeile 0\0", 8)); })
      .key(SCAN_PGDN)
      .expect([&] { EXPECT_EQ(m.row_chars(0).substr(0, 9), std::string("Zeile 24\0", 9)); })
      .type("\x1b");
  script.attach(m);
  const auto exit = dospc::run_exe(dostest::exe_for(docbuild::Program::pageview, fixture::numbered_image(100)));
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->code, 0);
  EXPECT_TRUE(script.finished());
}

}  // namespace
