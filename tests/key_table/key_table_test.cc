// SPDX-License-Identifier: MIT
// The host key table against the programs as the PC runs them: the keys a viewer's key cycle
// takes are exactly the table's keys for it, and its help box and status row name each of them
// that the table says they name. A key added to the key cycle and not to the table (or the other
// way round), or a key the screen stops naming, fails here.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frontends/keys/host_keys.h"
#include "input/key_event.h"
#include "listview/listview.h"
#include "tests/support/fixture_image.h"
#include "tests/support/run_program.h"
#include "viewer/help_text.h"
#include "viewer/pageview.h"

namespace {

using keys::Program;

struct Viewer {
  Program program;
  void (*entry)();
};
const Viewer VIEWERS[] = {{Program::pageview, pageview_main}, {Program::listview, listview_main}};

// A key as DOS gives it: extended (00h and a scan code) or an ordinary character.
using DosKey = std::pair<bool, uint8_t>;

std::set<DosKey> table_keys(Program program) {
  std::set<DosKey> keys;
  for (const keys::ProgramKey& key : keys::program_keys()) {
    if ((key.programs & keys::program_bit(program)) == 0) continue;
    const uint8_t last = key.last_code != 0 ? key.last_code : key.code;
    for (unsigned code = key.code; code <= last; ++code) {
      keys.insert({key.extended, static_cast<uint8_t>(code)});
      // The key cycle folds a to z onto A to Z.
      if (!key.extended && code >= 'A' && code <= 'Z') keys.insert({false, code + 0x20});
    }
  }
  return keys;
}

// What the PC shows and has said when the program next waits.
struct Seen {
  std::vector<uint8_t> video;
  uint8_t cursor_row, cursor_column, cursor_start;
  size_t console_bytes;
  int bells;
  bool operator==(const Seen&) const = default;
};
Seen seen() {
  emu::Machine& m = emu::machine();
  const uint8_t* video = m.video_bytes(m.active_segment());
  // Where a hidden cursor stands shows nothing.
  const bool shown = m.cursor_visible();
  return {std::vector<uint8_t>(video, video + 4000),
          shown ? m.cursor_row : uint8_t{0},
          shown ? m.cursor_column : uint8_t{0},
          m.cursor_start,
          m.console_output.size(),
          m.bells};
}

// Whether the key does anything from the third page of a document of 100 lines: the program
// ends, or shows or says something other than before.
bool reacts(const Viewer& viewer, DosKey key) {
  Seen before{}, after{};
  bool waited_after = false;
  emu::Script script;
  script.key(SCAN_PGDN).key(SCAN_PGDN).expect([&] { before = seen(); });
  if (key.first) {
    script.key(key.second);
  } else {
    script.type(std::string(1, static_cast<char>(key.second)));
  }
  script.expect([&] {
    after = seen();
    waited_after = true;
  });
  const auto exit = emu::run_program(viewer.entry, fixture::numbered_image(100), script);
  return exit.has_value() || !waited_after || !(before == after);
}

TEST(KeyTable, EachViewerTakesExactlyTheKeysOfTheTable) {
  for (const Viewer& viewer : VIEWERS) {
    SCOPED_TRACE(std::string(image_check::program_name(viewer.program)));
    std::set<DosKey> taken;
    for (unsigned code = 0; code < 256; ++code) {
      const auto byte = static_cast<uint8_t>(code);
      if (reacts(viewer, {true, byte})) taken.insert({true, byte});
      // 00h leads an extended key; Ctrl-C is DOS's break check, which ends any program.
      if (byte != 0x00 && byte != emu::Machine::BREAK && reacts(viewer, {false, byte}))
        taken.insert({false, byte});
    }
    // The right mouse button reaches the key cycle as extended 1Bh, and ends it as ESC does.
    EXPECT_TRUE(taken.erase({true, KEY_ESC}));
    const std::set<DosKey> table = table_keys(viewer.program);
    for (const DosKey& key : taken) {
      EXPECT_TRUE(table.contains(key)) << "the key cycle takes " << (key.first ? "extended " : "")
                                       << std::hex << int{key.second} << ", the table lacks it";
    }
    for (const DosKey& key : table) {
      EXPECT_TRUE(taken.contains(key)) << "the table has " << (key.first ? "extended " : "")
                                       << std::hex << int{key.second} << ", which does nothing";
    }
  }
}

TEST(KeyTable, TheHelpBoxAndTheStatusRowNameTheKeysTheTableSaysThey) {
  for (const Viewer& viewer : VIEWERS) {
    SCOPED_TRACE(std::string(image_check::program_name(viewer.program)));
    emu::Script script;
    std::string status;
    script.expect([&] { status = emu::machine().row_chars(24); });
    emu::run_program(viewer.entry, fixture::numbered_image(100), script);
    std::string screen_words = status;
    if (viewer.program == Program::pageview)
      screen_words += std::string(reinterpret_cast<const char*>(help_box), HELP_BOX_SIZE);
    for (const keys::ProgramKey& key : keys::program_keys()) {
      if ((key.programs & keys::program_bit(viewer.program)) == 0 || key.screen.empty()) continue;
      EXPECT_NE(screen_words.find(key.screen), std::string::npos) << key.name;
    }
  }
}

}  // namespace
