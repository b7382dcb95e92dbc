// SPDX-License-Identifier: MIT
// The Windows Devices: the printer and the export files behind the emulated PC's handles.
#include "devices/windows/windows_devices.h"

#include "devices/windows/windows_export.h"
#include "devices/windows/windows_printer.h"

namespace devices {
namespace {

// Hands the emulated PC's printer and file calls to the two members that do the work. Both write
// the reason of a failed call into last_failure_, which last_failure returns. What goes wrong
// outside such a call is collected in late_failures_ until finish.
class WindowsDevices : public emu::Devices {
 public:
  explicit WindowsDevices(const HostSettings& settings)
      : printer_(settings.printer, settings.text, settings.job_title), files_(settings.text) {}

  DosResult printer_write(const uint8_t* bytes, uint16_t count) override {
    return printer_.write(bytes, count, last_failure_);
  }
  DosResult file_create(const char* name, uint16_t /*attributes*/) override {
    return files_.create(name, last_failure_);
  }
  DosResult file_write(uint16_t handle, const uint8_t* bytes, uint16_t count) override {
    return files_.write(handle, bytes, count, last_failure_);
  }
  DosResult file_close(uint16_t handle) override { return files_.close(handle, last_failure_); }

  // A print command's document goes to the spooler when the program next waits for a key.
  void input_boundary() override { end_job(); }

  // Ends the print job before dropping the open files, so a printer failure is listed ahead of the
  // files never closed. The list is moved out, so this belongs at the end of a run.
  std::vector<std::string> finish() override {
    end_job();
    for (std::string& line : files_.discard_open()) late_failures_.push_back(std::move(line));
    return std::move(late_failures_);
  }

  std::string last_failure() const override { return last_failure_; }

 private:
  void end_job() {
    // No DOS call is waiting for an answer at this point, so the failure is kept as a line for
    // finish.
    if (std::optional<std::string> failure = printer_.end_job())
      late_failures_.push_back(std::move(*failure));
  }

  WindowsPrinter printer_;
  WindowsExportFiles files_;
  std::string last_failure_;
  std::vector<std::string> late_failures_;
};

}  // namespace

std::optional<HostSettings> read_host_settings(const char* printer, const char* text,
                                               std::string& error) {
  HostSettings settings;
  // Null and empty become the same value, and both choose the default printer.
  const std::string value = printer != nullptr ? printer : "";
  if (value.empty()) {
    settings.printer = {PrinterTarget::Kind::default_printer, {}};
  } else if (value[0] == '@') {
    // "@" alone is an error and does not fall back to the default printer; "@Laser" gives the name
    // "Laser".
    if (value.size() == 1) {
      error = "LESOMATIK_PRINTER is \"@\"; it takes @ and a printer's name, or a file";
      return std::nullopt;
    }
    settings.printer = {PrinterTarget::Kind::printer, value.substr(1)};
  } else if (value[0] == '|') {
    // Refused here, or the last branch would take the command for a file's path.
    error = "LESOMATIK_PRINTER is \"" + value +
            "\"; on Windows it takes @ and a printer's name, or a file (no command)";
    return std::nullopt;
  } else {
    settings.printer = {PrinterTarget::Kind::path, value};
  }
  const std::optional<TextMode> mode = text_mode(text, error);
  if (!mode) return std::nullopt;
  settings.text = *mode;
  return settings;
}

std::unique_ptr<emu::Devices> make_host_devices(const HostSettings& settings) {
  return std::make_unique<WindowsDevices>(settings);
}

}  // namespace devices
