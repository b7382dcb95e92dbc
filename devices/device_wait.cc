// SPDX-License-Identifier: MIT
#include "devices/device_wait.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

namespace devices {
namespace {

DeviceWait& installed() {
  static DeviceWait hooks;
  return hooks;
}

// SIGPIPE is blocked around a write and a SIGPIPE the write raised is taken back, so a reader
// that is gone shows as EPIPE and the program's own signal handling stays as it was.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~SigpipeHeld() {
    if (raised_ && !was_pending_) {
      sigset_t pending;
      sigpending(&pending);
      int taken;
      if (sigismember(&pending, SIGPIPE) == 1) sigwait(&pipe_, &taken);  // pending: at once
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  void raised() { raised_ = true; }

 private:
  sigset_t pipe_, previous_;
  bool was_pending_ = false;
  bool raised_ = false;
};

}  // namespace

DeviceWaitScope::DeviceWaitScope(DeviceWait hooks)
    : previous_(std::exchange(installed(), std::move(hooks))) {}

DeviceWaitScope::~DeviceWaitScope() { installed() = std::move(previous_); }

void wait_for_device(int fd, short events, int timeout_ms) {
  if (installed().wait) {
    installed().wait(fd, events, timeout_ms);
    return;
  }
  pollfd ready{fd, events, 0};
  ::poll(&ready, 1, timeout_ms);  // a signal or an error: the device looks again
}

void alert_user() {
  if (installed().alert) installed().alert();
}

int write_waiting(int fd, const void* bytes, size_t count, int step_ms, size_t* written) {
  const uint8_t* next = static_cast<const uint8_t*>(bytes);
  SigpipeHeld held;
  size_t done = 0;
  bool waited = false;
  int result = 0;
  while (count > 0) {
    const ssize_t n = ::write(fd, next, count);
    if (n > 0) {
      next += n;
      count -= static_cast<size_t>(n);
      done += static_cast<size_t>(n);
      waited = false;
      continue;
    }
    if (n == 0) {
      result = ENOSPC;
      break;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN) {
      if (waited && step_ms >= 0) {
        result = EAGAIN;
        break;
      }
      wait_for_device(fd, POLLOUT, step_ms);
      waited = true;
      continue;
    }
    if (errno == EPIPE) held.raised();
    result = errno;
    break;
  }
  if (written) *written = done;
  return result;
}

}  // namespace devices
