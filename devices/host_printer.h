// SPDX-License-Identifier: MIT
// Handle 4 on a Unix host: one print job per print command, sent where LESOMATIK_PRINTER says.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devices/child_command.h"
#include "devices/host_text.h"
#include "platform/platform.h"

namespace devices {

// Where print jobs go.
struct PrinterTarget {
  enum class Kind { spooler, command, path };
  Kind kind;
  std::string text;  // the queue (empty: the default destination), the command or the path
};

// LESOMATIK_PRINTER's value: unset or empty for the spooler's default destination, "@QUEUE"
// for a queue of the spooler, "|command", or a path. Nothing, with error set, for "@" alone.
std::optional<PrinterTarget> printer_target(const char* value, std::string& error);

class HostPrinter {
 public:
  // text: how a file, device or command gets the bytes; the spooler always gets UTF-8 text,
  // under job_title where one is given. The spooler ends a job's last page itself: form feeds
  // at the very end of a job are not sent to it (they would make a blank sheet), while a file,
  // device or command gets every byte.
  HostPrinter(PrinterTarget target, TextMode text, std::string job_title = {})
      : target_(std::move(target)), text_(text), job_title_(std::move(job_title)) {}
  HostPrinter(const HostPrinter&) = delete;
  HostPrinter& operator=(const HostPrinter&) = delete;
  ~HostPrinter();  // a job still open is dropped: its command is ended, not waited for

  // The first write after end_job starts a job. A failure sets failure to its reason; once a
  // write of a job failed, the rest of that job fails too, so no printout lacks lines silently.
  // A write waits (devices::wait_for_device) while the target takes no more; when the wait
  // ends the program, the job is dropped.
  DosResult write(const uint8_t* bytes, uint16_t count, std::string& failure);

  // Ends the open job, if any, and waits for its command to finish. A failure that only now
  // comes to light (a command's exit status, a close that fails) is returned as one line.
  std::optional<std::string> end_job();

 private:
  bool start_job(std::string& failure);
  // Writes encoded text to the job's command or file: 0 or the errno.
  int send(const std::string& text);
  // The reason of a failed write: a command that stopped reading says why it did.
  std::string write_failure(int error);
  void drop_job();
  std::string name() const;  // how failures name the target

  PrinterTarget target_;
  TextMode text_;
  std::string job_title_;
  size_t held_form_feeds_ = 0;  // the spooler's: form feeds written last, sent if more follows
  bool job_open_ = false;
  std::optional<std::string> job_failure_;  // the reason of the job's first failed write
  std::optional<ChildCommand> command_;
  std::optional<TextEncoder> encoder_;
  int fd_ = -1;  // the file or device of a path target
};

}  // namespace devices
