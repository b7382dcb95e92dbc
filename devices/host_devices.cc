// The host's Devices: the printer and the export files behind the emulated PC's handles.
#include "devices/host_devices.h"

#include <cstdlib>

#include "devices/export_files.h"
#include "devices/host_printer.h"

namespace devices {

namespace {

class HostDevices : public emu::Devices {
 public:
  HostDevices() : printer_(printer_target(std::getenv("LESOMATIK_PRINTER"))) {}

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

  // A job's end is checked here, but told only at finish(): the program is still running and
  // the screen is its own.
  void input_boundary() override {
    if (auto failure = printer_.end_job()) late_failures_.push_back(*failure);
  }

  std::vector<std::string> finish() override {
    input_boundary();
    for (std::string& line : files_.discard_open()) late_failures_.push_back(std::move(line));
    return std::move(late_failures_);
  }

  std::string last_failure() const override { return last_failure_; }

 private:
  HostPrinter printer_;
  ExportFiles files_;
  std::string last_failure_;
  std::vector<std::string> late_failures_;
};

}  // namespace

std::unique_ptr<emu::Devices> make_host_devices() { return std::make_unique<HostDevices>(); }

}  // namespace devices
