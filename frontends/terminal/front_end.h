// The terminal front end of the emulated PC: whenever the program waits for input, the screen
// is brought up to date and the front end blocks on the terminal until the user gives a key or
// a mouse action, which it hands to the machine as a PC keyboard and mouse driver would.
#pragma once

#include <optional>

#include "devices/device_wait.h"
#include "frontends/keys/key_decoder.h"
#include "frontends/terminal/mouse_tracker.h"
#include "frontends/terminal/screen_renderer.h"
#include "frontends/terminal/terminal_session.h"
#include "platform/emu/machine.h"

namespace terminal {

class FrontEnd {
 public:
  // erase_in_background: as for ScreenRenderer.
  FrontEnd(emu::Machine& machine, TerminalSession& session, bool erase_in_background = true);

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

 private:
  // Hands input to the machine; true when the program now has something to read.
  bool deliver(const DecodedInput& input);
  bool fits() const;
  // After SIGWINCH: the new size, and a full repaint.
  void take_resize();

  emu::Machine& machine_;
  TerminalSession& session_;
  KeyDecoder decoder_;
  MouseTracker mouse_;
  ScreenRenderer renderer_;
  TerminalSize size_;
  bool notice_shown_ = false;
  int bells_rung_;  // the machine's bell count that the terminal has rung up to
  std::optional<devices::DeviceWaitScope> device_wait_;
};

}  // namespace terminal
