// SPDX-License-Identifier: MIT
// A CUPS scheduler of a test's own: private configuration, spool and socket, queues that send
// their jobs over AppSocket to a listener inside the test, and lp pointed at it through
// CUPS_SERVER. The queues have the generic PDF printer's driver of cups-filters, so a text job
// passes CUPS' text filter and arrives as a PDF, as on a printer of today. The system's CUPS is
// never touched.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace printing {

class PrivateCups {
 public:
  // Starts cupsd in dir and adds the queue "lesomatik" as the default destination. When the
  // sandbox does not let it run, running() is false and why() says what failed.
  explicit PrivateCups(const std::filesystem::path& dir);
  ~PrivateCups();  // stops cupsd and the listener
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  bool running() const { return running_; }
  const std::string& why() const { return why_; }
  std::string socket_path() const { return (dir_ / "cups.sock").string(); }

  // Adds another queue to the same listener; false with why() set on failure.
  bool add_queue(const std::string& name);
  // Runs a CUPS command (cupsdisable, cupsenable, cupsreject, lpstat ...) against this
  // scheduler: its standard output, or nothing, with why() set, when it fails.
  std::optional<std::string> command(const std::vector<std::string>& argv);

  // Waits for the next job the printer receives and returns its bytes; empty after the timeout.
  std::string next_job(int timeout_seconds = 30);
  // cupsd's error_log, for failure messages.
  std::string log() const;

 private:
  bool start_scheduler();
  bool start_listener();
  void listen_loop();

  std::filesystem::path dir_;
  pid_t cupsd_ = -1;
  int listener_ = -1;
  int port_ = 0;
  std::thread listen_thread_;
  std::mutex mutex_;
  std::condition_variable received_;
  std::vector<std::string> jobs_;
  bool stopping_ = false;
  bool running_ = false;
  std::string why_;
};

}  // namespace printing
