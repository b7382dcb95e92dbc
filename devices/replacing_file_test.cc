// SPDX-License-Identifier: MIT
#include "devices/replacing_file.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "devices/ending_signals.h"
#include "tests/support/scratch_dir.h"

namespace {

using devices::ReplacingFile;
using scratch::listing;
using scratch::read_file;
using scratch::write_file;

TEST(ReplacingFile, NothingIsSeenAtTheNameUntilTheCommitThenAllOfIt) {
  scratch::ScratchDir dir{scratch::Cwd::enter};
  write_file("OUT.TXT", "old");
  ReplacingFile file;
  // The target exists already, so commit cannot link the unnamed file straight to it: it goes
  // through a hidden name and a rename.
  ASSERT_EQ(file.open(AT_FDCWD, "OUT.TXT"), 0);
  ASSERT_EQ(file.write("new content", 11), 0);
  EXPECT_EQ(read_file("OUT.TXT"), "old");
  EXPECT_EQ(listing("."), "OUT.TXT");  // no temporary name while the content is written
  ASSERT_EQ(file.commit(), 0);
  EXPECT_EQ(read_file("OUT.TXT"), "new content");
  // The hidden name used by the commit was renamed away, so no second entry is left.
  EXPECT_EQ(listing("."), "OUT.TXT");
}

TEST(ReplacingFile, AnAbandonedFileLeavesTheOldOneAndNothingElse) {
  scratch::ScratchDir dir{scratch::Cwd::enter};
  // A name with a directory part: the new content is opened in "sub", not in the current
  // directory, so that is where a leftover would show.
  std::filesystem::create_directory("sub");
  write_file("sub/doc", "old");
  {
    ReplacingFile file;
    ASSERT_EQ(file.open(AT_FDCWD, "sub/doc"), 0);
    ASSERT_EQ(file.write("half", 4), 0);
  }  // destroyed without a commit
  EXPECT_EQ(read_file("sub/doc"), "old");
  EXPECT_EQ(listing("sub"), "doc");
}

TEST(ReplacingFile, TheNewFileHasTheModeAskedForLessTheUmask) {
  scratch::ScratchDir dir{scratch::Cwd::enter};
  const mode_t old_mask = ::umask(022);
  ReplacingFile file;
  // The target does not exist here, so commit can link the unnamed file straight to the name.
  ASSERT_EQ(file.open(AT_FDCWD, "prog", 0777), 0);
  ASSERT_EQ(file.commit(), 0);
  ::umask(old_mask);
  struct stat st {};
  ASSERT_EQ(::stat("prog", &st), 0);
  // 0777 without the bits of 022 is 0755.
  EXPECT_EQ(st.st_mode & 0777, 0755u);
}

// SIGKILL cannot be caught, so neither a destructor nor a handler runs. Nothing is left because
// the kernel frees an unnamed file with its last descriptor; a hidden name would stay.
TEST(ReplacingFile, AProcessKilledWhileWritingLeavesNothingBehind) {
  scratch::ScratchDir dir{scratch::Cwd::enter};
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ReplacingFile file;
    // The child leaves by _exit, which runs no exit handlers and does not flush stdio buffers
    // copied from the test process.
    if (file.open(AT_FDCWD, "OUT.TXT") != 0 || file.write("partial", 7) != 0) ::_exit(1);
    ::raise(SIGKILL);
    ::_exit(2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // An exit code instead of a signal means that open or write failed, and an empty directory would
  // then prove nothing.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child failed before it was killed";
  EXPECT_EQ(listing("."), "");
}

TEST(ReplacingFile, AFileSizeLimitIsAFailureAndTheOldFileStays) {
  scratch::ScratchDir dir{scratch::Cwd::enter};
  write_file("OUT.TXT", "old");
  // The limit and the ignored signal are set in a child, so that the test process keeps its own.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // 8192 bytes against a limit of 4096: the first half fits, and the write after it fails with
    // EFBIG. That error is returned only because SIGXFSZ is ignored; by default the signal would
    // end the child.
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ReplacingFile file;
    if (file.open(AT_FDCWD, "OUT.TXT") != 0) ::_exit(1);
    const std::string big(8192, 'x');
    ::_exit(file.write(big.data(), big.size()) == EFBIG ? 0 : 3);  // abandoned on the way out
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_file("OUT.TXT"), "old");
  EXPECT_EQ(listing("."), "OUT.TXT");
}

TEST(ReplacingFile, WithoutProcAHiddenNameServesAndIsGoneOnceCommitted) {
  scratch::ScratchDir dir{scratch::Cwd::enter};
  write_file("OUT.TXT", "old");
  // Different from the codes the child uses for real failures, so the parent can tell a missing
  // privilege from a broken file.
  constexpr int CANNOT_TRY = 77;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A mount namespace of its own, without /proc, as a bare chroot has it.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::umount2("/proc", MNT_DETACH) != 0)
      ::_exit(CANNOT_TRY);
    ReplacingFile file;
    if (file.open(AT_FDCWD, "OUT.TXT") != 0 || file.write("new", 3) != 0) ::_exit(1);
    // Only the start of the name can be looked for, as eight random characters follow it.
    if (listing(".").find(".OUT.TXT.") == std::string::npos) ::_exit(2);  // the hidden name
    if (file.commit() != 0) ::_exit(3);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == CANNOT_TRY) GTEST_SKIP() << "no mount namespace to hide /proc in";
  // 1 means that open or write failed, 2 that no hidden name was seen, 3 that the commit failed.
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_file("OUT.TXT"), "new");
  EXPECT_EQ(listing("."), "OUT.TXT");
}

// An export ended by a signal while it is written, as the programs' handlers see it: with
// /proc the content has no name, without it the hidden name is removed; either way only the
// earlier file is there.
TEST(ReplacingFile, ASignalWhileWritingLeavesOnlyTheEarlierFile) {
  constexpr int CANNOT_TRY = 77;
  // The rounds with /proc come first, so they have run by the time a missing mount namespace skips
  // the rest.
  for (const bool without_proc : {false, true}) {
    for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGUSR1}) {
      SCOPED_TRACE(std::string(without_proc ? "without /proc, " : "with /proc, ") + strsignal(sig));
      scratch::ScratchDir dir{scratch::Cwd::enter};
      write_file("OUT.TXT", "old");
      // The child sends one byte through the pipe once the content is written; without it the
      // signal could arrive before the file is open.
      int ready[2];
      ASSERT_EQ(::pipe(ready), 0);
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        if (without_proc && (::unshare(CLONE_NEWNS) != 0 ||
                             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                             ::umount2("/proc", MNT_DETACH) != 0))
          ::_exit(CANNOT_TRY);
        const devices::CommandsEndWithSignals ending;  // as the programs run it
        ReplacingFile file;
        if (file.open(AT_FDCWD, "OUT.TXT") != 0 || file.write("partial", 7) != 0) ::_exit(1);
        // The hidden name must be there without /proc and must not be there with it; either
        // mismatch ends the child with 2.
        if (without_proc != (listing(".").find(".OUT.TXT.") != std::string::npos)) ::_exit(2);
        [[maybe_unused]] const ssize_t n = ::write(ready[1], "r", 1);
        // pause returns after a handled signal, so the loop leaves the signal as the only way out.
        for (;;) ::pause();
      }
      ::close(ready[1]);
      char byte = 0;
      // The parent has closed its own write end, so a child that exits early gives end of file
      // here instead of a read that waits forever.
      const bool started = ::read(ready[0], &byte, 1) == 1;
      ::close(ready[0]);
      if (started) ::kill(child, sig);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      // Checked before started, because a child that cannot hide /proc exits without sending its
      // byte.
      if (WIFEXITED(status) && WEXITSTATUS(status) == CANNOT_TRY)
        GTEST_SKIP() << "no mount namespace to hide /proc in";
      ASSERT_TRUE(started) << "the child failed before the signal: " << WEXITSTATUS(status);
      // The child must die of the signal itself, not exit with a code, so that whoever waits for
      // it sees the true cause.
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig);
      EXPECT_EQ(listing("."), "OUT.TXT");
      EXPECT_EQ(read_file("OUT.TXT"), "old");
    }
  }
}

}  // namespace
