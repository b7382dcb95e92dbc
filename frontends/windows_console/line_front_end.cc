// SPDX-License-Identifier: MIT
#include "frontends/windows_console/line_front_end.h"

#include "cp437/cp437.h"
#include "devices/windows/windows_text.h"
#include "frontends/console/cp437_text.h"
#include "frontends/windows_console/console_keys.h"
#include "frontends/windows_console/teletype_text.h"

namespace windows_console {
namespace {

// Passes a DOS program's console output to standard output and feeds it keys from standard input,
// either of which may be a console or redirected. begin finds out which and hooks on_input_wanted;
// each request for a key then flushes the pending output before feed blocks for input. written_
// marks how much of the machine's output has been dealt with, so flush handles just the bytes past
// it. end removes the hook, flushes the rest, restores the output mode and returns the failures
// kept along the way.
bool write_bytes(HANDLE handle, const std::string& text, DWORD& error) {
  size_t done = 0;
  // WriteFile may take part of the text, so the rest is offered again from done. A write of zero
  // bytes counts as a failure, or the loop could run for ever.
  while (done < text.size()) {
    DWORD written = 0;
    if (!WriteFile(handle, text.data() + done, static_cast<DWORD>(text.size() - done), &written,
                   nullptr) ||
        written == 0) {
      error = GetLastError();
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace

std::optional<std::string> LineFrontEnd::prepare(const runtime::RuntimeConfig& config) {
  text_ = config.text;
  return std::nullopt;
}

std::optional<std::string> LineFrontEnd::begin(emu::Machine& machine) {
  output_ = GetStdHandle(STD_OUTPUT_HANDLE);
  input_ = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  // GetConsoleMode succeeds on a console handle alone, which tells a console from a file or pipe.
  // The mode read here is the one end puts back.
  output_console_ = GetConsoleMode(output_, &saved_output_mode_) != FALSE;
  input_console_ = GetConsoleMode(input_, &mode) != FALSE;
  if (output_console_) {
    // The line ends are the teletype's own: the console must not wrap a full row once more.
    SetConsoleMode(output_, (saved_output_mode_ | ENABLE_PROCESSED_OUTPUT) &
                                ~static_cast<DWORD>(ENABLE_WRAP_AT_EOL_OUTPUT));
  }
  // The hook captures this object and the machine by reference, so both must live until end clears
  // it.
  machine.on_input_wanted = [this, &machine] {
    flush(machine.console_output);  // the question stands before the key is read
    return feed(machine);
  };
  return std::nullopt;
}

std::vector<std::string> LineFrontEnd::end(emu::Machine& machine, bool /*out_of_input*/) {
  machine.on_input_wanted = nullptr;
  flush(machine.console_output);
  if (output_console_) SetConsoleMode(output_, saved_output_mode_);
  std::vector<std::string> failures;
  for (const auto* failure : {&output_failure_, &input_failure_}) {
    if (*failure) failures.push_back(**failure);
  }
  return failures;
}

void LineFrontEnd::flush(const std::vector<uint8_t>& all) {
  if (written_ >= all.size()) return;
  const std::string_view fresh(reinterpret_cast<const char*>(all.data()) + written_,
                               all.size() - written_);
  // Advanced before the write, whatever its outcome: with 100 bytes in all and written_ at 60, 40
  // are fresh now and none of them is tried again. After a first failure later output is dropped,
  // and that first message is the one reported.
  written_ = all.size();
  if (output_failure_) return;
  DWORD error = ERROR_SUCCESS;
  if (output_console_) {
    // column_ lives on between calls because a flush can end in the middle of a line.
    const std::wstring text = teletype_text(fresh, column_);
    DWORD written = 0;
    if (!WriteConsoleW(output_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
      output_failure_ = "standard output: " + devices::system_message(GetLastError());
    return;
  }
  const std::string text =
      text_ == devices::TextMode::utf8 ? console::console_text_utf8(fresh) : std::string(fresh);
  if (!write_bytes(output_, text, error))
    output_failure_ = "standard output: " + devices::system_message(error);
}

bool LineFrontEnd::feed(emu::Machine& machine) {
  if (input_console_) {
    DWORD saved = 0;
    GetConsoleMode(input_, &saved);
    // One key, as it is pressed: no line editing, no echo, Ctrl-C a key like the others.
    SetConsoleMode(input_, 0);
    std::vector<uint8_t> bytes;
    // Releases, modifiers alone and keys without a PC code give no bytes, so reading goes on until
    // a key does.
    while (bytes.empty()) {
      INPUT_RECORD record;
      DWORD count = 0;
      if (!ReadConsoleInputW(input_, &record, 1, &count) || count == 0) {
        input_failure_ = "standard input: " + devices::system_message(GetLastError());
        break;
      }
      if (record.EventType != KEY_EVENT) continue;
      const KEY_EVENT_RECORD& k = record.Event.KeyEvent;
      // The repeat count is fixed at 1 because one key is wanted: a held PgDn reported three times
      // over still gives a single 00h 51h.
      ConsoleKey key{k.bKeyDown != FALSE,
                     1,
                     k.wVirtualKeyCode,
                     k.wVirtualScanCode,
                     static_cast<char16_t>(k.uChar.UnicodeChar),
                     k.dwControlKeyState};
      bytes = dos_bytes(key);
    }
    // Reached after a read failure too, so the user's input mode comes back either way.
    SetConsoleMode(input_, saved);
    if (bytes.empty()) return false;
    machine.keyboard.insert(machine.keyboard.end(), bytes.begin(), bytes.end());
    return true;
  }
  char byte = 0;
  DWORD got = 0;
  if (!ReadFile(input_, &byte, 1, &got, nullptr)) {
    const DWORD error = GetLastError();
    // A pipe whose writer has closed ends with one of these errors; that is the end of the input
    // and not a failure to report.
    if (error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF)
      input_failure_ = "standard input: " + devices::system_message(error);
    return false;
  }
  if (got == 0) return false;  // the end of the input
  machine.keyboard.push_back(static_cast<uint8_t>(byte));
  return true;
}

}  // namespace windows_console
