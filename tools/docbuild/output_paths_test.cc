// SPDX-License-Identifier: MIT
// Where a program may be written: a regular file is replaced whole or not at all, a device or a
// FIFO is written and stays what it is, what a link names is never replaced, and neither a signal
// nor a file-size limit leaves anything behind, with unnamed files or without them.
#include <pty.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/support/scratch_dir.h"
#include "tools/docbuild/test_process.h"
#include "tools/docbuild/test_run.h"

namespace docbuild {
namespace {

using testing::ChildSetup;
using testing::Ended;
using testing::run_docbuild;
using testing::run_docbuild_process;
using Workspace = scratch::ScratchDir;

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names in dir, sorted, hidden ones included.
std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t kind_of(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// A document whose image is large enough (about 57 KB) that writing it takes a while, its image
// as docbuild writes it to a plain file, and an "out" directory that only the output goes to.
class OutputPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string text;
    for (int i = 0; i < 700; ++i)
      text += "Zeile " + std::to_string(i) + std::string(70, '.') + "\n";
    text_ = text;
    doc_ = ws_.write("doc.txt", text);
    const auto r = run_docbuild({"--program", "pageview", "--target", "image", "--export-name",
                                 "OUT.TXT", "-o", ws_.path("expected.img"), doc_});
    ASSERT_EQ(r.status, 0) << r.err;
    expected_ = read_text(ws_.path("expected.img"));
    std::filesystem::create_directory(ws_.path("out"));
  }

  std::vector<std::string> args(const std::string& output) const {
    return {"--program", "pageview", "--target", "image", "--export-name",
            "OUT.TXT",   "-o",       output,     doc_};
  }
  std::string out(const std::string& name) const { return ws_.path("out/" + name); }
  std::string err() const { return read_text(ws_.path("stderr")); }
  ChildSetup setup() const {
    ChildSetup s;
    s.stderr_path = ws_.path("stderr");
    return s;
  }

  Workspace ws_;
  std::string text_;
  std::string doc_;
  std::string expected_;
};

TEST_F(OutputPaths, AFifoIsWrittenAndStaysAFifo) {
  for (const bool through_link : {false, true}) {
    SCOPED_TRACE(through_link ? "through a link" : "by its name");
    std::filesystem::remove_all(out(""));
    std::filesystem::create_directory(out(""));
    ASSERT_EQ(::mkfifo(out("fifo").c_str(), 0644), 0);
    if (through_link) std::filesystem::create_symlink("fifo", out("link"));
    // The test keeps a writing end open until docbuild is done, so that the reader sees the end
    // of the bytes only then, whatever docbuild did to the FIFO.
    // Both ends are open before docbuild starts, so that no open waits for another.
    const int keep = ::open(out("fifo").c_str(), O_RDWR);
    ASSERT_GE(keep, 0);
    const int in = ::open(out("fifo").c_str(), O_RDONLY);
    ASSERT_GE(in, 0);
    std::string received;
    std::thread reader([&] {
      char buffer[4096];
      for (ssize_t n; (n = ::read(in, buffer, sizeof buffer)) > 0;)
        received.append(buffer, static_cast<size_t>(n));
      ::close(in);
    });
    const Ended e = run_docbuild_process(args(out(through_link ? "link" : "fifo")), setup());
    ::close(keep);
    reader.join();
    EXPECT_TRUE(e.exited && e.code == 0) << err();
    EXPECT_EQ(received, expected_);
    EXPECT_EQ(kind_of(out("fifo")), S_IFIFO);
    if (through_link) {
      EXPECT_EQ(kind_of(out("link")), S_IFLNK);
    }
  }
}

TEST_F(OutputPaths, ACharacterDeviceIsWrittenAndStaysADevice) {
  // The node of /dev/null, made here: the very case where a build as root replaced /dev/null.
  if (::mknod(out("nulldev").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
    GTEST_SKIP() << "cannot make a device node here (needs root): " << std::strerror(errno);
  std::filesystem::create_symlink("nulldev", out("link"));
  for (const char* name : {"nulldev", "link"}) {
    const Ended e = run_docbuild_process(args(out(name)), setup());
    EXPECT_TRUE(e.exited && e.code == 0) << name << ": " << err();
    struct stat info {};
    ASSERT_EQ(::stat(out("nulldev").c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode)) << name;
    EXPECT_EQ(info.st_rdev, makedev(1, 3)) << name;
  }
  EXPECT_EQ(names_in(out("")), (std::vector<std::string>{"link", "nulldev"}));
}

TEST_F(OutputPaths, ALinkIsReplacedItselfAndWhatItNamedStays) {
  std::ofstream(out("real.img")) << "old";
  std::filesystem::create_symlink("real.img", out("link.img"));
  std::filesystem::create_symlink("missing.img", out("dangling.img"));
  std::filesystem::create_symlink(doc_, out("doc-link"));
  for (const char* name : {"link.img", "dangling.img", "doc-link"}) {
    const Ended e = run_docbuild_process(args(out(name)), setup());
    EXPECT_TRUE(e.exited && e.code == 0) << name << ": " << err();
    EXPECT_EQ(kind_of(out(name)), S_IFREG) << name;
    EXPECT_EQ(read_text(out(name)), expected_) << name;
    EXPECT_NE(err().find(": note: this was a symbolic link to '"), std::string::npos) << err();
  }
  EXPECT_EQ(read_text(out("real.img")), "old");
  EXPECT_EQ(read_text(doc_), text_);
  EXPECT_EQ(names_in(out("")),
            (std::vector<std::string>{"dangling.img", "doc-link", "link.img", "real.img"}));
}

TEST_F(OutputPaths, PathsThatCanTakeNoProgramAreRefusedAndLeftAlone) {
  std::filesystem::create_directory(out("dir"));
  std::filesystem::create_symlink("dir", out("dir-link"));
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = out("socket");
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socket_path.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  struct Case {
    std::string name;
    mode_t kind;
    std::string why;
  };
  std::vector<Case> cases = {{"dir", S_IFDIR, "Is a directory"},
                             {"dir-link", S_IFLNK, "Is a directory"},
                             {"socket", S_IFSOCK, "it is a socket"}};
  if (::mknod(out("disk").c_str(), S_IFBLK | 0600, makedev(7, 200)) == 0)
    cases.push_back(
        {"disk", S_IFBLK, "it is a block device; docbuild writes no program onto a disk"});
  const std::vector<std::string> before = names_in(out(""));
  for (const Case& c : cases) {
    const Ended e = run_docbuild_process(args(out(c.name)), setup());
    EXPECT_TRUE(e.exited && e.code == 1) << c.name;
    EXPECT_EQ(err(), out(c.name) + ": error: cannot write: " + c.why + "\n");
    EXPECT_EQ(kind_of(out(c.name)), c.kind) << c.name;
  }
  EXPECT_TRUE(std::filesystem::is_empty(out("dir")));
  EXPECT_EQ(names_in(out("")), before);
  ::close(sock);
}

TEST_F(OutputPaths, DashReadsStandardInputAndWritesStandardOutput) {
  const int in = ::open(doc_.c_str(), O_RDONLY);
  ChildSetup s = setup();
  s.stdin_fd = in;
  s.stdout_path = ws_.path("stdout");
  const Ended e = run_docbuild_process(
      {"--program", "pageview", "--target", "image", "--export-name", "OUT.TXT", "-o", "-", "-"},
      s);
  ::close(in);
  EXPECT_TRUE(e.exited && e.code == 0) << err();
  EXPECT_EQ(read_text(ws_.path("stdout")), expected_);
  EXPECT_EQ(err(), "");
  EXPECT_TRUE(names_in(out("")).empty());  // no file named "-" anywhere
  EXPECT_FALSE(std::filesystem::exists("-"));

  // A program is never written to a terminal.
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  s = setup();
  s.stdout_fd = slave;
  const Ended refused = run_docbuild_process(args("-"), s);
  ::close(slave);
  EXPECT_TRUE(refused.exited && refused.code == 1);
  EXPECT_NE(err().find("-: error: cannot write: standard output is a terminal"), std::string::npos)
      << err();
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  char byte;
  EXPECT_LE(::read(master, &byte, 1), 0);  // nothing reached the terminal
  ::close(master);
}

// The same with unnamed files (O_TMPFILE) and without them, where a hidden name stands in.
class ReplacedOutput : public OutputPaths, public ::testing::WithParamInterface<bool> {
 protected:
  ChildSetup setup() const {
    ChildSetup s = OutputPaths::setup();
    s.no_unnamed_files = GetParam();
    return s;
  }
};

TEST_P(ReplacedOutput, AFileSizeLimitIsAWriteErrorAndLeavesTheOldFile) {
  std::ofstream(out("out.img")) << "old";
  ChildSetup s = setup();
  s.file_size_limit = 4096;
  const Ended e = run_docbuild_process(args(out("out.img")), s);
  ASSERT_TRUE(e.exited) << "ended by signal " << e.signal;
  EXPECT_EQ(e.code, 1);
  EXPECT_EQ(err(), out("out.img") + ": error: cannot write: File too large\n");
  EXPECT_EQ(read_text(out("out.img")), "old");
  EXPECT_EQ(names_in(out("")), std::vector<std::string>{"out.img"});
}

TEST_P(ReplacedOutput, ASignalAtAnyMomentLeavesTheOldFileOrTheWholeNewOne) {
  std::ofstream(out("out.img")) << "old";
  // How long one build takes here, to spread the signals over it and a little past it.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) {
    const Ended e = run_docbuild_process(args(out("out.img")), setup());
    ASSERT_TRUE(e.exited && e.code == 0) << err();
  }
  const auto run_time = (std::chrono::steady_clock::now() - start) / 3;
  EXPECT_EQ(read_text(out("out.img")), expected_);

  constexpr int TRIES = 30;
  int ended_by_signal = 0;
  for (int i = 0; i < TRIES; ++i) {
    std::ofstream(out("out.img"), std::ios::trunc) << "old";
    const int signal = i % 2 == 0 ? SIGINT : SIGTERM;
    const pid_t pid = testing::start_docbuild(args(out("out.img")), setup());
    std::this_thread::sleep_for(run_time * i * 13 / (10 * TRIES));
    ::kill(pid, signal);
    const Ended e = testing::wait_for_end(pid);
    const std::string now = read_text(out("out.img"));
    if (e.exited) {
      EXPECT_EQ(e.code, 0) << "try " << i << ": " << err();
      EXPECT_EQ(now, expected_) << "try " << i;
    } else {
      ++ended_by_signal;
      EXPECT_EQ(e.signal, signal) << "try " << i;
      EXPECT_TRUE(now == "old" || now == expected_)
          << "try " << i << ": " << now.size() << " bytes";
    }
    ASSERT_EQ(names_in(out("")), std::vector<std::string>{"out.img"}) << "try " << i;
  }
  EXPECT_GT(ended_by_signal, 0);
}

INSTANTIATE_TEST_SUITE_P(Docbuild, ReplacedOutput, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "WithoutUnnamedFiles" : "WithUnnamedFiles");
});

}  // namespace
}  // namespace docbuild
