// SPDX-License-Identifier: MIT
#include "tests/printing/private_cups.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

// Runs a CUPS scheduler of its own whose queue prints to a socket in this process, so that a test
// can read what a printer would receive. The constructor's order matters: the queue's address
// needs the listener's port, and lpadmin needs a running scheduler. The first step that fails
// leaves its reason in why_ and skips the rest. A thread collects each connection's bytes as a job
// in jobs_, where next_job takes them out; mutex_ guards jobs_ and stopping_.
extern char** environ;

namespace printing {

namespace fs = std::filesystem;

namespace {

constexpr const char* CUPSD = "/usr/sbin/cupsd";
constexpr const char* QUEUE = "lesomatik";
// cups-filters' driver of a printer that takes PDF: text/plain -> texttopdf -> the printer.
constexpr const char* PDF_PRINTER_PPD = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

}  // namespace

PrivateCups::PrivateCups(const fs::path& dir) : dir_(dir) {
  running_ = start_scheduler() && start_listener() && add_queue(QUEUE) &&
             command({"lpadmin", "-d", QUEUE});
}

PrivateCups::~PrivateCups() {
  // kill takes 0 and -1 as whole sets of processes, so only a real child may get through; a failed
  // spawn leaves -1 here.
  if (cupsd_ > 0) {
    kill(cupsd_, SIGTERM);
    int status;
    waitpid(cupsd_, &status, 0);
  }
  {
    // The block releases the lock before the join: listen_loop needs it to see the flag, and would
    // otherwise never return.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  // The thread polls listener_ until it returns, so the socket is closed only after the join.
  if (listen_thread_.joinable()) listen_thread_.join();
  if (listener_ >= 0) close(listener_);
}

bool PrivateCups::start_scheduler() {
  if (!fs::exists(CUPSD)) {
    why_ = "cupsd is not installed";
    return false;
  }
  if (!fs::exists(PDF_PRINTER_PPD)) {
    why_ = std::string("cups-filters is not installed: no ") + PDF_PRINTER_PPD;
    return false;
  }
  // The scheduler runs filters and backends as lp: they must reach these directories.
  fs::permissions(dir_, fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write));
  for (const char* sub : {"conf", "spool", "cache", "state", "logs"})
    fs::create_directory(dir_ / sub);
  fs::create_directory(dir_ / "tmp");
  // Filters run as another user and put their temporary files here. Set separately because the
  // umask limits the mode create_directory gives.
  fs::permissions(dir_ / "tmp", fs::perms::all);
  const std::string d = dir_.string();
  // Listening only on a socket file in dir_ avoids a clash with the system's scheduler over a
  // port. The open policy lets lpadmin work without a password.
  scratch::write_file(
      dir_ / "conf" / "cupsd.conf",
      "Listen " + d +
          "/cups.sock\n"
          "LogLevel debug\n"
          "WebInterface No\n"
          "Browsing No\n"
          "DefaultAuthType None\n"
          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
          "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
  // What the scheduler writes goes below dir_; only its programs and data come from the installed
  // CUPS.
  scratch::write_file(dir_ / "conf" / "cups-files.conf", "ServerRoot " + d +
                                                             "/conf\n"
                                                             "RequestRoot " +
                                                             d +
                                                             "/spool\n"
                                                             "CacheDir " +
                                                             d +
                                                             "/cache\n"
                                                             "StateDir " +
                                                             d +
                                                             "/state\n"
                                                             "TempDir " +
                                                             d +
                                                             "/tmp\n"
                                                             "ErrorLog " +
                                                             d +
                                                             "/logs/error_log\n"
                                                             "AccessLog " +
                                                             d +
                                                             "/logs/access_log\n"
                                                             "PageLog " +
                                                             d +
                                                             "/logs/page_log\n"
                                                             "ServerBin /usr/lib/cups\n"
                                                             "DataDir /usr/share/cups\n"
                                                             "SystemGroup root\n");
  // No community: the backend asks the listener no SNMP questions (and waits for no answers).
  scratch::write_file(dir_ / "conf" / "snmp.conf", "Community\n");

  // The actions run in the order added: stderr is copied from descriptor 1 after that has been
  // opened on the file, so both end up in cupsd.out.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string out = d + "/logs/cupsd.out";
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const std::string conf = d + "/conf/cupsd.conf", files = d + "/conf/cups-files.conf";
  // -f keeps cupsd in the foreground. As a daemon it would fork away, and cupsd_ would no longer
  // name the process the destructor has to end.
  std::vector<std::string> args = {CUPSD, "-f", "-c", conf, "-s", files};
  std::vector<char*> argv;
  // argv only points into the strings of args, which must stay unchanged until the spawn.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&cupsd_, CUPSD, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself, so the message uses that and not errno.
  if (spawned != 0) {
    cupsd_ = -1;
    why_ = std::string("cannot start cupsd: ") + std::strerror(spawned);
    return false;
  }
  // A successful spawn only means that the process exists; lpadmin needs one that answers, so
  // lpstat is asked until it does.
  const bool up = scratch::wait_for(
      [&] {
        return scratch::run({"/usr/bin/env", "lpstat", "-r"}, {{"CUPS_SERVER", socket_path()}}, "")
                   .out.find("scheduler is running") != std::string::npos;
      },
      std::chrono::seconds(15));
  if (!up) why_ = "cupsd did not come up: " + scratch::read_file(out) + log();
  return up;
}

bool PrivateCups::start_listener() {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  // The port stays 0, which lets the kernel pick a free one; getsockname then reads it back for
  // port_.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The chain stops at the first call that fails, so errno still belongs to that call.
  if (listener_ < 0 ||
      bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 4) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    why_ = std::string("cannot listen on the loopback: ") + std::strerror(errno);
    return false;
  }
  port_ = ntohs(address.sin_port);
  // Started last, as the loop uses listener_ from its first round.
  listen_thread_ = std::thread([this] { listen_loop(); });
  return true;
}

// One connection of the AppSocket backend is one job; it ends when the backend shuts down its
// side.
void PrivateCups::listen_loop() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
    }
    // The wait is limited to 100 ms so that stopping_ is looked at regularly even when no job
    // comes.
    pollfd ready{listener_, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::string job;
    char buffer[65536];
    for (;;) {
      const ssize_t got = read(connection, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      // 0 is the regular end of a job; after a read error, what has arrived so far is still kept
      // as the job.
      if (got <= 0) break;
      job.append(buffer, static_cast<size_t>(got));
    }
    close(connection);
    // Locked only once the job is complete, so a slow transfer does not hold up next_job or the
    // destructor's flag.
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
    received_.notify_all();
  }
}

bool PrivateCups::add_queue(const std::string& name) {
  // After -p, -E enables the queue and lets it accept jobs; a new queue would otherwise hold them
  // back.
  return command({"lpadmin", "-p", name, "-E", "-v", "socket://127.0.0.1:" + std::to_string(port_),
                  "-P", PDF_PRINTER_PPD})
      .has_value();
}

// Success without output is an empty string, which still counts as a value; only a nonzero exit
// code gives nullopt.
std::optional<std::string> PrivateCups::command(const std::vector<std::string>& argv) {
  std::vector<std::string> args = {"/usr/bin/env"};
  args.insert(args.end(), argv.begin(), argv.end());
  const scratch::Finished done = scratch::run(args, {{"CUPS_SERVER", socket_path()}}, "");
  if (done.exit_code != 0) {
    why_ = argv[0] + " failed: " + done.err;
    return std::nullopt;
  }
  return done.out;
}

std::string PrivateCups::next_job(int timeout_seconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The condition is checked before waiting, so a job that came earlier is returned at once, and a
  // wake-up without a job goes back to waiting.
  received_.wait_for(lock, std::chrono::seconds(timeout_seconds), [&] { return !jobs_.empty(); });
  // After a timeout the result is empty, just as for a connection that sent no data.
  if (jobs_.empty()) return {};
  std::string job = std::move(jobs_.front());
  jobs_.erase(jobs_.begin());
  return job;
}

std::string PrivateCups::log() const { return scratch::read_file(dir_ / "logs" / "error_log"); }

}  // namespace printing
