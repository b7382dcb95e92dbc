// SPDX-License-Identifier: MIT
// Handle 4 on the host: the spooler, a |command, a file, device or FIFO path, the text each
// gets, their failures, and how their waits go through the front end's hook.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "devices/child_command.h"
#include "devices/device_wait.h"
#include "devices/host_devices.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {

using scratch::read_file;
using scratch::write_file;

// Sends bytes to the printer handle in one call; the length is 16 bits, so at most 65535 bytes go
// in.
DosResult print(emu::Devices& devices, const std::string& bytes) {
  return devices.printer_write(reinterpret_cast<const uint8_t*>(bytes.data()),
                               static_cast<uint16_t>(bytes.size()));
}

// Thrown by the hook below where a front end ends the program (Ctrl-C).
struct ProgramEnded {};

// A front end's hooks for the devices: counts the waits and alerts, and ends the program from
// inside the wait numbered end_at (1-based; 0: never). Like a front end that wakes for the
// user's keys, it returns after 20 ms at the latest, ready or not.
class RecordingHook {
 public:
  // The lambdas capture this, so the object must stay where it is while the scope is alive.
  explicit RecordingHook(int end_at = 0)
      : end_at_(end_at),
        scope_(devices::DeviceWait{[this](int fd, short events, int timeout_ms) {
                                     // Counted before the comparison, so the first wait is number
                                     // 1 and an end_at of 0 never matches. It throws before
                                     // polling, so the device code is left in the middle of its
                                     // wait.
                                     if (++waits == end_at_) throw ProgramEnded{};
                                     // The result of poll is dropped, so the waiting code has to
                                     // find out for itself whether fd is ready. A timeout of -1 or
                                     // 500 becomes 20 ms, one of 5 stays 5.
                                     pollfd ready{fd, events, 0};
                                     ::poll(&ready, 1,
                                            timeout_ms < 0 || timeout_ms > 20 ? 20 : timeout_ms);
                                   },
                                   [this] { ++alerts; }}) {}
  int waits = 0;
  int alerts = 0;

 private:
  int end_at_;
  // Declared last, so the counters and end_at_ are set before the hook can be called, and the hook
  // goes away before they do.
  devices::DeviceWaitScope scope_;
};

// Reads a process id that a test command writes to a file, waiting for the file to have content,
// as the command runs alongside the test.
pid_t pid_in(const std::string& file) {
  EXPECT_TRUE(scratch::wait_for([&] { return !read_file(file).empty(); })) << file;
  // The leading 0 keeps stoi from throwing on an empty file: that gives 0, while "123" still gives
  // 123.
  return static_cast<pid_t>(std::stoi("0" + read_file(file)));
}

// Gives each test a scratch directory as its current directory, and restores PATH afterwards
// because several tests put their own lp, or none, in front of the real one.
class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_path_ = getenv("PATH") ? getenv("PATH") : "";
    alarm(60);  // a device that holds the program would hold the test for good
  }
  void TearDown() override {
    // Cancels the pending alarm, which would otherwise go off during a later test and end the
    // whole process.
    alarm(0);
    setenv("PATH", saved_path_.c_str(), 1);
  }
  // Goes through read_host_settings, so the tests use the same printer strings as a user. The text
  // defaults to dos here, which lets most tests compare bytes directly.
  std::unique_ptr<emu::Devices> devices_for(const char* printer, const char* text = "dos") {
    std::string error;
    const auto settings = devices::read_host_settings(printer, text, error);
    EXPECT_TRUE(settings) << error;
    // A failed EXPECT does not stop the function, so bad settings fall back to the defaults
    // instead of reading an empty optional.
    return devices::make_host_devices(settings.value_or(devices::HostSettings{}));
  }
  // A stand-in for lp that keeps its arguments and its input, one numbered pair per job, and
  // then runs then.
  void install_fake_lp(const std::string& then = "exit 0") {
    const auto bin = dir_.path() / "bin";
    std::filesystem::create_directory(bin);
    const std::string dir = dir_.path().string();
    // The job number is the count of files whose names begin with job, taken before this job's own
    // file exists: the first run writes args0 and job0, the next args1 and job1. The script reads
    // its input to the end before it runs then, so a failing exit comes after the whole job was
    // taken.
    write_file(bin / "lp",
               "#!/bin/sh\n"
               "n=$(ls " +
                   dir +
                   " | grep -c '^job')\n"
                   "echo \"$@\" > " +
                   dir +
                   "/args$n\n"
                   "cat > " +
                   dir + "/job$n\n" + then + "\n");
    chmod((bin / "lp").c_str(), 0755);
    // The fake comes first on PATH; the system directories stay because the script itself needs
    // ls, grep and cat.
    setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
  }

  scratch::ScratchDir dir_{scratch::Cwd::enter};
  std::string saved_path_;
};

// The first character decides: @ names a spooler queue, | a command, anything else is a path. The
// marker is not part of the stored target, and null and empty both mean the spooler without a
// queue.
TEST_F(PrinterTest, SettingsNameTheTargetAndTheText) {
  struct Case {
    const char* printer;
    const char* text;
    devices::PrinterTarget::Kind kind;
    std::string target;
  };
  using Kind = devices::PrinterTarget::Kind;
  for (const Case& c : {Case{nullptr, nullptr, Kind::spooler, ""}, Case{"", "", Kind::spooler, ""},
                        Case{"@buero", "dos", Kind::spooler, "buero"},
                        Case{"|lpr -P x", "utf-8", Kind::command, "lpr -P x"},
                        Case{"/dev/usb/lp0", nullptr, Kind::path, "/dev/usb/lp0"},
                        Case{"out.prn", nullptr, Kind::path, "out.prn"}}) {
    std::string error;
    const auto settings = devices::read_host_settings(c.printer, c.text, error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->printer.kind, c.kind) << c.printer;
    EXPECT_EQ(settings->printer.text, c.target) << c.printer;
  }
  // Bad values give no settings at all, and the message names the variable and quotes what it
  // held.
  std::string error;
  EXPECT_FALSE(devices::read_host_settings("@", nullptr, error));
  EXPECT_EQ(error, "LESOMATIK_PRINTER is \"@\"; a queue's name must follow the @");
  EXPECT_FALSE(devices::read_host_settings("out.prn", "latin1", error));
  EXPECT_EQ(error, "LESOMATIK_TEXT is \"latin1\"; it takes utf-8 or dos");
}

// Two jobs go to one file that already has content; a device that truncated at either opening
// would lose the earlier text or the first job.
TEST_F(PrinterTest, PathAppendsToAnExistingFileAcrossJobs) {
  write_file("out.prn", "earlier\r\n");
  auto devices = devices_for("out.prn");
  EXPECT_EQ(print(*devices, "ab").value, 2);
  EXPECT_FALSE(print(*devices, "cd\r\n").failed);
  // Ends the first job, so the next print starts another one on the same path.
  devices->input_boundary();
  EXPECT_FALSE(print(*devices, "\x0c\x0c").failed);
  EXPECT_TRUE(devices->finish().empty());
  EXPECT_EQ(read_file("out.prn"), "earlier\r\nabcd\r\n\x0c\x0c");
  EXPECT_EQ(devices->last_failure(), "");
}

// Unlike exported files, printed text keeps CR LF and the form feeds in UTF-8 as well; only the
// characters are converted.
TEST_F(PrinterTest, FilesAndCommandsGetUtf8WithThePrintersControlsOrTheDosBytes) {
  const std::string printout = "f\x81r \xDA\xC4\xBF \xE0x\xE0\r\n\r\n\x0c\x0c";
  struct Case {
    const char* text;
    std::string expected;
  };
  for (const Case& c : {Case{"utf-8", "für ┌─┐ αxα\r\n\r\n\x0c\x0c"}, Case{"dos", printout}}) {
    auto devices = devices_for("|cat > got.prn", c.text);
    EXPECT_FALSE(print(*devices, printout).failed);
    // finish ends the job and waits for the command, so got.prn is complete when it is read.
    EXPECT_TRUE(devices->finish().empty());
    EXPECT_EQ(read_file("got.prn"), c.expected) << c.text;
    auto to_file = devices_for("file.prn", c.text);
    EXPECT_FALSE(print(*to_file, printout).failed);
    EXPECT_TRUE(to_file->finish().empty());
    EXPECT_EQ(read_file("file.prn"), c.expected) << c.text;
    // A path is appended to, so without this the second case would find the first case's output in
    // front of its own. got.prn needs no such step, as the shell's > empties it.
    std::filesystem::remove("file.prn");
  }
}

TEST_F(PrinterTest, CommandGetsTheBytesOnItsInputAndNeverOnItsCommandLine) {
  // $$ is the shell that runs the command, and its /proc entry holds the arguments separated by
  // NUL bytes, which tr turns into spaces so that they can be searched as text.
  auto devices = devices_for("|tr '\\0' ' ' < /proc/$$/cmdline > cmdline; cat > got.bin");
  // Shell syntax inside the document is data, never run.
  const std::string document = "Zeile $(touch pwned) `touch pwned2`; rm -rf x\r\n\xDB\xB0\x0c";
  EXPECT_FALSE(print(*devices, document).failed);
  EXPECT_TRUE(devices->finish().empty());
  EXPECT_EQ(read_file("got.bin"), document);
  EXPECT_EQ(read_file("cmdline").find("Zeile"), std::string::npos) << read_file("cmdline");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned2"));
}

// The command reads all its input before it fails, so every write succeeds and the exit status is
// known only once the job has ended.
TEST_F(PrinterTest, CommandFailingAtJobEndIsToldByFinishWithWhatItSaid) {
  auto devices = devices_for("|cat > /dev/null; echo 'paper jam' >&2; exit 3");
  EXPECT_FALSE(print(*devices, "Zeile\r\n").failed);
  devices->input_boundary();  // the job ends here; the failure waits for finish
  const std::vector<std::string> failures = devices->finish();
  // Status and error output belong in one message, not two.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("exited with status 3"), std::string::npos) << failures[0];
  EXPECT_NE(failures[0].find("paper jam"), std::string::npos) << failures[0];
}

// A write to a pipe without a reader raises SIGPIPE, which by default ends the process. The write
// has to come back as an ordinary DOS error instead.
TEST_F(PrinterTest, CommandThatStopsReadingFailsTheWriteWithoutKillingTheProgram) {
  auto devices = devices_for("|exit 0");
  const std::string chunk(4096, 'x');
  int first_failure = -1;
  // The first chunks may still fit in the pipe before the shell is gone, so the failing index is
  // left open. 256 chunks make 1 MB, more than a pipe holds by default.
  for (int i = 0; i < 256 && first_failure < 0; ++i) {
    const DosResult result = print(*devices, chunk);
    if (result.failed) {
      EXPECT_EQ(result.value, emu::DOS_ERROR_WRITE_FAULT);
      first_failure = i;
    }
  }
  ASSERT_GE(first_failure, 0);
  EXPECT_TRUE(print(*devices, "more").failed);  // the rest of the job fails too
  EXPECT_NE(devices->last_failure().find("Broken pipe"), std::string::npos)
      << devices->last_failure();
  // A SIGPIPE that was only blocked would still be pending and would strike as soon as it was
  // unblocked, so it has to be gone as well.
  sigset_t pending;
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
  EXPECT_TRUE(devices->finish().empty());  // it exited with 0: nothing more to tell
}

// A command's output needs no file: a TMPDIR that cannot be used stops no print, and a command
// that writes a lot is kept only to its last words.
TEST_F(PrinterTest, CommandsPrintWhateverTmpdirIsAndTheirLastWordsAreTold) {
  const char* saved = getenv("TMPDIR");
  const std::string before = saved ? saved : "";
  write_file("a-file", "");
  for (const char* tmpdir : {"/nonexistent", "a-file", ""}) {
    SCOPED_TRACE(tmpdir);
    setenv("TMPDIR", tmpdir, 1);
    auto devices =
        devices_for("|cat > got.prn; yes | head -c 20000000; echo 'kein Papier' >&2; exit 4");
    EXPECT_FALSE(print(*devices, "Zeile\r\n").failed) << devices->last_failure();
    const std::vector<std::string> failures = devices->finish();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("exited with status 4: kein Papier"), std::string::npos)
        << failures[0];
    EXPECT_EQ(read_file("got.prn"), "Zeile\r\n");
  }
  if (saved) {
    setenv("TMPDIR", before.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

// The command has exited but left a process holding its input, which reads nothing: the
// print fails once the pipe has taken nothing for the stated time, and that process goes with
// the job.
TEST_F(PrinterTest, InputHeldAfterTheCommandExitedFailsTheWriteInTheStatedTime) {
  RecordingHook hook;
  auto devices = devices_for("|exec 3<&0; sleep 100 <&3 & echo $! > sleep.pid; exit 0");
  const std::string chunk(16384, 'x');
  const auto start = std::chrono::steady_clock::now();
  bool failed = false;
  for (int i = 0; i < 64 && !failed; ++i) failed = print(*devices, chunk).failed;
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(failed);
  EXPECT_GE(took, std::chrono::seconds(devices::ChildCommand::HELD_INPUT_SECONDS));
  EXPECT_EQ(devices->last_failure(),
            "printer command \"exec 3<&0; sleep 100 <&3 & echo $! > sleep.pid; exit 0\" has "
            "exited, but what it left running holds its input and has taken nothing for " +
                std::to_string(devices::ChildCommand::HELD_INPUT_SECONDS) + " seconds");
  const pid_t sleeper = pid_in("sleep.pid");
  EXPECT_TRUE(devices->finish().empty());  // told already
  EXPECT_TRUE(scratch::wait_for([&] { return scratch::process_ended(sleeper); }));
}

// A slow reader must cost time, not data: writes that find the pipe full wait through the hook and
// then go on where they stopped.
TEST_F(PrinterTest, SlowCommandGetsEveryByteWhileTheWritesWaitThroughTheHook) {
  // Declared before the devices, so the hook is still in place when they are destroyed.
  RecordingHook hook;
  auto devices = devices_for("|sleep 0.3; cat > got.bin");
  std::string sent;
  for (int i = 0; i < 40; ++i) {
    const std::string line = "Zeile " + std::to_string(i) + std::string(1000, '.') + "\r\n";
    ASSERT_FALSE(print(*devices, line).failed) << devices->last_failure();
    sent += line;
  }
  EXPECT_GT(hook.waits, 0);  // 40 KB do not fit the pipe of a command that has not read yet
  EXPECT_TRUE(devices->finish().empty());
  EXPECT_EQ(read_file("got.bin"), sent);
}

// The command starts a background process and never reads its input, so the writes must end up
// waiting. The exception thrown there has to take down the shell and its child, not just leave
// them behind.
TEST_F(PrinterTest, EndingTheProgramInAWaitEndsTheCommandAndEverythingItStarted) {
  auto devices = devices_for("|echo $$ > sh.pid; sleep 30 & echo $! > sleep.pid; wait");
  EXPECT_FALSE(print(*devices, "Zeile\r\n").failed);  // the job and its command start
  // Having both ids proves that both processes were started before the program is ended.
  const pid_t shell = pid_in("sh.pid"), sleeper = pid_in("sleep.pid");
  {
    RecordingHook hook(/*end_at=*/1);
    // Eight chunks are 128 KB, twice the usual 64 KB of a pipe, so at least one write has to wait.
    const std::string chunk(16384, 'x');
    EXPECT_THROW(
        {
          for (int i = 0; i < 8; ++i) print(*devices, chunk);
        },
        ProgramEnded);
  }
  // The shell is checked without any waiting: it must be gone by the time the exception arrives
  // here. The sleeper is not a child of this process, so it is given a moment.
  EXPECT_TRUE(scratch::process_ended(shell));
  EXPECT_TRUE(scratch::wait_for([&] { return scratch::process_ended(sleeper); }));
  EXPECT_TRUE(devices->finish().empty());  // nothing half-told
}

// cat returns when the end of the job closes its input, and the sleep then keeps the command
// alive, so the wait at the end of the job cannot finish by itself within the test.
TEST_F(PrinterTest, EndingTheProgramWhileAJobEndsEndsTheCommand) {
  auto devices = devices_for("|cat > /dev/null; echo $$ > sh.pid; sleep 30");
  EXPECT_FALSE(print(*devices, "Zeile\r\n").failed);
  {
    // Two waits return normally and the third throws; the count is still 3 afterwards, so clearing
    // up does not wait through the hook again.
    RecordingHook hook(/*end_at=*/3);
    EXPECT_THROW(devices->input_boundary(), ProgramEnded);
    EXPECT_EQ(hook.waits, 3);
  }
  EXPECT_TRUE(scratch::process_ended(pid_in("sh.pid")));
  EXPECT_TRUE(devices->finish().empty());
}

// The failure comes to light while input_boundary waits, so the user is alerted there, once, and
// the message itself is kept for finish.
TEST_F(PrinterTest, JobEndWaitsThroughTheHookAndALateFailureAlertsAtOnce) {
  RecordingHook hook;
  auto devices = devices_for("|cat > /dev/null; sleep 0.2; exit 3");
  EXPECT_FALSE(print(*devices, "Zeile\r\n").failed);
  devices->input_boundary();
  EXPECT_GT(hook.waits, 0);
  EXPECT_EQ(hook.alerts, 1);
  devices->input_boundary();  // no job open: nothing more
  EXPECT_EQ(hook.alerts, 1);
  const std::vector<std::string> failures = devices->finish();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("exited with status 3"), std::string::npos) << failures[0];
}

// Covers both ends of a FIFO's life: no reader at the start, and a reader that leaves in the
// middle of a job.
TEST_F(PrinterTest, FifoWithoutAReaderFailsAtOnceAndAReaderThatGoesFailsTheWrite) {
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  auto devices = devices_for("fifo");
  // An ordinary blocking open for writing would hang here until a reader came.
  EXPECT_TRUE(print(*devices, "Zeile\r\n").failed);
  EXPECT_EQ(devices->last_failure(), "fifo: no process reads this FIFO");
  // Closes the failed job, so the next print tries the FIFO afresh.
  devices->input_boundary();

  // O_NONBLOCK lets the reading end open although no writer is there yet.
  const int reader = open("fifo", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_FALSE(print(*devices, "eins\r\n").failed) << devices->last_failure();
  char got[16] = {};
  // "eins" and CR LF are 6 bytes, and they are already in the FIFO when print returns.
  EXPECT_EQ(read(reader, got, sizeof got), 6);
  close(reader);
  // Still the same job, but its only reader is gone, so the write meets a broken pipe.
  EXPECT_TRUE(print(*devices, "zwei\r\n").failed);
  EXPECT_EQ(devices->last_failure(), "fifo: Broken pipe");
  sigset_t pending;
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
  EXPECT_TRUE(devices->finish().empty());
}

// Linux's /dev/full opens normally and refuses every write for lack of space, which separates a
// failing write from a failing open.
TEST_F(PrinterTest, DeviceThatIsFullFailsTheWrite) {
  auto devices = devices_for("/dev/full");
  const DosResult result = print(*devices, "Zeile\r\n");
  EXPECT_TRUE(result.failed);
  EXPECT_EQ(result.value, emu::DOS_ERROR_WRITE_FAULT);
  EXPECT_EQ(devices->last_failure(), "/dev/full: No space left on device");
}

// Missing directories are not created; the failure reaches the program as a failed print.
TEST_F(PrinterTest, PathThatCannotBeOpenedFailsTheWrite) {
  auto devices = devices_for("no/such/dir/out.prn");
  EXPECT_TRUE(print(*devices, "Zeile\r\n").failed);
  EXPECT_EQ(devices->last_failure(), "no/such/dir/out.prn: No such file or directory");
}

// PATH holds nothing but an empty directory, so no lp can be found, whatever the host has
// installed.
TEST_F(PrinterTest, NoSpoolerOnPathFailsTheFirstWrite) {
  std::filesystem::create_directory("empty-bin");
  setenv("PATH", (dir_.path() / "empty-bin").c_str(), 1);
  auto devices = devices_for(nullptr);
  EXPECT_TRUE(print(*devices, "Zeile\r\n").failed);
  EXPECT_NE(devices->last_failure().find("lp is not on PATH"), std::string::npos)
      << devices->last_failure();
}

TEST_F(PrinterTest, SpoolerGetsOneUtf8TextJobPerPrintCommandWhateverTheTextSetting) {
  install_fake_lp();
  for (const char* text : {"dos", "utf-8"}) {
    auto devices = devices_for(nullptr, text);
    EXPECT_FALSE(print(*devices, "f\x81r\r\n").failed);
    EXPECT_FALSE(print(*devices, "\xDA\xC4\xBF\r\n\x0c").failed);
    devices->input_boundary();
    devices->input_boundary();  // no job open: nothing is started
    EXPECT_FALSE(print(*devices, "drei\r\n").failed);
    EXPECT_TRUE(devices->finish().empty());
    EXPECT_EQ(read_file("job0"), "für\r\n┌─┐\r\n") << text;  // the spooler ends the page
    EXPECT_EQ(read_file("job1"), "drei\r\n") << text;
    EXPECT_FALSE(std::filesystem::exists("job2"));
    EXPECT_EQ(read_file("args0"), "-s -o document-format=text/plain;charset=utf-8 -o cpi=12\n");
    for (const char* job : {"job0", "job1", "args0", "args1"}) std::filesystem::remove(job);
  }
}

// The spooler ends a job's last page itself: the form feeds that end a job are not sent (they
// would make a blank sheet), those before more text are, in their place. A file gets them all.
TEST_F(PrinterTest, SpoolerGetsNoFormFeedsAtTheEndAndTheJobsTitle) {
  install_fake_lp();
  devices::HostSettings settings;
  settings.job_title = "listprint (PREISDR.TXT)";
  auto devices = devices::make_host_devices(settings);
  for (const char* part : {"a\x0c", "\x0c", "b\r\n", "\x0c", "\x0c\x0c"})
    EXPECT_FALSE(print(*devices, part).failed) << part;
  EXPECT_TRUE(devices->finish().empty());
  EXPECT_EQ(read_file("job0"),
            "a\x0c\x0c"
            "b\r\n");
  EXPECT_EQ(
      read_file("args0"),
      "-s -o document-format=text/plain;charset=utf-8 -o cpi=12 -t listprint (PREISDR.TXT)\n");

  auto to_file = devices_for("out.prn", "dos");
  for (const char* part : {"b\r\n", "\x0c", "\x0c\x0c"}) EXPECT_FALSE(print(*to_file, part).failed);
  EXPECT_TRUE(to_file->finish().empty());
  EXPECT_EQ(read_file("out.prn"), "b\r\n\x0c\x0c\x0c");
}

// The queue adds -d and its name at the end of the usual arguments; without a queue there is no
// -d, and lp picks its own destination.
TEST_F(PrinterTest, SpoolerQueueIsNamedAfterTheAt) {
  install_fake_lp();
  auto devices = devices_for("@buero");
  EXPECT_FALSE(print(*devices, "eins\r\n").failed);
  EXPECT_TRUE(devices->finish().empty());
  EXPECT_EQ(read_file("job0"), "eins\r\n");
  EXPECT_EQ(read_file("args0"),
            "-s -o document-format=text/plain;charset=utf-8 -o cpi=12 -d buero\n");
}

TEST_F(PrinterTest, SpoolerThatFailsBeforeReadingIsLearnedWhileTheDocumentIsWritten) {
  // As lp does without a destination: it says why and exits before it reads a byte. Its pipe
  // takes a page, so the writes of a longer document learn of it.
  const auto bin = dir_.path() / "bin";
  std::filesystem::create_directory(bin);
  // Written here instead of with install_fake_lp, whose script would read the whole job before it
  // exited.
  write_file(bin / "lp", "#!/bin/sh\necho 'lp: Error - No default destination.' >&2\nexit 1\n");
  chmod((bin / "lp").c_str(), 0755);
  setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
  auto devices = devices_for(nullptr);
  int failed_at = -1;
  // Each round prints 80 and then 1000 bytes, about 25 KB over 24 rounds, and the loop ends after
  // the first round with a failure.
  for (int line = 0; line < 24 && failed_at < 0; ++line) {
    if (print(*devices, std::string(78, 'x') + "\r\n").failed) failed_at = line;
    if (print(*devices, std::string(998, 'y') + "\r\n").failed) failed_at = line;
  }
  EXPECT_GE(failed_at, 0) << "24 KB went into the pipe of a spooler that had exited";
  // The reason lp gave takes the place of the bare broken pipe that the write ran into.
  EXPECT_EQ(devices->last_failure(),
            "lp exited with status 1: lp: Error - No default destination.");
  EXPECT_TRUE(devices->finish().empty());  // told once, by the failed write
}

// This lp takes the whole job and then exits with 1, so the print succeeds and only finish can
// report the refusal.
TEST_F(PrinterTest, SpoolerRefusingTheJobIsToldByFinish) {
  install_fake_lp("exit 1");
  auto devices = devices_for(nullptr);
  EXPECT_FALSE(print(*devices, "eins\r\n").failed);
  const std::vector<std::string> failures = devices->finish();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("lp exited with status 1"), std::string::npos) << failures[0];
}

}  // namespace
