// Handle 4 on a Unix host: one print job per print command, sent where LESOMATIK_PRINTER says.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devices/child_command.h"
#include "platform/platform.h"

namespace devices {

// Where print jobs go.
struct PrinterTarget {
  enum class Kind { command, path, spooler };
  Kind kind;
  std::string text;  // the command (without its '|') or the path; empty for the spooler
};

// LESOMATIK_PRINTER's value: "|command", a path, or unset (or empty) for the system spooler.
PrinterTarget printer_target(const char* value);

class HostPrinter {
 public:
  explicit HostPrinter(PrinterTarget target) : target_(std::move(target)) {}
  HostPrinter(const HostPrinter&) = delete;
  HostPrinter& operator=(const HostPrinter&) = delete;
  ~HostPrinter();

  // The first write after end_job starts a job. A failure sets failure to its reason; once a
  // write of a job failed, the rest of that job fails too, so no printout lacks lines silently.
  DosResult write(const uint8_t* bytes, uint16_t count, std::string& failure);

  // Ends the open job, if any. A failure that only now comes to light (a command's exit status,
  // a close that fails) is returned as one line.
  std::optional<std::string> end_job();

 private:
  bool start_job(std::string& failure);
  std::string name() const;  // how failures name the target

  PrinterTarget target_;
  bool job_open_ = false;
  std::optional<std::string> job_failure_;  // the reason of the job's first failed write
  std::optional<ChildCommand> command_;
  int fd_ = -1;  // the file or device of a path target
};

}  // namespace devices
