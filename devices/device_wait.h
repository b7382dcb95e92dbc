// SPDX-License-Identifier: MIT
// How a device waits. No device blocks the program in a system call: its descriptors do not
// block, and where one must wait (a full pipe, a slow printer, a command that has not exited
// yet) it waits here. The front end installs a hook that waits on the device and the user's
// terminal together, so that keys still get through and Ctrl-C ends the program from inside the
// wait: the hook throws the program's end, and the device drops its job on the way out.
#pragma once

#include <stddef.h>

#include <functional>

#include "devices/ending_signals.h"

namespace devices {

struct DeviceWait {
  // Returns once fd (-1: none) is ready for events (POLLIN, POLLOUT), has failed or hung up, or
  // timeout_ms has passed (-1: no limit); it may return earlier, and the device then looks
  // again. May throw to end the program.
  std::function<void(int fd, short events, int timeout_ms)> wait;
  // A print job failed after the program had gone on: the user hears of it now.
  std::function<void()> alert;
};

// Installs a front end's hooks while it lives; the ones before come back at its end. Meanwhile
// a signal that ends the program ends a running print command too (CommandsEndWithSignals):
// the front end installs this after its own signal handlers, which still run.
class DeviceWaitScope {
 public:
  explicit DeviceWaitScope(DeviceWait hooks);
  ~DeviceWaitScope();
  DeviceWaitScope(const DeviceWaitScope&) = delete;
  DeviceWaitScope& operator=(const DeviceWaitScope&) = delete;

 private:
  DeviceWait previous_;
  CommandsEndWithSignals ending_;
};

// Waits through the installed hook, or in poll alone when there is none.
void wait_for_device(int fd, short events, int timeout_ms = -1);
// Tells the installed front end of a late failure; nothing without one.
void alert_user();

// Writes all count bytes to fd, a descriptor that does not block, waiting for it through the
// hook whenever it takes no more. A reader that is gone gives EPIPE, never a SIGPIPE for the
// program. Returns 0 or the errno of the failed write (a write that takes nothing: ENOSPC).
// With step_ms of 0 or more it returns EAGAIN once a wait of that long has passed and fd has
// taken nothing since, so that the caller can look around; written is the count taken.
int write_waiting(int fd, const void* bytes, size_t count, int step_ms = -1,
                  size_t* written = nullptr);

}  // namespace devices
