// SPDX-License-Identifier: MIT
#include "frontends/windows_console/console_session.h"

#include <stdexcept>

#include "devices/windows/windows_text.h"

namespace windows_console {
namespace {

// What the console control handler, which runs on a thread of its own, needs.
HANDLE g_stop = nullptr;  // set: the program is to end
HANDLE g_done = nullptr;  // set: the console is back as it was
ConsoleSession* g_session = nullptr;

BOOL WINAPI on_control(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: SetEvent(g_stop); return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // Windows ends the process once this returns: the program ends, and its console is put
      // back, first (Windows waits about five seconds).
      SetEvent(g_stop);
      WaitForSingleObject(g_done, 4000);
      return TRUE;
    default: return FALSE;
  }
}

// A fault the program does not catch (which would end it at once) puts the console back first.
LONG WINAPI on_crash(EXCEPTION_POINTERS*) {
  if (g_session != nullptr) g_session->restore();
  return EXCEPTION_CONTINUE_SEARCH;
}

std::runtime_error failure(const char* what) {
  return std::runtime_error(std::string(what) + ": " + devices::system_message(GetLastError()));
}

}  // namespace

std::optional<std::string> console_refusal() {
  DWORD mode = 0;
  if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) ||
      !GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode))
    return "standard input and standard output must be a console";
  return std::nullopt;
}

ConsoleSession::ConsoleSession(bool mouse) : input_(GetStdHandle(STD_INPUT_HANDLE)) {
  if (!GetConsoleMode(input_, &saved_input_mode_)) throw failure("the console's input");
  output_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (output_ == INVALID_HANDLE_VALUE) throw failure("the console's screen");
  if (!GetConsoleMode(output_, &saved_output_mode_)) {
    const std::runtime_error error = failure("the console's screen");
    CloseHandle(output_);
    throw error;
  }
  if (g_stop == nullptr) g_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (g_done == nullptr) g_done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ResetEvent(g_stop);
  ResetEvent(g_done);

  screen_ =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (screen_ == INVALID_HANDLE_VALUE) {
    const std::runtime_error error = failure("a screen buffer");
    CloseHandle(output_);
    throw error;
  }
  // Keys as keys (Ctrl-C too), the mouse's events without the console's own selection, resizes.
  DWORD input_mode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;
  if (mouse) input_mode |= ENABLE_MOUSE_INPUT;
  if (!SetConsoleMode(input_, input_mode)) {
    const std::runtime_error error = failure("the console's input");
    CloseHandle(screen_);
    CloseHandle(output_);
    screen_ = output_ = INVALID_HANDLE_VALUE;
    throw error;
  }
  g_session = this;
  active_ = true;
  SetConsoleCtrlHandler(on_control, TRUE);
  SetUnhandledExceptionFilter(on_crash);
  CONSOLE_CURSOR_INFO hidden{25, FALSE};
  SetConsoleCursorInfo(screen_, &hidden);
  size();
  if (!SetConsoleActiveScreenBuffer(screen_)) {
    const std::runtime_error error = failure("the console's screen");
    restore();
    throw error;
  }
}

ConsoleSession::~ConsoleSession() { restore(); }

HANDLE ConsoleSession::stop_event() const { return g_stop; }

ConsoleSize ConsoleSession::size() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(screen_, &info)) return {80, 25, 0, 0};
  const SMALL_RECT& w = info.srWindow;
  ConsoleSize size{w.Right - w.Left + 1, w.Bottom - w.Top + 1, w.Left, w.Top};
  if (info.dwSize.X != size.columns || info.dwSize.Y != size.rows) {
    const SMALL_RECT whole{0, 0, static_cast<SHORT>(size.columns - 1),
                           static_cast<SHORT>(size.rows - 1)};
    SetConsoleWindowInfo(screen_, TRUE, &whole);
    if (SetConsoleScreenBufferSize(
            screen_, {static_cast<SHORT>(size.columns), static_cast<SHORT>(size.rows)})) {
      size.left = size.top = 0;
    }
  }
  return size;
}

void ConsoleSession::restore() {
  if (!active_) return;
  active_ = false;
  SetConsoleActiveScreenBuffer(output_);
  SetConsoleMode(input_, saved_input_mode_);
  SetConsoleMode(output_, saved_output_mode_);
  CloseHandle(screen_);
  CloseHandle(output_);
  screen_ = output_ = INVALID_HANDLE_VALUE;
  SetConsoleCtrlHandler(on_control, FALSE);
  g_session = nullptr;
  SetEvent(g_done);
}

}  // namespace windows_console
