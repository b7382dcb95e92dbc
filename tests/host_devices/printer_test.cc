// Handle 4 on the host: the file or device path, the |command, the spooler and their failures.
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "devices/host_devices.h"
#include "tests/support/scratch_dir.h"

namespace {

using scratch::read_file;
using scratch::write_file;

DosResult print(emu::Devices& devices, const std::string& bytes) {
  return devices.printer_write(reinterpret_cast<const uint8_t*>(bytes.data()),
                               static_cast<uint16_t>(bytes.size()));
}

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_path_ = getenv("PATH") ? getenv("PATH") : ""; }
  void TearDown() override {
    unsetenv("LESOMATIK_PRINTER");
    setenv("PATH", saved_path_.c_str(), 1);
  }
  std::unique_ptr<emu::Devices> devices_for(const char* printer) {
    if (printer)
      setenv("LESOMATIK_PRINTER", printer, 1);
    else
      unsetenv("LESOMATIK_PRINTER");
    return devices::make_host_devices();
  }
  // A stand-in for lp that keeps its arguments and its input, one numbered pair per job.
  void install_fake_lp(const std::string& exit_code = "0") {
    const auto bin = dir_.path() / "bin";
    std::filesystem::create_directory(bin);
    write_file(bin / "lp",
               "#!/bin/sh\n"
               "n=$(ls " +
                   dir_.path().string() +
                   " | grep -c '^job')\n"
                   "echo \"$@\" > " +
                   dir_.path().string() +
                   "/args$n\n"
                   "cat > " +
                   dir_.path().string() +
                   "/job$n\n"
                   "exit " +
                   exit_code + "\n");
    chmod((bin / "lp").c_str(), 0755);
    setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
  }

  scratch::ScratchDir dir_{scratch::Cwd::enter};
  std::string saved_path_;
};

TEST_F(PrinterTest, PathAppendsToAnExistingFileAcrossJobs) {
  write_file("out.prn", "earlier\r\n");
  auto devices = devices_for("out.prn");
  EXPECT_EQ(print(*devices, "ab").value, 2);
  EXPECT_FALSE(print(*devices, "cd\r\n").failed);
  devices->input_boundary();
  EXPECT_FALSE(print(*devices, "\x0c\x0c").failed);
  EXPECT_TRUE(devices->finish().empty());
  EXPECT_EQ(read_file("out.prn"), "earlier\r\nabcd\r\n\x0c\x0c");
  EXPECT_EQ(devices->last_failure(), "");
}

TEST_F(PrinterTest, CommandGetsTheBytesOnItsInputAndNeverOnItsCommandLine) {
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

TEST_F(PrinterTest, CommandFailingAtJobEndIsToldByFinishWithWhatItSaid) {
  auto devices = devices_for("|cat > /dev/null; echo 'paper jam' >&2; exit 3");
  EXPECT_FALSE(print(*devices, "Zeile\r\n").failed);
  devices->input_boundary();  // the job ends here; the failure waits for finish
  const std::vector<std::string> failures = devices->finish();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("exited with status 3"), std::string::npos) << failures[0];
  EXPECT_NE(failures[0].find("paper jam"), std::string::npos) << failures[0];
}

TEST_F(PrinterTest, CommandThatStopsReadingFailsTheWriteWithoutKillingTheProgram) {
  auto devices = devices_for("|exit 0");
  const std::string chunk(4096, 'x');
  int first_failure = -1;
  // The pipe takes 64 KB before a writer waits; the command is gone long before 1 MB.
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
  sigset_t pending;
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
  EXPECT_TRUE(devices->finish().empty());  // it exited with 0: nothing more to tell
}

TEST_F(PrinterTest, DeviceThatIsFullFailsTheWrite) {
  auto devices = devices_for("/dev/full");
  const DosResult result = print(*devices, "Zeile\r\n");
  EXPECT_TRUE(result.failed);
  EXPECT_EQ(result.value, emu::DOS_ERROR_WRITE_FAULT);
  EXPECT_EQ(devices->last_failure(), "/dev/full: No space left on device");
}

TEST_F(PrinterTest, PathThatCannotBeOpenedFailsTheWrite) {
  auto devices = devices_for("no/such/dir/out.prn");
  EXPECT_TRUE(print(*devices, "Zeile\r\n").failed);
  EXPECT_EQ(devices->last_failure(), "no/such/dir/out.prn: No such file or directory");
}

TEST_F(PrinterTest, NoSpoolerOnPathFailsTheFirstWrite) {
  std::filesystem::create_directory("empty-bin");
  setenv("PATH", (dir_.path() / "empty-bin").c_str(), 1);
  auto devices = devices_for(nullptr);
  EXPECT_TRUE(print(*devices, "Zeile\r\n").failed);
  EXPECT_NE(devices->last_failure().find("lp is not on PATH"), std::string::npos)
      << devices->last_failure();
}

TEST_F(PrinterTest, SpoolerGetsOneRawJobPerPrintCommandOnItsInput) {
  install_fake_lp();
  auto devices = devices_for(nullptr);
  EXPECT_FALSE(print(*devices, "eins\r\n").failed);
  EXPECT_FALSE(print(*devices, "zwei\r\n").failed);
  devices->input_boundary();
  devices->input_boundary();  // no job open: nothing is started
  EXPECT_FALSE(print(*devices, "drei\r\n").failed);
  EXPECT_TRUE(devices->finish().empty());
  EXPECT_EQ(read_file("job0"), "eins\r\nzwei\r\n");
  EXPECT_EQ(read_file("job1"), "drei\r\n");
  EXPECT_FALSE(std::filesystem::exists("job2"));
  EXPECT_EQ(read_file("args0"), "-s -o raw\n");
}

TEST_F(PrinterTest, EmptyValueMeansTheSpooler) {
  install_fake_lp();
  auto devices = devices_for("");
  EXPECT_FALSE(print(*devices, "eins\r\n").failed);
  EXPECT_TRUE(devices->finish().empty());
  EXPECT_EQ(read_file("job0"), "eins\r\n");
}

TEST_F(PrinterTest, SpoolerRefusingTheJobIsToldByFinish) {
  install_fake_lp("1");
  auto devices = devices_for(nullptr);
  EXPECT_FALSE(print(*devices, "eins\r\n").failed);
  const std::vector<std::string> failures = devices->finish();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("lp exited with status 1"), std::string::npos) << failures[0];
}

}  // namespace
