// SPDX-License-Identifier: MIT
// INFO.EXE under real DOS: DOSBox on a virtual X display (Xvfb) runs it from a mounted
// directory; xdotool presses Alt-D, j and ESC as a user would; when DOSBox has ended, the export
// file it left must hold the document's plain text. A screenshot of the first page is kept as an
// artefact of the run (build/test-artefacts/INFO-first-page.png).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/dos/dos_programs.h"
#include "tests/scenarios/shared_scenarios.h"
#include "tests/support/scratch_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool on_path(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A child process, ended (by its id) when the object goes.
class Child {
 public:
  Child(const std::vector<std::string>& args, const std::vector<std::string>& env_extra,
        const posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env_strings(env_extra);
    for (char** e = environ; *e != nullptr; ++e) env_strings.emplace_back(*e);
    std::vector<char*> envp;
    for (const std::string& e : env_strings) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    if (posix_spawnp(&pid_, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  }
  ~Child() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  // The exit status once the child ends within timeout.
  std::optional<int> wait(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
  }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
};

std::string capture(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// Starts Xvfb on a free display; returns ":N", or "" when it did not come up.
std::string start_xvfb(std::optional<Child>& xvfb) {
  int fds[2];
  if (::pipe(fds) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  xvfb.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten",
                                        "tcp", "-screen", "0", "800x600x24"},
               std::vector<std::string>{}, &actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string number;
  char c;
  ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
  const auto end = std::chrono::steady_clock::now() + 15s;
  while (std::chrono::steady_clock::now() < end) {
    const ssize_t n = ::read(fds[0], &c, 1);
    if (n == 1 && c == '\n') break;
    if (n == 1) number += c;
    if (n == 0) break;
    if (n < 0) std::this_thread::sleep_for(20ms);
  }
  ::close(fds[0]);
  return number.empty() ? "" : ":" + number;
}

// The colour of one pixel of the DOSBox window, as "srgb(r,g,b)".
std::string pixel(const std::string& display, const std::string& window, const std::string& png,
                  int x, int y) {
  const std::string shot =
      "DISPLAY=" + display + " import -window " + window + " png:" + png + " 2>/dev/null";
  if (std::system(shot.c_str()) != 0) return "";
  return capture("convert " + png + " -format '%[pixel:p{" + std::to_string(x) + "," +
                 std::to_string(y) + "}]' info: 2>/dev/null");
}

TEST(DosBox, InfoExportsItsDocumentUnderRealDos) {
  for (const char* tool : {"dosbox", "Xvfb", "xdotool", "import", "convert"}) {
    if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup.sh installs it)";
  }
  // Removed at the end, whether the test passes or stops early.
  const scratch::ScratchDir scratch;
  const fs::path& work = scratch.path();
  fs::create_directories(work / "c");
  fs::copy_file(dostest::dos_dir() + "/INFO.EXE", work / "c" / "INFO.EXE");
  std::ofstream(work / "dosbox.conf")
      << "[sdl]\nfullscreen=false\noutput=surface\nautolock=false\n"
         "[dosbox]\nmachine=svga_s3\nmemsize=4\n"
         "[render]\nframeskip=0\nscaler=none\n"
         "[cpu]\ncore=normal\ncycles=max\n"
         "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n"
         "[sblaster]\nsbtype=none\n[gus]\ngus=false\n[midi]\nmpu401=none\nmididevice=none\n"
         "[dos]\nxms=false\nems=false\numb=false\n"
         "[autoexec]\nmount c \""
      << (work / "c").string() << "\"\nc:\nINFO.EXE\nexit\n";

  std::optional<Child> xvfb;
  const std::string display = start_xvfb(xvfb);
  ASSERT_FALSE(display.empty()) << "Xvfb did not start";
  // The server answers before anything is started on it.
  bool answers = false;
  for (int i = 0; i < 100 && !answers; ++i) {
    answers =
        std::system(
            ("DISPLAY=" + display + " xdotool getdisplaygeometry >/dev/null 2>&1").c_str()) == 0;
    if (!answers) std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(answers) << "Xvfb on " << display << " does not answer";

  // HOME points into the scratch directory: DOSBox writes its own settings file there.
  std::optional<Child> dosbox;
  std::string window;
  for (int attempt = 0; attempt < 2 && window.empty(); ++attempt) {
    dosbox.reset();
    dosbox.emplace(
        std::vector<std::string>{"dosbox", "-conf", (work / "dosbox.conf").string(), "-noconsole"},
        std::vector<std::string>{"DISPLAY=" + display, "HOME=" + work.string(),
                                 "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(dosbox->started());
    for (int i = 0; i < 200 && window.empty(); ++i) {
      std::string found =
          capture("DISPLAY=" + display + " xdotool search --name DOSBox 2>/dev/null");
      window = found.substr(0, found.find('\n'));
      // A DOSBox that could not open the display has ended: start it once more.
      if (window.empty() && dosbox->wait(100ms).has_value()) break;
    }
  }
  ASSERT_FALSE(window.empty()) << "no DOSBox window";

  // The first page is up when the status row (row 24, 16 pixels a row) shows its red background
  // and row 0 the blue of the page body.
  const std::string png = (work / "screen.png").string();
  bool page_shown = false;
  for (int i = 0; i < 150 && !page_shown; ++i) {
    page_shown = pixel(display, window, png, 2, 24 * 16 + 6).find("srgb(170,0,0)") == 0 &&
                 pixel(display, window, png, 636, 2).find("srgb(0,0,170)") == 0;
    if (!page_shown) std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(page_shown) << "INFO.EXE showed no first page";
  std::this_thread::sleep_for(500ms);
  const fs::path artefacts = fs::path(dostest::dos_dir()).parent_path() / "test-artefacts";
  fs::create_directories(artefacts);
  ASSERT_EQ(std::system(("DISPLAY=" + display + " import -window " + window +
                         " png:" + (artefacts / "INFO-first-page.png").string() + " 2>/dev/null")
                            .c_str()),
            0);

  const std::string keys =
      "DISPLAY=" + display + " xdotool windowfocus --sync " + window + " 2>/dev/null; ";
  std::system(keys.c_str());
  for (const char* key : {"alt+d", "j", "Escape"}) {
    std::system(("DISPLAY=" + display + " xdotool key --delay 100 " + key).c_str());
    std::this_thread::sleep_for(700ms);
  }
  const std::optional<int> status = dosbox->wait(60s);
  ASSERT_TRUE(status.has_value()) << "DOSBox did not end after ESC";
  EXPECT_EQ(*status, 0);

  const scenarios::Subject info =
      scenarios::delivered("INFO.EXE", docbuild::Program::pageview, "info");
  const fs::path exported = work / "c" / "INFOTXT.TXT";
  ASSERT_TRUE(fs::exists(exported)) << "no INFOTXT.TXT";
  EXPECT_EQ(dostest::read_file(exported.string()), scenarios::plain_text(info));
}

}  // namespace
