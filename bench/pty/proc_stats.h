// SPDX-License-Identifier: MIT
// What the kernel knows of a running process: CPU time used and peak memory.
#pragma once

#include <sys/types.h>

#include <stdint.h>

namespace ptybench {

struct CpuTime {
  uint64_t ticks = 0;        // utime + stime of /proc/PID/stat, in clock ticks (every thread)
  uint64_t nanoseconds = 0;  // time on a CPU from /proc/PID/task/*/schedstat: the finer count
};

// Throws std::runtime_error when the process is gone or /proc cannot be read.
CpuTime cpu_time(pid_t pid);

// Clock ticks per second (sysconf _SC_CLK_TCK).
long clock_ticks_per_second();

// VmHWM of /proc/PID/status: the peak resident set, in KiB.
uint64_t peak_rss_kib(pid_t pid);

}  // namespace ptybench
