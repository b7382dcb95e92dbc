// SPDX-License-Identifier: MIT
// DOS console output laid out on a terminal as the PC's 80-column teletype lays it out.
#pragma once

#include <string>
#include <string_view>

namespace console {

// The PC's teletype wraps the moment a character fills column 80, so a CR LF that follows a
// full line leaves an empty row; a terminal defers that wrap until the next character, and the
// same CR LF only ends the line. This follows the teletype's column through the CP437 bytes
// and puts a CR LF after each character that fills the row, so the terminal moves on at once.
class DosLineWrap {
 public:
  static constexpr int COLUMNS = 80;
  // The bytes with the teletype's own wraps written out; TAB is expanded to the blanks DOS
  // shows, so that the terminal's tab stops play no part.
  std::string lay_out(std::string_view cp437);
  int column() const { return column_; }

 private:
  void put(std::string& out, char ch);
  int column_ = 0;
};

}  // namespace console
