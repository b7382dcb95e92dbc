// SPDX-License-Identifier: MIT
// The printer (handle 4) and the export files of the programs on a Unix host.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "devices/host_printer.h"
#include "devices/host_text.h"
#include "platform/emu/machine.h"

namespace devices {

// What the environment says about the devices.
struct HostSettings {
  PrinterTarget printer{PrinterTarget::Kind::spooler, {}};  // LESOMATIK_PRINTER
  TextMode text = TextMode::utf8;                           // LESOMATIK_TEXT
  std::string job_title = {};  // the spooler's title of a print job (lp -t); empty: lp's own
};

// From the variables' values (null: not set). On a value they do not take, error says which
// variable and what it takes.
std::optional<HostSettings> read_host_settings(const char* printer, const char* text,
                                               std::string& error);

// Handle 4 goes to the printer target ("|command" through /bin/sh -c; a file or device path
// opened for appending; the spooler `lp`, its default destination or a queue). Created files lie
// in the current directory and appear only when closed. A print job that fails only when it
// ends (at the program's next wait for a key) rings the user's bell at once
// (devices::alert_user) and is reported by finish().
std::unique_ptr<emu::Devices> make_host_devices(const HostSettings& settings);

}  // namespace devices
