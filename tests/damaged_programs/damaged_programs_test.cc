// SPDX-License-Identifier: MIT
// Every program checks its own document before it starts: a program file that docbuild made and
// that was damaged afterwards is refused with one line on stderr and exit status 2, and the
// terminal it was started in gets no byte and keeps its settings.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "frontends/terminal/pty_pair.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

// Where the slot's fields lie in the file, from its marker (frontends/runtime/native_slot.h).
constexpr size_t CAPACITY = 16, IMAGE_SIZE = 20, RECORDS_START = 24, IMAGE = 28;

size_t slot_at(const Bytes& file) {
  const size_t at = file.find(std::string("LESOMATIK-SLOT1\0", 16));
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ(file.find(std::string("LESOMATIK-SLOT1\0", 16), at + 1), std::string::npos);
  return at;
}

uint32_t get_u32(const Bytes& file, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(file[at + i]);
  return v;
}
void put_u32(Bytes& file, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(v >> (8 * i));
}
void put_u16(Bytes& file, size_t at, uint16_t v) {
  file[at] = static_cast<char>(v);
  file[at + 1] = static_cast<char>(v >> 8);
}

// A small document: the records are "eins" at image byte 45, "zwei" at 50 and 75 dashes at 55,
// so the image ends at byte 131.
const std::string DOCUMENT = "eins\nzwei\n" + std::string(75, '-') + "\n";

struct Damage {
  const char* name;
  std::function<void(Bytes& file, size_t slot)> change;
  std::string fault;  // in "the document in this program is damaged (...)"
};

const Damage kDamages[] = {
    {"count-past-the-records", [](Bytes& f, size_t s) { put_u16(f, s + IMAGE + 3, 6000); },
     "its header counts 6000 lines, but the records end after 3"},
    {"no-lines", [](Bytes& f, size_t s) { put_u16(f, s + IMAGE + 3, 0); },
     "its header counts no lines"},
    {"record-past-the-end", [](Bytes& f, size_t s) { f[s + IMAGE + 55] = 76; },
     "line 3 runs past its end"},
    {"slot-cut-in-the-records",
     [](Bytes& f, size_t s) { put_u32(f, s + IMAGE_SIZE, get_u32(f, s + IMAGE_SIZE) - 10); },
     "line 3 runs past its end"},
    {"slot-cut-in-the-header", [](Bytes& f, size_t s) { put_u32(f, s + IMAGE_SIZE, 20); },
     "the image of 20 bytes is too short for its header"},
    {"slot-past-its-room", [](Bytes& f, size_t s) { put_u32(f, s + IMAGE_SIZE, 70000); },
     "its image slot says it holds 70000 bytes, more than its 65280"},
    {"records-outside", [](Bytes& f, size_t s) { put_u16(f, s + RECORDS_START, 132); },
     "its line records start at 132, outside the image's 45 to 131"},
    {"slot-room-changed", [](Bytes& f, size_t s) { put_u32(f, s + CAPACITY, 1000); },
     "its image slot says it has room for 1000 bytes, not 65280"},
    {"export-name-unended",
     [](Bytes& f, size_t s) {
       for (size_t i = 31; i < 45; ++i) f[s + IMAGE + i] = 'A';
     },
     "its export file name has no ending 00h"},
    {"reserved-text", [](Bytes& f, size_t s) { f[s + IMAGE + 15] = 'x'; },
     "its header's reserved text is not 0Dh 0Ah and 14 blanks"},
    {"line-too-wide", [](Bytes& f, size_t s) { f[s + IMAGE + 60] = '\t'; },
     "line 3 is 82 cells wide, more than the screen's 80"},
};

struct Ran {
  int exit_code = -1;  // -1: killed after the time allowed
  std::string err;
  std::string terminal;  // every byte the program wrote to its terminal
  bool settings_kept = false;
};

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Runs program with a fresh 80x25 pseudo-terminal as its standard input and output (stderr to
// a file); keys are typed once the program has written shown.
Ran run_in_terminal(const fs::path& program, const std::string& shown = "",
                    const std::string& keys = "") {
  terminal::PtyPair pty;
  pty.start_draining();
  termios before{};
  tcgetattr(pty.slave, &before);
  const fs::path err_path = fs::absolute("stderr.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pty.slave, 0);
  posix_spawn_file_actions_adddup2(&actions, pty.slave, 1);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::string path = program.string();
  char* argv[] = {path.data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  Ran ran;
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << path << ": " << std::strerror(spawned);
    return ran;
  }
  if (!keys.empty()) {
    EXPECT_TRUE(pty.wait_for_output(shown, 10000)) << pty.output();
    pty.type(keys);
  }
  int status = 0;
  const bool ended = scratch::wait_for([&] { return waitpid(pid, &status, WNOHANG) == pid; },
                                       std::chrono::seconds(10));
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  } else if (WIFEXITED(status)) {
    ran.exit_code = WEXITSTATUS(status);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the drain has read the rest
  pty.stop_draining();
  ran.terminal = pty.output();
  termios after{};
  tcgetattr(pty.slave, &after);
  ran.settings_kept = same_settings(before, after);
  ran.err = scratch::read_file(err_path);
  return ran;
}

// The program file docbuild makes from DOCUMENT.
Bytes built(const std::string& program) {
  scratch::write_file("doc.txt", DOCUMENT);
  const scratch::Finished done = scratch::run(
      {DOCBUILD_EXECUTABLE, "--program", program, "-o", program + "-whole", "doc.txt"}, {}, "");
  EXPECT_EQ(done.exit_code, 0) << done.err;
  return scratch::read_file(program + "-whole");
}

fs::path written(const std::string& name, const Bytes& bytes) {
  scratch::write_file(name, bytes);
  fs::permissions(name, fs::perms::owner_all);
  return fs::absolute(name);
}

class DamagedProgram : public ::testing::TestWithParam<std::string> {
 protected:
  scratch::ScratchDir dir_{scratch::Cwd::enter};
};

// The harness sees what a program writes: the whole program draws on its terminal and ends on
// its key as usual (ESC for the viewers, "n" for listprint).
TEST_P(DamagedProgram, WholeOneWritesToItsTerminal) {
  const std::string& program = GetParam();
  const bool viewer = program != "listprint";
  const Ran ran = run_in_terminal(written(program, built(program)), viewer ? "ESC" : "j/n",
                                  viewer ? "\x1b" : "n");
  EXPECT_EQ(ran.exit_code, 0) << ran.err;
  EXPECT_EQ(ran.err, "");
  EXPECT_GT(ran.terminal.size(), 20u);
  EXPECT_TRUE(ran.settings_kept);
}

TEST_P(DamagedProgram, IsRefusedBeforeTheTerminalIsTouched) {
  const std::string& program = GetParam();
  const Bytes whole = built(program);
  const size_t slot = slot_at(whole);
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    Bytes file = whole;
    damage.change(file, slot);
    const Ran ran = run_in_terminal(written(damage.name, file));
    EXPECT_EQ(ran.exit_code, 2);
    EXPECT_EQ(ran.err, std::string(damage.name) + ": the document in this program is damaged (" +
                           damage.fault + "); make the program again with docbuild\n");
    EXPECT_EQ(ran.terminal, "");
    EXPECT_TRUE(ran.settings_kept);
  }
}

// A program file cut short, as a download broken off leaves it: where the cut falls in the
// document (its slot) or anywhere after it, the program says so and that it is to be fetched
// again, exit status 2, nothing on its terminal.
TEST_P(DamagedProgram, CutShortInsideOrAfterItsDocumentIsRefused) {
  const std::string& program = GetParam();
  const Bytes whole = built(program);
  const size_t slot = slot_at(whole);
  struct Cut {
    const char* name;
    size_t at;
  };
  for (const Cut& cut :
       {Cut{"cut-in-the-marker", slot + 8}, Cut{"cut-in-the-image", slot + IMAGE + 60},
        Cut{"cut-after-the-slot", slot + IMAGE + 65280 + 10},
        Cut{"cut-at-the-end", whole.size() - 1}}) {
    SCOPED_TRACE(cut.name);
    const Ran ran = run_in_terminal(written(cut.name, whole.substr(0, cut.at)));
    EXPECT_EQ(ran.exit_code, 2);
    EXPECT_EQ(ran.err, std::string(cut.name) +
                           ": this program's file is cut short (it ends at byte " +
                           std::to_string(cut.at) + ", its parts run to byte " +
                           std::to_string(whole.size()) +
                           "): it was not copied or downloaded whole; fetch it again\n");
    EXPECT_EQ(ran.terminal, "");
    EXPECT_TRUE(ran.settings_kept);
  }
}

// A pageview file counts at most 6144 lines; the other two programs take more.
TEST_P(DamagedProgram, PageviewAloneIsBoundTo6144Lines) {
  const std::string& program = GetParam();
  Bytes file = built(program);
  put_u16(file, slot_at(file) + IMAGE + 3, 6145);
  const Ran ran = run_in_terminal(written("many-lines", file));
  EXPECT_EQ(ran.exit_code, 2);
  EXPECT_EQ(ran.err, "many-lines: the document in this program is damaged (" +
                         std::string(program == "pageview"
                                         ? "its header counts 6145 lines, more than pageview's 6144"
                                         : "its header counts 6145 lines, but the records end "
                                           "after 3") +
                         "); make the program again with docbuild\n");
  EXPECT_EQ(ran.terminal, "");
}

INSTANTIATE_TEST_SUITE_P(Programs, DamagedProgram,
                         ::testing::Values("pageview", "listview", "listprint"),
                         [](const auto& info) { return info.param; });

}  // namespace
