// SPDX-License-Identifier: MIT
// The terminal's loop around the emulated PC: whenever the program waits for input, the screen
// is brought up to date and the loop blocks on the terminal until the user gives a key or a
// mouse action, which it hands to the machine as a PC keyboard and mouse driver would.
// TerminalFrontEnd (terminal_front_end.h) runs one for the runtime shell.
#pragma once

#include <optional>

#include "devices/device_wait.h"
#include "devices/locale_text.h"
#include "frontends/keys/key_decoder.h"
#include "frontends/terminal/mouse_tracker.h"
#include "frontends/terminal/screen_renderer.h"
#include "frontends/terminal/screen_view.h"
#include "frontends/terminal/terminal_capabilities.h"
#include "frontends/terminal/terminal_session.h"
#include "platform/emu/machine.h"

namespace terminal {

class TerminalLoop {
 public:
  TerminalLoop(emu::Machine& machine, TerminalSession& session,
               const TerminalCapabilities& caps = {}, WheelTurns wheel = WheelTurns::lines);

  // Makes wait_for_input the machine's on_input_wanted, and wait_for_device the devices' wait.
  void attach();

  // Shows the screen, then waits (in poll, using no processor time) until input for the
  // program has arrived: true. False when the terminal has gone away.
  bool wait_for_input();

  // While a device waits (devices/device_wait.h): until fd is ready, the terminal is read as
  // ever, and Ctrl-C ends the program at once.
  void wait_for_device(int fd, short events, int timeout_ms);

  // Brings the terminal up to date with the machine's screen (or the notice of a terminal that
  // is too small).
  void show();

  // A run that a mouse button ended (the right button, on its press) waits, at most
  // RELEASE_WAIT_MS, for that button's release report, so that the report does not reach the
  // shell once mouse reporting is off.
  void wait_for_release();

 private:
  // Hands input to the machine; true when the program now has something to read. The suspend
  // key stops the job and never reaches the machine.
  bool deliver(const DecodedInput& input);
  // While the notice stands: the break ends the program (exit 130), ESC and the right button
  // end it as ESC does (exit 0); nothing else gets through.
  void deliver_to_notice(const DecodedInput& input);
  // The keys decoded from what the terminal sent, as the program's state reads them.
  DecodedInput take_input(bool flush);
  // After SIGWINCH or SIGCONT: the new size, and a full repaint.
  void take_resize();

  emu::Machine& machine_;
  TerminalSession& session_;
  KeyDecoder decoder_;
  MouseTracker mouse_;
  ScreenRenderer renderer_;
  devices::TerminalText text_;  // the terminal's character set, where it is not UTF-8
  TerminalSize size_;
  std::optional<View> view_;  // as last shown; none while the notice stands
  bool notice_shown_ = false;
  bool lower_rows_ = false;
  bool button_down_ = false;  // a press was reported and its release not yet  // F12 in a view of
                              // 23 rows: the page's rows 1-23 until the next key
  int bells_rung_;            // the machine's bell count that the terminal has rung up to
  std::optional<devices::DeviceWaitScope> device_wait_;
};

}  // namespace terminal
