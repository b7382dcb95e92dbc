// SPDX-License-Identifier: MIT
#include "frontends/terminal/terminal_loop.h"

#include <errno.h>
#include <poll.h>

#include <chrono>

namespace terminal {
namespace {

constexpr size_t READ_CHUNK = 4096;
constexpr int MAX_CHUNKS = 16;                       // one wake-up takes at most this much at once
constexpr std::string_view MOUSE_REPORT = "\x1b[<";  // SGR mouse reports begin so

constexpr uint8_t ESC = 0x1B;
constexpr unsigned RIGHT_BUTTON = 2;  // xterm's number
constexpr int EXIT_AS_ESC = 0;
// F12, which none of the programs reads: in a view of 23 rows it shows the page's last row.
constexpr uint8_t F12_SCAN = 0x86;
constexpr int RELEASE_WAIT_MS = 200;
constexpr unsigned NOT_A_PRESS = 32 | 64 | 128;  // motion, the wheel, the extra buttons

// Whether a view cut short is to hold the page's lower rows: where the cursor stands in row
// 23, or a search hit (the page's cells in the status row's colours) is in row 23 and not in
// row 0; else as the reader chose with F12.
bool wants_lower_rows(const ScreenImage& image, bool chosen) {
  if (image.cursor.visible && image.cursor.row == ROWS - 2) return true;
  const CellStyle& status = image.cells[(ROWS - 1) * COLUMNS].style;
  const auto holds_hit = [&](int row) {
    for (int column = 0; column < COLUMNS; ++column) {
      if (image.cells[static_cast<size_t>(row * COLUMNS + column)].style == status) return true;
    }
    return false;
  };
  if (holds_hit(0)) return false;
  if (holds_hit(ROWS - 2)) return true;
  return chosen;
}

}  // namespace

TerminalLoop::TerminalLoop(emu::Machine& machine, TerminalSession& session,
                           const TerminalCapabilities& caps, WheelTurns wheel)
    : machine_(machine),
      session_(session),
      mouse_(wheel),
      renderer_(caps),
      text_(caps.charset.empty() ? std::nullopt : std::optional<std::string>(caps.charset)),
      size_(session.size()),
      bells_rung_(machine.bells) {}

void TerminalLoop::attach() {
  machine_.on_input_wanted = [this] { return wait_for_input(); };
  device_wait_.emplace(devices::DeviceWait{
      [this](int fd, short events, int timeout_ms) { wait_for_device(fd, events, timeout_ms); },
      [this] { session_.write("\a"); }});
}

void TerminalLoop::show() {
  // In the background the terminal is the shell's: the screen waits for the job's return.
  if (!session_.holds_terminal()) return;
  const ScreenImage image = screen_image(machine_);
  const bool prompt = image.cursor.visible && image.cursor.row == ROWS - 1;
  view_ = view_for(size_, prompt, size_.rows < ROWS - 1 && wants_lower_rows(image, lower_rows_));
  if (!view_) {
    if (!notice_shown_) session_.write(text_.to_terminal(size_notice(size_.columns, size_.rows)));
    notice_shown_ = true;
    renderer_.invalidate();
    return;
  }
  notice_shown_ = false;
  std::string frame = renderer_.frame(image, *view_);
  if (renderer_.cursor_styled()) session_.note_cursor_styled();
  // The console's bell (a failed search) sounds once the screen it belongs to is shown.
  for (; bells_rung_ < machine_.bells; ++bells_rung_) frame += '\a';
  if (!frame.empty()) session_.write(frame);
}

void TerminalLoop::deliver_to_notice(const DecodedInput& input) {
  for (const DosKey& key : dos_keys(input.dos)) {
    if (!key.extended && key.code == BREAK_BYTE) {
      machine_.keyboard.push_back(BREAK_BYTE);
      return;
    }
    if (key.code == ESC) machine_.terminate(EXIT_AS_ESC, false);
  }
  for (const MouseReport& report : input.mouse) {
    const bool press = !report.release && (report.code & (32 | 64 | 128)) == 0;
    if (press && (report.code & 3) == RIGHT_BUTTON) machine_.terminate(EXIT_AS_ESC, false);
  }
}

void TerminalLoop::wait_for_release() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(RELEASE_WAIT_MS);
  while (button_down_) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return;
    pollfd fds{session_.input_fd(), POLLIN, 0};
    if (::poll(&fds, 1, static_cast<int>(left)) <= 0) continue;
    char bytes[READ_CHUNK];
    const ssize_t n = session_.read(bytes, sizeof bytes);
    if (n < 0) return;
    decoder_.feed(text_.from_terminal(std::string_view(bytes, static_cast<size_t>(n))));
    for (const MouseReport& report : decoder_.take().mouse) {
      if (report.release) button_down_ = false;
    }
  }
}

bool TerminalLoop::deliver(const DecodedInput& input) {
  for (const MouseReport& report : input.mouse) {
    if (report.release) {
      button_down_ = false;
    } else if ((report.code & NOT_A_PRESS) == 0) {
      button_down_ = true;
    }
  }
  const std::optional<uint8_t> suspend = session_.suspend_byte();
  DecodedInput rest;
  rest.mouse = input.mouse;
  bool stop = false;
  const bool flipped_before = lower_rows_;
  for (const DosKey& key : dos_keys(input.dos)) {
    if (!key.extended && suspend && key.code == *suspend) {
      stop = true;
      continue;
    }
    if (view_ && size_.rows < ROWS - 1) {
      // In 23 rows F12 shows the page's last row until the next key.
      const bool flip = key.extended && key.code == F12_SCAN;
      lower_rows_ = flip && !lower_rows_;
      if (flip) continue;
    }
    if (key.extended) rest.dos.push_back(0x00);
    rest.dos.push_back(key.code);
  }
  if (!view_) {
    deliver_to_notice(rest);
  } else {
    machine_.keyboard.insert(machine_.keyboard.end(), rest.dos.begin(), rest.dos.end());
    if (machine_.mouse_installed) {
      for (const MouseReport& report : rest.mouse) mouse_.apply(report, machine_, *view_);
    }
  }
  if (stop) session_.suspend();  // back here once continued; the screen is then drawn anew
  const bool has_input = !machine_.keyboard.empty() || machine_.mouse_pending();
  if (lower_rows_ != flipped_before && !has_input) show();
  return has_input;
}

DecodedInput TerminalLoop::take_input(bool flush) {
  // 8-bit meta is Alt in the programs' key cycles, where the cursor is hidden; while a field is
  // typed (its cursor shows) every character is text.
  decoder_.set_eight_bit_alt(!machine_.cursor_visible());
  return decoder_.take(flush);
}

void TerminalLoop::take_resize() {
  if (!session_.take_resize()) return;
  size_ = session_.size();
  notice_shown_ = false;
  renderer_.invalidate();
}

void TerminalLoop::wait_for_device(int fd, short events, int timeout_ms) {
  pollfd fds[3] = {
      {fd, events, 0}, {session_.input_fd(), POLLIN, 0}, {session_.resize_fd(), POLLIN, 0}};
  if (::poll(fds, 3, timeout_ms) <= 0) return;  // the time is up, or a signal: the device looks
  if (fds[2].revents & POLLIN) {  // resized, or continued after a stop: the question again
    take_resize();
    show();
  }
  if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) == 0) return;
  char bytes[READ_CHUNK];
  const ssize_t n = session_.read(bytes, sizeof bytes);
  if (n < 0) throw emu::InputExhausted{};  // the terminal has gone away
  decoder_.feed(text_.from_terminal(std::string_view(bytes, static_cast<size_t>(n))));
  const DecodedInput input = take_input(false);
  if (input.holds_break()) machine_.terminate(130, true);
  deliver(input);  // typed ahead, as into the PC's keyboard buffer (Ctrl-Z stops here too)
}

bool TerminalLoop::wait_for_input() {
  take_resize();  // a resize, or a stop, while the program was busy
  show();
  for (;;) {
    pollfd fds[2] = {{session_.input_fd(), POLLIN, 0}, {session_.resize_fd(), POLLIN, 0}};
    const int ready = ::poll(fds, 2, decoder_.pending() ? ESC_DELAY_MS : -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (ready == 0) {  // nothing came after a lone ESC or a cut sequence
      if (deliver(take_input(/*flush=*/true))) return true;
      continue;
    }
    if (fds[1].revents & POLLIN) {
      take_resize();
      show();
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      // Take all that is there: a click's press and release belong together. A key alone is
      // one read, with no look for more.
      char bytes[READ_CHUNK];
      for (int chunk = 0; chunk < MAX_CHUNKS; ++chunk) {
        const ssize_t n = session_.read(bytes, sizeof bytes);
        if (n < 0) return false;
        const std::string_view got(bytes, static_cast<size_t>(n));
        decoder_.feed(text_.from_terminal(got));
        if (got.size() < sizeof bytes && got.find(MOUSE_REPORT) == std::string_view::npos) break;
        pollfd more{session_.input_fd(), POLLIN, 0};
        if (::poll(&more, 1, 0) <= 0 || (more.revents & POLLIN) == 0) break;
      }
      if (deliver(take_input(false))) return true;
    }
  }
}

}  // namespace terminal
