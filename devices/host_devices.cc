// SPDX-License-Identifier: MIT
// The host's Devices: the printer and the export files behind the emulated PC's handles.
#include "devices/host_devices.h"

#include "devices/device_wait.h"
#include "devices/export_files.h"
#include "devices/host_printer.h"

namespace devices {

namespace {

class HostDevices : public emu::Devices {
 public:
  explicit HostDevices(const HostSettings& settings)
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

  // A job's end is checked here and the user alerted, but the failure is told only at
  // finish(): the program is still running and the screen is its own.
  void input_boundary() override {
    if (end_job()) alert_user();
  }

  std::vector<std::string> finish() override {
    end_job();
    for (std::string& line : files_.discard_open()) late_failures_.push_back(std::move(line));
    return std::move(late_failures_);
  }

  std::string last_failure() const override { return last_failure_; }

 private:
  bool end_job() {
    std::optional<std::string> failure = printer_.end_job();
    if (failure) late_failures_.push_back(std::move(*failure));
    return failure.has_value();
  }

  HostPrinter printer_;
  ExportFiles files_;
  std::string last_failure_;
  std::vector<std::string> late_failures_;
};

}  // namespace

std::optional<HostSettings> read_host_settings(const char* printer, const char* text,
                                               std::string& error) {
  HostSettings settings;
  std::optional<PrinterTarget> target = printer_target(printer, error);
  if (!target) return std::nullopt;
  settings.printer = std::move(*target);
  const std::optional<TextMode> mode = text_mode(text, error);
  if (!mode) return std::nullopt;
  settings.text = *mode;
  return settings;
}

std::unique_ptr<emu::Devices> make_host_devices(const HostSettings& settings) {
  return std::make_unique<HostDevices>(settings);
}

}  // namespace devices
