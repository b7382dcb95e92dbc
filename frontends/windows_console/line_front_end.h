// SPDX-License-Identifier: MIT
// The console front end of Windows (listprint): the machine's DOS console output in the user's
// console, lines as DOS lays them out on the 80-column screen, and the one key it waits for
// from the console; or, redirected, the output as text (UTF-8, or the DOS bytes) and the keys
// as the input's bytes.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "devices/host_text.h"
#include "frontends/runtime/front_end.h"

namespace windows_console {

class LineFrontEnd : public runtime::FrontEnd {
 public:
  // A console works on whatever standard input and output are: nothing to refuse.
  std::optional<std::string> prepare(const runtime::RuntimeConfig& config) override;
  std::optional<std::string> begin(emu::Machine& machine) override;
  std::vector<std::string> end(emu::Machine& machine, bool out_of_input) override;

 private:
  void flush(const std::vector<uint8_t>& all);
  bool feed(emu::Machine& machine);

  devices::TextMode text_ = devices::TextMode::utf8;
  HANDLE output_ = INVALID_HANDLE_VALUE, input_ = INVALID_HANDLE_VALUE;
  bool output_console_ = false, input_console_ = false;
  DWORD saved_output_mode_ = 0;
  size_t written_ = 0;
  int column_ = 0;
  std::optional<std::string> output_failure_, input_failure_;
};

}  // namespace windows_console
