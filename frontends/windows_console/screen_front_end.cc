// SPDX-License-Identifier: MIT
#include "frontends/windows_console/screen_front_end.h"

#include <exception>

#include "frontends/runtime/exit_report.h"
#include "frontends/windows_console/console_keys.h"

namespace windows_console {
namespace {

// Shows the emulated PC's text screen in a console screen buffer and turns console events into the
// machine's keys and mouse counts. begin takes over the console and hooks wait_for_input, which
// draws with show and then passes events to deliver until the machine has a key or mouse input
// pending. show composes the whole window and write_cells sends the cells that differ from shown_,
// so shown_ and cursor_shown_ must be cleared when the window changes size. view_, set by show, is
// empty when the PC screen cannot be shown; a notice then stands in its place and input can do no
// more than end the program.
constexpr uint8_t ESC = 0x1B;
constexpr uint32_t RIGHT_BUTTON = 0x2;
constexpr int EXIT_AS_ESC = 0;
constexpr DWORD RECORDS = 64;  // one wake-up takes at most this many events at once

// The repeat count is kept here, so one event for PgDn held three times gives its two bytes three
// times.
ConsoleKey key_of(const KEY_EVENT_RECORD& k) {
  return {k.bKeyDown != FALSE,
          k.wRepeatCount,
          k.wVirtualKeyCode,
          k.wVirtualScanCode,
          static_cast<char16_t>(k.uChar.UnicodeChar),
          k.dwControlKeyState};
}

}  // namespace

ScreenFrontEnd::ScreenFrontEnd() = default;
ScreenFrontEnd::~ScreenFrontEnd() = default;

std::optional<std::string> ScreenFrontEnd::prepare(const runtime::RuntimeConfig& config) {
  mouse_ = config.mouse;
  wheel_turns_pages_ = config.wheel_turns_pages;
  return console_refusal();
}

std::optional<std::string> ScreenFrontEnd::begin(emu::Machine& machine) {
  try {
    // Mouse events are requested only when the configuration wants them and the machine has a
    // mouse installed; otherwise the session leaves ENABLE_MOUSE_INPUT off.
    session_ = std::make_unique<ConsoleSession>(mouse_ && machine.mouse_installed);
  } catch (const std::exception& e) {
    return std::string("cannot use the console: ") + e.what();
  }
  machine_ = &machine;
  // Bells counted before the start are not made up for: show sounds those past this number.
  bells_rung_ = machine.bells;
  size_ = session_->size();
  machine.on_input_wanted = [this] { return wait_for_input(); };
  return std::nullopt;
}

std::vector<std::string> ScreenFrontEnd::end(emu::Machine& machine, bool out_of_input) {
  machine.on_input_wanted = nullptr;
  // There is no session if begin could not open one.
  if (session_) session_->restore();
  session_.reset();
  if (out_of_input) return {"the console has gone away"};
  return {};
}

void ScreenFrontEnd::write_cells(const std::vector<ConsoleCell>& wanted) {
  // Without an earlier image of the same size there is nothing to compare with, so every cell is
  // written. Clearing shown_ brings this about on purpose.
  const bool known = shown_.size() == wanted.size();
  for (int row = 0; row < size_.rows; ++row) {
    int column = 0;
    while (column < size_.columns) {
      const size_t at = static_cast<size_t>(row * size_.columns + column);
      if (known && shown_[at] == wanted[at]) {
        ++column;
        continue;
      }
      int end = column + 1;  // a run of changed cells, written at once
      while (end < size_.columns) {
        const size_t next = static_cast<size_t>(row * size_.columns + end);
        if (known && shown_[next] == wanted[next]) break;
        ++end;
      }
      std::vector<CHAR_INFO> run(static_cast<size_t>(end - column));
      for (int c = column; c < end; ++c) {
        const ConsoleCell& cell = wanted[static_cast<size_t>(row * size_.columns + c)];
        run[static_cast<size_t>(c - column)].Char.UnicodeChar = static_cast<WCHAR>(cell.ch);
        run[static_cast<size_t>(c - column)].Attributes = cell.attributes;
      }
      // The rectangle is in buffer coordinates, hence the window's offset, and its right edge is
      // inclusive: for changed columns 3 to 5, column is 3 and end is 6, so three cells go to 3
      // through end - 1 = 5.
      SMALL_RECT rect{static_cast<SHORT>(size_.left + column), static_cast<SHORT>(size_.top + row),
                      static_cast<SHORT>(size_.left + end - 1),
                      static_cast<SHORT>(size_.top + row)};
      WriteConsoleOutputW(session_->screen(), run.data(), {static_cast<SHORT>(run.size()), 1},
                          {0, 0}, &rect);
      column = end;
    }
  }
  shown_ = wanted;
}

void ScreenFrontEnd::show() {
  const ConsoleImage image = console_image(*machine_);
  // Chosen again at each drawing, because whether a visible cursor stands on the last row is part
  // of the choice.
  view_ = terminal::view_for({size_.columns, size_.rows},
                             image.cursor.visible && image.cursor.row == ROWS - 1);
  // Every cell starts as a grey-on-black blank, so the surround needs no drawing of its own and
  // whatever an earlier view left there is overwritten.
  std::vector<ConsoleCell> wanted(static_cast<size_t>(size_.columns * size_.rows));
  ConsoleCursor cursor;  // hidden
  if (!view_) {
    int row = 0;
    for (const std::u32string& line : terminal::size_notice_lines(size_.columns, size_.rows)) {
      // Cut at the window's width, or a long line would run on into the next row of the flat
      // array.
      for (size_t c = 0; c < line.size() && static_cast<int>(c) < size_.columns; ++c)
        wanted[static_cast<size_t>(row * size_.columns) + c].ch = static_cast<char16_t>(line[c]);
      ++row;
    }
  } else {
    for (int r = 0; r < view_->rows; ++r) {
      const int screen_row = view_->first_row + r;
      for (int c = 0; c < COLUMNS; ++c) {
        // In a window 100 columns wide with the view's top at 2 and left at 10, the view's first
        // cell lands at 2 * 100 + 10 = 210.
        wanted[static_cast<size_t>((view_->top + r) * size_.columns + view_->left + c)] =
            image.cells[static_cast<size_t>(screen_row * COLUMNS + c)];
      }
    }
    // A cursor on a PC row outside the view stays hidden; one inside is moved from PC coordinates
    // to the window's.
    if (image.cursor.visible && view_->shows_row(image.cursor.row)) {
      cursor = image.cursor;
      cursor.row = static_cast<uint8_t>(view_->terminal_row(image.cursor.row));
      cursor.column = static_cast<uint8_t>(view_->terminal_column(image.cursor.column));
    }
  }
  write_cells(wanted);
  // An empty cursor_shown_ means the console's cursor state is unknown, so it is set even if the
  // cursor is hidden.
  if (!cursor_shown_ || !(*cursor_shown_ == cursor)) {
    if (cursor.visible) {
      SetConsoleCursorPosition(session_->screen(), {static_cast<SHORT>(size_.left + cursor.column),
                                                    static_cast<SHORT>(size_.top + cursor.row)});
    }
    const CONSOLE_CURSOR_INFO info{cursor.visible ? cursor.size : 25u, cursor.visible};
    SetConsoleCursorInfo(session_->screen(), &info);
    cursor_shown_ = cursor;
  }
  // The console's bell (a failed search) sounds once the screen it belongs to is shown.
  for (; bells_rung_ < machine_->bells; ++bells_rung_) {
    DWORD written = 0;
    WriteConsoleW(session_->screen(), L"\a", 1, &written, nullptr);
  }
}

void ScreenFrontEnd::deliver(const INPUT_RECORD& record) {
  emu::Machine& machine = *machine_;
  switch (record.EventType) {
    case KEY_EVENT: {
      const std::vector<uint8_t> bytes = dos_bytes(key_of(record.Event.KeyEvent));
      if (!view_) {
        // While the notice stands: the break ends the program, ESC as ESC does; nothing else.
        for (size_t i = 0; i < bytes.size(); ++i) {
          // 00h announces an extended key, and its code byte must be skipped with it: a key with
          // scan code 1Bh pressed with Alt gives 00h 1Bh, which would otherwise pass for ESC.
          if (bytes[i] == 0x00) {
            ++i;
            continue;
          }
          if (bytes[i] == emu::Machine::BREAK) {
            machine.keyboard.push_back(emu::Machine::BREAK);
            return;
          }
          if (bytes[i] == ESC) machine.terminate(EXIT_AS_ESC, false);
        }
        return;
      }
      machine.keyboard.insert(machine.keyboard.end(), bytes.begin(), bytes.end());
      return;
    }
    case MOUSE_EVENT: {
      const MOUSE_EVENT_RECORD& m = record.Event.MouseEvent;
      if (!view_) {
        // Button events carry no flag, or just the double click's. Drags and wheel turns carry
        // others, so they do not end the program even with the right button down.
        if ((m.dwButtonState & RIGHT_BUTTON) && (m.dwEventFlags & ~DOUBLE_CLICK) == 0)
          machine.terminate(EXIT_AS_ESC, false);
        return;
      }
      if (!machine.mouse_installed) return;
      // One page key per wheel event, however large its delta. The horizontal wheel has a flag of
      // its own and still goes to the mouse counter.
      if (wheel_turns_pages_ && (m.dwEventFlags & MOUSE_WHEELED)) {
        // Forward (away from the user) is PgUp, as the terminal program takes it.
        const uint8_t scan = static_cast<int16_t>(HIWORD(m.dwButtonState)) > 0 ? 0x49 : 0x51;
        machine.keyboard.push_back(0x00);
        machine.keyboard.push_back(scan);
        return;
      }
      // Windows reports positions in the screen buffer, while the counter wants them from the
      // window's corner: with the window's left at 5, buffer column 12 becomes 7.
      const ConsoleMouse event{m.dwMousePosition.X - size_.left, m.dwMousePosition.Y - size_.top,
                               m.dwButtonState, m.dwEventFlags};
      mouse_counter_.apply(event, machine, *view_);
      return;
    }
    case WINDOW_BUFFER_SIZE_EVENT: {
      size_ = session_->size();
      shown_.clear();  // all of it anew
      cursor_shown_.reset();
      show();
      return;
    }
    default: return;  // focus and menu events
  }
}

bool ScreenFrontEnd::wait_for_input() {
  show();
  emu::Machine& machine = *machine_;
  for (;;) {
    // The order matters: when both handles are signalled, the wait reports the lower index, so a
    // stop request goes before waiting input.
    const HANDLE handles[2] = {session_->stop_event(), session_->input()};
    const DWORD ready = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
    if (ready == WAIT_OBJECT_0) machine.terminate(runtime::EXIT_BREAK, true);
    // Index 0 fails this test as well, so a stop, like a failed wait, ends with false.
    if (ready != WAIT_OBJECT_0 + 1) return false;
    INPUT_RECORD records[RECORDS];
    DWORD count = 0;
    if (!ReadConsoleInputW(session_->input(), records, RECORDS, &count)) return false;
    // The whole batch is delivered before pending input is checked, since these records have
    // already left the console's queue and would be lost.
    for (DWORD i = 0; i < count; ++i) deliver(records[i]);
    // A console may change its size without an event (wine, in a terminal): the size is looked
    // at once more after every wake-up.
    const ConsoleSize now = session_->size();
    // If deliver has just handled a resize event, size_ is already up to date and the screen is
    // not drawn a second time.
    if (now.columns != size_.columns || now.rows != size_.rows) {
      size_ = now;
      shown_.clear();
      cursor_shown_.reset();
      show();
    }
    // A key release or a focus event may leave the machine nothing to read, so the wait goes on.
    if (!machine.keyboard.empty() || machine.mouse_pending()) return true;
  }
}

}  // namespace windows_console
