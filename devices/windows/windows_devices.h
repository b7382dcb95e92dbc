// SPDX-License-Identifier: MIT
// The printer (handle 4) and the export files of the programs on Windows: the same settings and
// the same entry as on a Unix host (devices/host_devices.h), with Windows' own targets.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "devices/host_text.h"
#include "platform/emu/machine.h"

namespace devices {

// Where print jobs go.
struct PrinterTarget {
  enum class Kind { default_printer, printer, path };
  Kind kind;
  std::string name;  // UTF-8: the printer's name, or the file's path
};

// What the environment says about the devices.
struct HostSettings {
  PrinterTarget printer{PrinterTarget::Kind::default_printer, {}};  // LESOMATIK_PRINTER
  TextMode text = TextMode::utf8;                                   // LESOMATIK_TEXT
  std::string job_title = {};  // the spooler's name of a print job; empty: "Lesomatik"
};

// From the variables' values (null: not set): LESOMATIK_PRINTER unset or empty for the default
// printer, "@NAME" for a printer by its name, anything else a file's path. On a value they do
// not take, error says which variable and what it takes.
std::optional<HostSettings> read_host_settings(const char* printer, const char* text,
                                               std::string& error);

// Handle 4 goes to the printer target: a printer gets each print command as one document,
// drawn as plain text through the GDI; a file is appended to. Created files lie in the current
// directory and appear, replacing one of that name in one step, only when closed.
std::unique_ptr<emu::Devices> make_host_devices(const HostSettings& settings);

}  // namespace devices
