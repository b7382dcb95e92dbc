// SPDX-License-Identifier: MIT
// A pseudo-terminal for the front end's tests: the slave side is the program's terminal, the
// master side what the user's terminal emulator would see and type.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace terminal {

class PtyPair {
 public:
  explicit PtyPair(int columns = 80, int rows = 25) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
      throw std::runtime_error("no pty");
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0) throw std::runtime_error("no pty slave");
    resize(columns, rows);
  }
  ~PtyPair() {
    stop_draining();
    close_master();
    ::close(slave);
  }

  void resize(int columns, int rows) {
    winsize w{};
    w.ws_col = static_cast<unsigned short>(columns);
    w.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master, TIOCSWINSZ, &w);
  }

  // What the user types.
  void type(std::string_view bytes) {
    if (::write(master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      throw std::runtime_error("pty write");
    }
  }

  // Everything the program has written so far (read here, or by the drain thread).
  std::string output() {
    if (!drainer_.joinable()) read_available(0);
    std::lock_guard<std::mutex> lock(mutex_);
    return output_;
  }

  // Reads what the program writes until text has appeared (true) or timeout_ms have passed.
  bool wait_for_output(std::string_view text, int timeout_ms) {
    for (int waited = 0; waited <= timeout_ms; waited += 10) {
      if (output().find(text) != std::string::npos) return true;
      if (drainer_.joinable()) {
        ::usleep(10000);
      } else {
        read_available(10);
      }
    }
    return false;
  }

  // A thread that keeps reading, so that a program writing whole screens never blocks.
  void start_draining() {
    running_ = true;
    drainer_ = std::thread([this] {
      while (running_) read_available(10);
    });
  }
  void stop_draining() {
    running_ = false;
    if (drainer_.joinable()) drainer_.join();
  }

  void close_master() {
    stop_draining();
    if (master >= 0) ::close(master);
    master = -1;
  }

  int master = -1;
  int slave = -1;

 private:
  void read_available(int timeout_ms) {
    pollfd p{master, POLLIN, 0};
    while (::poll(&p, 1, timeout_ms) > 0 && (p.revents & POLLIN)) {
      char bytes[4096];
      const ssize_t n = ::read(master, bytes, sizeof bytes);
      if (n <= 0) return;
      std::lock_guard<std::mutex> lock(mutex_);
      output_.append(bytes, static_cast<size_t>(n));
      timeout_ms = 0;
    }
  }

  std::mutex mutex_;
  std::string output_;
  std::atomic<bool> running_{false};
  std::thread drainer_;
};

}  // namespace terminal
