// SPDX-License-Identifier: MIT
// Created files on the host: put in place at close only, plain names only, never through a
// symbolic link, nothing partial left behind.
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "devices/host_devices.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using scratch::listing;
using scratch::read_file;
using scratch::write_file;

// These tests drive a host device set through file_create, write_text, file_close and finish, then
// look at the directory to see what reached the disk. Files are created by plain name, so each
// test stands in the directory it checks, either the scratch directory or a small tmpfs mounted
// below it. A failed result carries a DOS error code in value, while last_failure holds the text
// for the user. finish comes last and returns only the failures not yet told.
DosResult write_text(emu::Devices& devices, uint16_t handle, const std::string& bytes) {
  // The count passes as 16 bits, so one call can carry at most 65535 bytes; a longer string would
  // be cut modulo 65536.
  return devices.file_write(handle, reinterpret_cast<const uint8_t*>(bytes.data()),
                            static_cast<uint16_t>(bytes.size()));
}

// Writes 4 KB pieces until one fails; returns the number that went through, -1 if none failed.
int write_until_failure(emu::Devices& devices, uint16_t handle, int limit) {
  // With the limit of 64 used below, up to 64 * 4096 = 262144 bytes are offered to a 16384-byte
  // filesystem, so running out of room is certain.
  const std::string piece(4096, 'x');
  for (int i = 0; i < limit; ++i) {
    const DosResult result = write_text(devices, handle, piece);
    if (result.failed) {
      // EXPECT rather than ASSERT, since ASSERT needs a void function and the count must still be
      // returned.
      EXPECT_EQ(result.value, emu::DOS_ERROR_WRITE_FAULT);
      return i;
    }
  }
  return -1;
}

class ExportFilesTest : public ::testing::Test {
 protected:
  // Declared before devices_, so the directory is entered before the devices exist and is removed
  // only after they are destroyed.
  scratch::ScratchDir dir_{scratch::Cwd::enter};
  std::unique_ptr<emu::Devices> devices_ =
      devices::make_host_devices({.text = devices::TextMode::dos});
};

TEST_F(ExportFilesTest, ReplacesAnExistingFileOnlyAtClose) {
  write_file("INFOTXT.TXT", "earlier");
  // 0640 differs from the 0644 a new file gets under the common umask 022, so the mode check below
  // can tell a kept mode from a fresh one.
  chmod("INFOTXT.TXT", 0640);
  const DosResult created = devices_->file_create("INFOTXT.TXT", 0);
  ASSERT_FALSE(created.failed);
  // DOS gives handles 0 to 4 to the standard devices, so a created file starts at 5.
  EXPECT_GE(created.value, 5);
  EXPECT_FALSE(write_text(*devices_, created.value, "Zeile\r\n").failed);
  EXPECT_EQ(read_file("INFOTXT.TXT"), "earlier");  // still the old file while writing
  EXPECT_EQ(listing("."), "INFOTXT.TXT");          // and no other name: nothing to leave behind
  EXPECT_FALSE(devices_->file_close(created.value).failed);
  EXPECT_EQ(read_file("INFOTXT.TXT"), "Zeile\r\n");
  EXPECT_EQ(listing("."), "INFOTXT.TXT");  // no temporary file left
  struct stat info;
  ASSERT_EQ(stat("INFOTXT.TXT", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);  // a replaced file keeps its permissions
  EXPECT_TRUE(devices_->finish().empty());
}

TEST(ExportText, TheDefaultExportIsAUnixTextFileAndDosGivesTheProgramsBytes) {
  struct Case {
    devices::TextMode text;
    std::string content;
  };
  // Both cases write the same code page 437 bytes: \x94 is ö and \xE1 is ß, so utf8 expects
  // "Größe" with bare LF line ends and dos expects the bytes unchanged. The literals are split
  // after \xE1 because the following e would be read as another hex digit.
  for (const Case& c : {Case{devices::TextMode::utf8, "Größe ┌─┐\n\nαxα\n"},
                        Case{devices::TextMode::dos,
                             "Gr\x94\xE1"
                             "e \xDA\xC4\xBF\r\n\r\n\xE0x\xE0\r\n"}}) {
    scratch::ScratchDir dir{scratch::Cwd::enter};
    // The variable may share the namespace's name: lookup before :: ignores variables.
    auto devices = devices::make_host_devices({.text = c.text});
    const DosResult created = devices->file_create("INFOTXT.TXT", 0);
    ASSERT_FALSE(created.failed);
    // Line by line as the program writes it: the bytes, then CR LF on their own.
    for (const std::string& piece :
         {std::string("Gr\x94\xE1"
                      "e \xDA\xC4\xBF"),
          std::string("\r\n"), std::string("\r\n"), std::string("\xE0x\xE0"), std::string("\r\n")})
      EXPECT_FALSE(write_text(*devices, created.value, piece).failed);
    EXPECT_FALSE(devices->file_close(created.value).failed);
    EXPECT_EQ(read_file("INFOTXT.TXT"), c.content);
  }
}

TEST_F(ExportFilesTest, NamesWithADirectoryDriveOrParentAreRefused) {
  // sub really exists, so "sub/X.TXT" can fail only because the name is refused, not because the
  // directory is missing.
  fs::create_directory("sub");
  // Backslash and colon are ordinary file name characters on the host, so the DOS forms need a
  // refusal of their own. "A..B" names no parent but is refused as well.
  for (const char* name : {"", ".", "..", "sub/X.TXT", "..\\X.TXT", "C:X.TXT", "A..B", "/tmp/X"}) {
    const DosResult created = devices_->file_create(name, 0);
    EXPECT_TRUE(created.failed) << name;
    EXPECT_EQ(created.value, emu::DOS_ERROR_ACCESS_DENIED) << name;
  }
  EXPECT_EQ(listing("."), "sub");
  EXPECT_EQ(listing("sub"), "");
}

TEST_F(ExportFilesTest, SymbolicLinkAtTheNameIsRefusedAndItsTargetUntouched) {
  write_file("precious", "keep me");
  fs::create_symlink("precious", "INFOTXT.TXT");
  const DosResult created = devices_->file_create("INFOTXT.TXT", 0);
  EXPECT_TRUE(created.failed);
  EXPECT_EQ(created.value, emu::DOS_ERROR_ACCESS_DENIED);
  EXPECT_EQ(devices_->last_failure(), "INFOTXT.TXT: is a symbolic link; not replaced");
  EXPECT_EQ(read_file("precious"), "keep me");
  // Checked apart from the target's content: replacing the link itself would leave "precious"
  // intact and still be wrong.
  EXPECT_TRUE(fs::is_symlink("INFOTXT.TXT"));
  EXPECT_EQ(listing("."), "INFOTXT.TXT precious");
}

TEST_F(ExportFilesTest, ReadOnlyDirectoryFailsTheCreate) {
  chmod(".", 0555);
  // Root passes the access check whatever the mode bits say, and the create would then succeed.
  if (access(".", W_OK) == 0) GTEST_SKIP() << "this user can write a read-only directory (root)";
  const DosResult created = devices_->file_create("INFOTXT.TXT", 0);
  EXPECT_TRUE(created.failed);
  EXPECT_EQ(created.value, emu::DOS_ERROR_ACCESS_DENIED);
  EXPECT_EQ(devices_->last_failure(), "INFOTXT.TXT: Permission denied");
}

// The user's shell may stand in a directory that has since been removed: the failure says so,
// whether it was gone before the export began or went while it was written.
TEST_F(ExportFilesTest, RemovedDirectoryIsNamedAsTheCause) {
  for (const bool during : {false, true}) {
    SCOPED_TRACE(during ? "removed while writing" : "removed before");
    const fs::path gone = dir_.path() / "gone";
    fs::create_directory(gone);
    ASSERT_EQ(chdir(gone.c_str()), 0);
    // Linux lets an empty directory be removed while a process stands in it; relative names then
    // no longer resolve.
    if (!during) fs::remove(gone);
    const DosResult created = devices_->file_create("INFOTXT.TXT", 0);
    if (during) {
      ASSERT_FALSE(created.failed) << devices_->last_failure();
      EXPECT_FALSE(write_text(*devices_, created.value, "Zeile\r\n").failed);
      // fs::remove throws on a directory that is not empty, so getting past this line also shows
      // that the unfinished file has no name there.
      fs::remove(gone);
      EXPECT_TRUE(devices_->file_close(created.value).failed);
      EXPECT_EQ(devices_->last_failure(),
                "INFOTXT.TXT: the current directory has been removed; not written");
    } else {
      EXPECT_TRUE(created.failed);
      EXPECT_EQ(devices_->last_failure(),
                "INFOTXT.TXT: the current directory has been removed; nothing created");
    }
    // Goes back by the full path, as nothing relative can be reached from a removed directory. The
    // next pass and the fixture's cleanup need a valid place to stand.
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
}

TEST_F(ExportFilesTest, ReadOnlyFilesystemFailsTheCreate) {
  // Root writes a read-only directory anyway, but not a read-only mount.
  fs::create_directory("ro");
  std::string why;
  if (!scratch::mount_small_tmpfs("ro", 65536, why)) GTEST_SKIP() << why;
  write_file("ro/INFOTXT.TXT", "earlier");
  // Made read-only only now, because the earlier file had to be written first.
  ASSERT_EQ(mount(nullptr, "ro", nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  fs::current_path("ro");
  const DosResult created = devices_->file_create("INFOTXT.TXT", 0);
  EXPECT_TRUE(created.failed);
  EXPECT_EQ(created.value, emu::DOS_ERROR_ACCESS_DENIED);
  EXPECT_EQ(devices_->last_failure(), "INFOTXT.TXT: Read-only file system");
  EXPECT_EQ(read_file("INFOTXT.TXT"), "earlier");
  // A mount that is the current directory is busy, so the test steps out before unmounting.
  fs::current_path(dir_.path());
  scratch::unmount("ro");
}

TEST_F(ExportFilesTest, FullFilesystemFailsTheWriteAndLeavesTheEarlierFile) {
  fs::create_directory("small");
  std::string why;
  if (!scratch::mount_small_tmpfs("small", 16384, why)) GTEST_SKIP() << why;
  fs::current_path("small");
  write_file("INFOTXT.TXT", "earlier");
  const DosResult created = devices_->file_create("INFOTXT.TXT", 0);
  ASSERT_FALSE(created.failed);
  // The helper gives -1 when no write failed, so 0 or more means that the space ran out. The exact
  // count is left open.
  EXPECT_GE(write_until_failure(*devices_, created.value, 64), 0);
  EXPECT_EQ(devices_->last_failure(), "INFOTXT.TXT: No space left on device");
  // One failed write spoils the whole export: later writes fail too, even one of 4 bytes.
  EXPECT_TRUE(write_text(*devices_, created.value, "more").failed);
  EXPECT_TRUE(devices_->file_close(created.value).failed);  // never put in place
  EXPECT_EQ(read_file("INFOTXT.TXT"), "earlier");
  EXPECT_EQ(listing("."), "INFOTXT.TXT");
  fs::current_path(dir_.path());
  scratch::unmount("small");
}

TEST_F(ExportFilesTest, FileLeftOpenAfterAFailedWriteIsRemovedAtFinish) {
  fs::create_directory("small");
  std::string why;
  if (!scratch::mount_small_tmpfs("small", 16384, why)) GTEST_SKIP() << why;
  fs::current_path("small");
  const DosResult created = devices_->file_create("INFOTXT.TXT", 0);
  ASSERT_FALSE(created.failed);
  EXPECT_GE(write_until_failure(*devices_, created.value, 64), 0);
  // The program ends on its error path without closing: the failed write has told it all.
  EXPECT_TRUE(devices_->finish().empty());
  EXPECT_EQ(listing("."), "");
  fs::current_path(dir_.path());
  scratch::unmount("small");
}

TEST_F(ExportFilesTest, FileNeverClosedIsRemovedAndToldAtFinish) {
  const DosResult created = devices_->file_create("INFOTXT.TXT", 0);
  ASSERT_FALSE(created.failed);
  EXPECT_FALSE(write_text(*devices_, created.value, "Zeile\r\n").failed);
  // finish both reports the unclosed file and discards it, so it has to run before the directory
  // is listed.
  const std::vector<std::string> failures = devices_->finish();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0], "INFOTXT.TXT: not written, the program ended before closing it");
  EXPECT_EQ(listing("."), "");
}

TEST_F(ExportFilesTest, ProgramKilledWhileExportingLeavesTheEarlierFileAndNothingElse) {
  write_file("INFOTXT.TXT", "earlier");
  // The child gets its own copy of devices_ and the same current directory, so its export lands
  // where the parent looks.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const DosResult created = devices_->file_create("INFOTXT.TXT", 0);
    // Plain checks and _exit keep the child out of the test runner; a failing ASSERT would return
    // into it and run on as a second copy.
    if (created.failed || write_text(*devices_, created.value, "Zeile\r\n").failed) _exit(1);
    // SIGKILL cannot be caught, so no destructor or finish gets to tidy up.
    raise(SIGKILL);
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Exit status 1 or 2 would mean that the child never died in mid-export, and the checks below
  // would prove nothing.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child failed before it was killed";
  EXPECT_EQ(read_file("INFOTXT.TXT"), "earlier");
  EXPECT_EQ(listing("."), "INFOTXT.TXT");
}

TEST_F(ExportFilesTest, UnknownHandlesAreInvalid) {
  // No file was created, so 9 is not an open handle; write and close both answer with the error
  // code in value.
  EXPECT_EQ(write_text(*devices_, 9, "x").value, emu::DOS_ERROR_INVALID_HANDLE);
  EXPECT_EQ(devices_->file_close(9).value, emu::DOS_ERROR_INVALID_HANDLE);
}

}  // namespace
