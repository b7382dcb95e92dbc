// SPDX-License-Identifier: MIT
// console_probe REPORT PROGRAM [ARGUMENT...]: writes a line to the console, notes the console's
// state (the active screen buffer and what its window shows, the cursor, the input and output
// modes), runs PROGRAM in the same console, notes the state again and writes REPORT: "restored"
// when nothing differs, else a line for each thing that does. Ends with PROGRAM's exit code.
#include <windows.h>

#include <string>
#include <vector>

namespace {

struct ConsoleState {
  DWORD input_mode = 0, output_mode = 0;
  CONSOLE_SCREEN_BUFFER_INFO screen{};
  CONSOLE_CURSOR_INFO cursor{};
  std::vector<CHAR_INFO> window;
};

ConsoleState state() {
  ConsoleState s;
  GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &s.input_mode);
  // CONOUT$ is the screen buffer that is active now, whichever it is.
  HANDLE active =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  GetConsoleMode(active, &s.output_mode);
  GetConsoleScreenBufferInfo(active, &s.screen);
  GetConsoleCursorInfo(active, &s.cursor);
  SMALL_RECT rect = s.screen.srWindow;
  const COORD size{static_cast<SHORT>(rect.Right - rect.Left + 1),
                   static_cast<SHORT>(rect.Bottom - rect.Top + 1)};
  s.window.resize(static_cast<size_t>(size.X) * static_cast<size_t>(size.Y));
  ReadConsoleOutputW(active, s.window.data(), size, {0, 0}, &rect);
  CloseHandle(active);
  return s;
}

std::string differences(const ConsoleState& a, const ConsoleState& b) {
  std::string out;
  if (a.input_mode != b.input_mode)
    out +=
        "input mode " + std::to_string(a.input_mode) + " -> " + std::to_string(b.input_mode) + "\n";
  if (a.output_mode != b.output_mode)
    out += "output mode " + std::to_string(a.output_mode) + " -> " + std::to_string(b.output_mode) +
           "\n";
  if (a.screen.dwSize.X != b.screen.dwSize.X || a.screen.dwSize.Y != b.screen.dwSize.Y)
    out += "screen buffer size changed\n";
  if (a.screen.dwCursorPosition.X != b.screen.dwCursorPosition.X ||
      a.screen.dwCursorPosition.Y != b.screen.dwCursorPosition.Y)
    out += "cursor position " + std::to_string(a.screen.dwCursorPosition.X) + "," +
           std::to_string(a.screen.dwCursorPosition.Y) + " -> " +
           std::to_string(b.screen.dwCursorPosition.X) + "," +
           std::to_string(b.screen.dwCursorPosition.Y) + "\n";
  if (a.screen.wAttributes != b.screen.wAttributes) out += "text attributes changed\n";
  if (a.cursor.bVisible != b.cursor.bVisible || a.cursor.dwSize != b.cursor.dwSize)
    out += "cursor " + std::to_string(a.cursor.dwSize) +
           (a.cursor.bVisible ? " shown" : " hidden") + " -> " + std::to_string(b.cursor.dwSize) +
           (b.cursor.bVisible ? " shown" : " hidden") + "\n";
  const size_t width = static_cast<size_t>(a.screen.dwSize.X);
  for (size_t i = 0; i < a.window.size() && i < b.window.size(); ++i) {
    if (a.window[i].Char.UnicodeChar != b.window[i].Char.UnicodeChar ||
        a.window[i].Attributes != b.window[i].Attributes) {
      out += "the window's text changed, first in row " + std::to_string(i / width) + ", column " +
             std::to_string(i % width) + "\n";
      break;
    }
  }
  if (a.window.size() != b.window.size()) out += "the window's size changed\n";
  return out.empty() ? "restored\n" : out;
}

// Ctrl-C and Ctrl-Break are the program's to take: the probe waits for it and reports.
BOOL WINAPI keep_running(DWORD event) { return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  SetConsoleCtrlHandler(keep_running, TRUE);
  DWORD written = 0;
  const wchar_t line[] = L"the console before the program\r\n";
  WriteConsoleW(GetStdHandle(STD_OUTPUT_HANDLE), line, sizeof line / sizeof line[0] - 1, &written,
                nullptr);
  std::wstring command;
  for (int i = 2; i < argc; ++i)
    command += (i > 2 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
  const ConsoleState before = state();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process))
    return 3;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  const std::string report = differences(before, state());
  HANDLE file = CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  WriteFile(file, report.data(), static_cast<DWORD>(report.size()), &written, nullptr);
  CloseHandle(file);
  return static_cast<int>(code);
}
