// SPDX-License-Identifier: MIT
// Whatever the document's file (a device that never ends, a pipe fed forever, 100 MB, random
// bytes), docbuild reads no more than could still become an image, keeps a bounded number of
// messages and says where it stopped.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "tests/support/scratch_dir.h"
#include "tools/docbuild/compiler.h"
#include "tools/docbuild/diagnostic.h"
#include "tools/docbuild/image_limits.h"
#include "tools/docbuild/source_text.h"
#include "tools/docbuild/test_process.h"
#include "tools/docbuild/test_run.h"

namespace docbuild {
namespace {

using Workspace = scratch::ScratchDir;

constexpr size_t LIMIT = MAX_SOURCE_BYTES + SOURCE_READ_MARGIN;

// A file of size bytes, sparse where it is large: it costs no disk.
std::string file_of_size(const Workspace& ws, const std::string& name, off_t size) {
  const std::string path = ws.write(name, "Zeile\n");
  EXPECT_EQ(::truncate(path.c_str(), size), 0);
  return path;
}

TEST(InputBounds, ReadsUpToTheBoundAndTellsWhetherTheFileGoesOn) {
  Workspace ws;
  struct Case {
    std::string path;
    size_t bytes;
    bool cut;
  };
  const Case cases[] = {
      {file_of_size(ws, "at-bound", LIMIT), LIMIT, false},
      {file_of_size(ws, "one-more", LIMIT + 1), LIMIT, true},
      {file_of_size(ws, "100MB", 100 << 20), LIMIT, true},
      {"/dev/zero", LIMIT, true},
      {file_of_size(ws, "small", 6), 6, false},
  };
  for (const Case& c : cases) {
    const SourceText source = read_source(c.path);
    EXPECT_EQ(source.bytes.size(), c.bytes) << c.path;
    EXPECT_EQ(source.cut, c.cut) << c.path;
    EXPECT_EQ(source.name, c.path);
  }
}

TEST(InputBounds, APipeFedForeverIsReadOnlyToTheBound) {
  Workspace ws;
  const std::string fifo = ws.path("endless");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The writer opens first (blocking until docbuild opens the FIFO), then writes valid short
  // lines until docbuild closes its end.
  size_t written = 0;
  int write_error = 0;
  long pipe_size = 0;
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    if (fd < 0) return;
    pipe_size = ::fcntl(fd, F_GETPIPE_SZ);
    std::string lines;
    while (lines.size() < 4096) lines += "Zeile.\n";
    for (;;) {
      const ssize_t n = ::write(fd, lines.data(), lines.size());
      if (n < 0) {
        write_error = errno;
        break;
      }
      written += static_cast<size_t>(n);
    }
    ::close(fd);
  });
  // The writer's EPIPE is the sign that docbuild let go.
  const auto old_action = ::signal(SIGPIPE, SIG_IGN);
  testing::ChildSetup setup;
  setup.stderr_path = ws.path("stderr");
  const testing::Ended e = testing::run_docbuild_process(
      {"--program", "listview", "--target", "image", "-o", ws.path("out.img"), fifo}, setup);
  // A writer still waiting for a reader (docbuild failed before it read) is let go.
  const int release = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  if (release >= 0) ::close(release);
  writer.join();
  ::signal(SIGPIPE, old_action);
  EXPECT_TRUE(e.exited && e.code == 1);
  EXPECT_EQ(write_error, EPIPE);
  EXPECT_LE(written, LIMIT + 1 + static_cast<size_t>(pipe_size) + 4096);
  const std::vector<uint8_t> err = ws.read("stderr");
  const std::string text(err.begin(), err.end());
  EXPECT_NE(text.find("docbuild reads no further than the first " + std::to_string(LIMIT) +
                      " bytes: no document longer than " + std::to_string(MAX_SOURCE_BYTES) +
                      " bytes fits a program"),
            std::string::npos)
      << text;
  EXPECT_FALSE(ws.exists("out.img"));
}

TEST(InputBounds, RandomBytesGiveTheFirstMessagesTheStopAndACount) {
  std::mt19937 random(15);
  std::string content(LIMIT, '\0');
  for (char& c : content) c = static_cast<char>(random());
  BuildOptions options;
  try {
    compile_source("random.bin", content, options, {}, true);
    FAIL() << "random bytes were taken";
  } catch (const BuildError& e) {
    const DiagnosticList& list = e.list();
    ASSERT_EQ(list.kept().size(), DiagnosticList::KEPT + 1);
    EXPECT_GT(list.total(), 10000u);
    EXPECT_EQ(list.dropped(), list.total() - list.kept().size());
    for (size_t i = 1; i < DiagnosticList::KEPT; ++i) {
      const Diagnostic& a = list.kept()[i - 1];
      const Diagnostic& b = list.kept()[i];
      EXPECT_TRUE(a.line < b.line || (a.line == b.line && a.column <= b.column)) << i;
    }
    EXPECT_EQ(list.kept().back().message.rfind("docbuild reads no further", 0), 0u);
  }

  // The executable prints the kept ones, then how many more there were.
  Workspace ws;
  const std::string path = ws.write("random.bin", content + "more");
  const auto r = testing::run_docbuild(
      {"--program", "pageview", "--target", "image", "-o", ws.path("out.img"), path});
  EXPECT_EQ(r.status, 1);
  const size_t more = r.err.find(" more errors not shown (--max-errors 0 shows them all)\n");
  ASSERT_NE(more, std::string::npos) << r.err.substr(0, 2000);
  EXPECT_EQ(r.err.find("docbuild reads no further"), r.err.rfind("docbuild reads no further"));
  // 51 messages with their excerpts and notes, each line at most about 100 cells.
  EXPECT_LT(r.err.size(), 51u * 4 * 160);
}

}  // namespace
}  // namespace docbuild
