// SPDX-License-Identifier: MIT
#include "bench/pty/pty_session.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace ptybench {

namespace {

// Primary device attributes, the one question a terminal program may wait on the answer of.
constexpr std::string_view DA_QUERY = "\x1b[c";
constexpr std::string_view DA_QUERY_0 = "\x1b[0c";
constexpr std::string_view DA_ANSWER = "\x1b[?62;22c";  // a VT220 with ANSI colour, as xterm says

int remaining_ms(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now()).count();
  // The cast drops the fraction, so one is added: with 2.4 ms left the result is 3. Rounding down
  // would make poll return at once, over and over, during the last millisecond.
  return left < 0 ? 0 : static_cast<int>(left) + 1;
}

}  // namespace

std::vector<std::string> viewer_environment(const std::string& home) {
  const char* path = getenv("PATH");
  const std::string none = home + "/none";  // a key file that does not exist
  // This list is the program's whole environment, since execve replaces the inherited one; only
  // PATH is taken over from the bench.
  return {
      "PATH=" + std::string(path ? path : "/usr/bin:/bin"),
      "HOME=" + home,
      "TERM=xterm-256color",
      "LANG=C.UTF-8",
      "LC_ALL=C.UTF-8",
      "LESSCHARSET=utf-8",
      "LESSHISTFILE=-",
      "LESSKEYIN=" + none,
      "LESSKEY=" + none,
      "LESSKEYIN_SYSTEM=" + none,
      "LESSKEY_SYSTEM=" + none,
  };
}

PtySession::PtySession(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  if (argv.empty()) throw std::invalid_argument("no program to start");
  name_ = argv[0];
  // The pointers borrow the strings of argv and env, which outlive the execve call. Both arrays
  // must end in a null pointer.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  winsize size{};
  size.ws_row = ROWS;
  size.ws_col = COLUMNS;
  // LESOMATIK_BENCH_VIEWER_CPU: every program measured runs on that one CPU (the bench's own
  // process is pinned elsewhere by its caller), so that ours and the peer wake up alike.
  const char* cpu = std::getenv("LESOMATIK_BENCH_VIEWER_CPU");
  cpu_set_t pinned;
  CPU_ZERO(&pinned);
  const bool pin = cpu != nullptr && *cpu != '\0';
  if (pin) CPU_SET(static_cast<unsigned>(std::strtoul(cpu, nullptr, 10)), &pinned);
  // Taken before the fork, so that a start-up time measured from here includes fork and exec.
  spawned_at_ = Clock::now();
  // The child gets the terminal as its standard input, output and error, with the window size
  // already set when it first asks.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + strerror(errno));
  if (pid_ == 0) {
    // Done in the child, so the bench keeps its own affinity; the setting survives execve.
    if (pin && sched_setaffinity(0, sizeof pinned, &pinned) != 0) {
      const std::string message = "cannot pin " + name_ + " to CPU " + cpu + "\n";
      (void)!write(2, message.data(), message.size());
      _exit(127);
    }
    execve(args[0], args.data(), envp.data());
    const std::string message = "cannot start " + name_ + ": " + strerror(errno) + "\n";
    (void)!write(2, message.data(), message.size());
    // _exit skips the exit handlers and stdio buffers copied from the bench. The message above
    // went to the terminal, so it arrives here as ordinary output of the session.
    _exit(127);
  }
  // read_available drains until EAGAIN and would block without O_NONBLOCK. FD_CLOEXEC keeps
  // programs started by later sessions from inheriting this master.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(master_, F_SETFD, FD_CLOEXEC);
}

PtySession::~PtySession() {
  kill_now();
  if (master_ >= 0) close(master_);
}

// Returns the time before the first write, so a delay counted from it includes the write itself.
// Partial writes continue at done; EINTR and EAGAIN are retried.
Clock::time_point PtySession::send(std::string_view bytes) {
  const Clock::time_point at = Clock::now();
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      throw std::runtime_error(name_ + ": cannot write a key to its terminal: " + strerror(errno));
    }
  }
  return at;
}

void PtySession::answer_queries(const std::string& all, size_t fresh_at) {
  // A query may be split between two reads: look a few bytes back into what came before.
  const size_t from = fresh_at >= 3 ? fresh_at - 3 : 0;
  const std::string_view window(all.data() + from, all.size() - from);
  // Neither query contains the other, so one request is not answered twice.
  for (std::string_view q : {DA_QUERY, DA_QUERY_0}) {
    for (size_t p = window.find(q); p != std::string_view::npos; p = window.find(q, p + 1)) {
      // Only a match that ends in the new bytes is answered; an earlier one already was. With
      // fresh_at 10, a 3-byte query starting at 8 ends at 11 and is answered, one starting at 7
      // ends at 10 and is skipped.
      if (from + p + q.size() > fresh_at) send(DA_ANSWER);
    }
  }
}

// Appends everything that can be read now. True means drained for the moment, false that the
// program has gone; bytes read before that stay in burst.
bool PtySession::read_available(Burst& burst) {
  char buffer[65536];
  for (;;) {
    size_t room = sizeof buffer;
    if (line_rate_ > 0) {
      // What the line has carried since it was last busy; an idle line starts now.
      if (line_idle_) line_free_ = Clock::now();
      line_idle_ = false;
      const auto byte_time = std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / line_rate_));
      // Waits until at least one byte could have crossed the line. At 1000 bytes per second, 5 ms
      // after line_free_ room is 5; reading 3 bytes moves line_free_ on by 3 ms, and the other 2
      // ms still count for the next read.
      std::this_thread::sleep_until(line_free_ + byte_time);
      const double carried =
          std::chrono::duration<double>(Clock::now() - line_free_).count() * line_rate_;
      room = std::min(sizeof buffer, static_cast<size_t>(carried < 1 ? 1 : carried));
    }
    const ssize_t n = read(master_, buffer, room);
    if (n > 0 && line_rate_ > 0) {
      line_free_ += std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(static_cast<double>(n) / line_rate_));
    }
    if (n > 0) {
      // Over a slow line a byte has arrived once the line has carried it.
      const Clock::time_point now = line_rate_ > 0 ? line_free_ : Clock::now();
      // first keeps the time of the first read, while last moves with every read; the quiet period
      // is counted from last.
      if (burst.bytes.empty()) burst.first = now;
      burst.last = now;
      const size_t at = burst.bytes.size();
      burst.bytes.append(buffer, static_cast<size_t>(n));
      answer_queries(burst.bytes, at);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // Makes the next read restart the line's clock. Otherwise the idle time would count as
      // capacity and a later burst would arrive all at once.
      line_idle_ = true;
      return true;
    }
    return false;  // EIO: every slave descriptor is closed, the program has gone
  }
}

// Returns an empty burst when nothing comes within first_wait. After the first byte only the gap
// counts: with quiet at 50 ms and the last byte at 120 ms, it returns at about 170 ms.
Burst PtySession::read_burst(Millis first_wait, Millis quiet, Millis limit) {
  Burst burst;
  const Clock::time_point start = Clock::now();
  const Clock::time_point give_up = start + limit;
  for (;;) {
    const Clock::time_point deadline =
        burst.bytes.empty() ? start + first_wait : burst.last + quiet;
    const Clock::time_point now = Clock::now();
    // Tested before the limit, so output that has gone quiet is returned even when the limit has
    // passed too.
    if (now >= deadline) return burst;
    if (now >= give_up) throw std::runtime_error(name_ + ": output did not go quiet");
    pollfd p{master_, POLLIN, 0};
    const int ready = poll(&p, 1, remaining_ms(deadline < give_up ? deadline : give_up));
    if (ready < 0 && errno != EINTR)
      throw std::runtime_error(std::string("poll: ") + strerror(errno));
    if (ready > 0 && !read_available(burst)) {
      throw std::runtime_error(name_ + ": the program ended while it was being measured");
    }
  }
}

// Waits for marker and then for quiet, because a frame may go on after the marker. An empty marker
// counts as seen, but some output is still required.
Burst PtySession::read_until(std::string_view marker, Millis quiet, Millis limit) {
  Burst burst;
  const Clock::time_point start = Clock::now();
  const Clock::time_point give_up = start + limit;
  size_t searched = 0;
  bool seen = marker.empty();
  for (;;) {
    if (!seen && burst.bytes.size() >= marker.size()) {
      // Steps back by one less than the marker's length, to find a marker split between reads: for
      // 6 bytes and 100 searched, the search resumes at 95.
      const size_t from = searched >= marker.size() ? searched - marker.size() + 1 : 0;
      seen = burst.bytes.find(marker, from) != std::string::npos;
      searched = burst.bytes.size();
    }
    const Clock::time_point now = Clock::now();
    if (seen && !burst.bytes.empty() && now >= burst.last + quiet) return burst;
    if (now >= give_up) {
      throw std::runtime_error(name_ + (seen ? ": output did not go quiet"
                                             : ": its screen never became complete (\"" +
                                                   std::string(marker) + "\" did not arrive)"));
    }
    // Until the marker is seen a pause proves nothing, so only the overall limit ends the wait.
    Clock::time_point deadline = give_up;
    if (seen && !burst.bytes.empty() && burst.last + quiet < deadline)
      deadline = burst.last + quiet;
    pollfd p{master_, POLLIN, 0};
    const int ready = poll(&p, 1, remaining_ms(deadline));
    if (ready < 0 && errno != EINTR)
      throw std::runtime_error(std::string("poll: ") + strerror(errno));
    if (ready > 0 && !read_available(burst)) {
      throw std::runtime_error(name_ + ": the program ended before its screen was complete");
    }
  }
}

// Returns the raw wait status, to be decoded with WIFEXITED and the like, or nullopt on timeout,
// with the program left running. Once reaped, later calls return the stored status.
std::optional<int> PtySession::wait_exit(Millis timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  Burst drained;
  while (!reaped_) {
    const pid_t r = waitpid(pid_, &status_, WNOHANG);
    if (r == pid_) {
      // After reaping, the pid may be given to another process; this flag stops kill_now from
      // signalling it.
      reaped_ = true;
      break;
    }
    if (Clock::now() >= deadline) return std::nullopt;
    // The program may be blocked writing its last bytes: keep reading them.
    pollfd p{master_, POLLIN, 0};
    // The wait of up to 10 ms also paces the waitpid polling. The result is ignored because
    // waitpid decides whether the program has ended.
    if (poll(&p, 1, 10) > 0) read_available(drained);
  }
  return status_;
}

void PtySession::kill_now() {
  if (pid_ <= 0 || reaped_) return;
  ::kill(pid_, SIGKILL);
  // SIGKILL cannot be caught, so this blocking wait collects the child and leaves no zombie; a
  // signal that interrupts it only repeats the wait.
  while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
  }
  reaped_ = true;
}

}  // namespace ptybench
