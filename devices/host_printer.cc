// SPDX-License-Identifier: MIT
// The printer on a Unix host: the spooler's client, a command fed through a pipe, or a file or
// device.
#include "devices/host_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "devices/device_wait.h"
#include "devices/dos_error.h"

namespace devices {

namespace {

constexpr char FORM_FEED = 0x0C;

// The spooler's client as the shell would find it, or empty.
std::string find_on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    const size_t end = dirs.find(':', start);
    const std::string_view dir = std::string_view(dirs).substr(
        start, end == std::string::npos ? std::string::npos : end - start);
    // Made in one piece: assigning "." to an empty std::string here makes gcc 12 at -O3 warn of
    // an overlapping memcpy inside the string's own code (-Wrestrict, a false positive).
    std::string candidate(dir.empty() ? std::string_view(".") : dir);
    candidate.append("/").append(program);
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (end == std::string::npos) return {};
    start = end + 1;
  }
}

std::string reason(const std::string& who, int error) { return who + ": " + std::strerror(error); }

// Opening a FIFO that no process reads fails at once rather than waiting for a reader.
std::string open_failure(const std::string& path, int error) {
  struct stat info;
  if (error == ENXIO && stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode))
    return path + ": no process reads this FIFO";
  return reason(path, error);
}

std::string told(const std::string& who, const ChildCommand::Outcome& outcome) {
  std::string line = who + " " + outcome.how;
  if (!outcome.said.empty()) line += ": " + outcome.said;
  return line;
}

}  // namespace

std::optional<PrinterTarget> printer_target(const char* value, std::string& error) {
  if (value == nullptr || *value == '\0') return PrinterTarget{PrinterTarget::Kind::spooler, {}};
  if (value[0] == '|') return PrinterTarget{PrinterTarget::Kind::command, value + 1};
  if (value[0] == '@') {
    if (value[1] == '\0') {
      error = "LESOMATIK_PRINTER is \"@\"; a queue's name must follow the @";
      return std::nullopt;
    }
    return PrinterTarget{PrinterTarget::Kind::spooler, value + 1};
  }
  return PrinterTarget{PrinterTarget::Kind::path, value};
}

HostPrinter::~HostPrinter() { drop_job(); }

std::string HostPrinter::name() const {
  switch (target_.kind) {
    case PrinterTarget::Kind::command: return "printer command \"" + target_.text + "\"";
    case PrinterTarget::Kind::path: return target_.text;
    case PrinterTarget::Kind::spooler: return "lp";
  }
  return {};
}

bool HostPrinter::start_job(std::string& failure) {
  job_open_ = true;
  const bool spooler = target_.kind == PrinterTarget::Kind::spooler;
  encoder_.emplace(text_ == TextMode::dos && !spooler ? TextForm::dos_bytes
                                                      : TextForm::printer_utf8);
  std::string program;
  std::vector<std::string> argv;
  switch (target_.kind) {
    case PrinterTarget::Kind::path: {
      // Not blocking: neither the open (a FIFO without a reader, a device that waits for its
      // line) nor a write may hold the program.
      fd_ = open(target_.text.c_str(),
                 O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
      if (fd_ < 0) {
        failure = open_failure(target_.text, errno);
        return false;
      }
      return true;
    }
    case PrinterTarget::Kind::command:
      // The document goes to the command's input only, never into its command line.
      program = "/bin/sh";
      argv = {"sh", "-c", target_.text};
      break;
    case PrinterTarget::Kind::spooler: {
      program = find_on_path("lp");
      if (program.empty()) {
        failure = "no printer: LESOMATIK_PRINTER is not set and lp is not on PATH";
        return false;
      }
      // Text, so that the spooler's own filters lay it out for whatever printer the queue has.
      // At 12 characters an inch a line of 80 fits the width of A4 inside CUPS' margins.
      // Called lp, as the user would call it: it names itself so in its messages.
      argv = {"lp", "-s", "-o", "document-format=text/plain;charset=utf-8", "-o", "cpi=12"};
      if (!target_.text.empty()) argv.insert(argv.end(), {"-d", target_.text});
      if (!job_title_.empty()) argv.insert(argv.end(), {"-t", job_title_});
      break;
    }
  }
  std::string why;
  std::optional<ChildCommand> started = ChildCommand::start(program, argv, why);
  if (!started) {
    failure = name() + ": " + why;
    return false;
  }
  command_.emplace(std::move(*started));
  return true;
}

int HostPrinter::send(const std::string& text) {
  if (text.empty()) return 0;
  if (command_) {
    int error = 0;
    return command_->write_all(reinterpret_cast<const uint8_t*>(text.data()), text.size(), error)
               ? 0
               : error;
  }
  return write_waiting(fd_, text.data(), text.size());
}

std::string HostPrinter::write_failure(int error) {
  if (command_ && error == ETIMEDOUT) {
    return name() +
           " has exited, but what it left running holds its input and has taken "
           "nothing for " +
           std::to_string(ChildCommand::HELD_INPUT_SECONDS) + " seconds";
  }
  if (command_ && error == EPIPE) {
    // The command stopped reading: once it has gone, its status and last words say why.
    const ChildCommand::Outcome outcome = command_->finish();
    command_.reset();
    if (!outcome.succeeded) return told(name(), outcome);
  }
  return reason(name(), error);
}

DosResult HostPrinter::write(const uint8_t* bytes, uint16_t count, std::string& failure) {
  if (count == 0) return {false, 0};
  try {
    if (!job_open_) {
      std::string why;
      if (!start_job(why)) job_failure_ = why;
    }
    if (job_failure_) {
      failure = *job_failure_;
      return {true, emu::DOS_ERROR_WRITE_FAULT};
    }
    std::string_view data(reinterpret_cast<const char*>(bytes), count);
    std::string with_held;
    if (target_.kind == PrinterTarget::Kind::spooler) {
      // Form feeds that end what is written so far wait for more: at the end they are dropped.
      const size_t last = data.find_last_not_of(FORM_FEED);
      if (last == std::string_view::npos) {
        held_form_feeds_ += data.size();
        return {false, count};
      }
      with_held.assign(held_form_feeds_, FORM_FEED);
      with_held.append(data.substr(0, last + 1));
      held_form_feeds_ = data.size() - last - 1;
      data = with_held;
    }
    const std::string text = encoder_->encode(data);
    if (const int error = send(text)) {
      job_failure_ = write_failure(error);
      failure = *job_failure_;
      return {true, dos_write_error(error)};
    }
  } catch (...) {  // the wait ended the program
    drop_job();
    throw;
  }
  return {false, count};
}

std::optional<std::string> HostPrinter::end_job() {
  if (!job_open_) return std::nullopt;
  std::optional<std::string> failure;
  try {
    if (!job_failure_) {
      if (const int error = send(encoder_->finish())) failure = reason(name(), error);
    }
    if (command_) {
      const ChildCommand::Outcome outcome = command_->finish();
      // A job whose write failed has told its failure already.
      if (!outcome.succeeded && !job_failure_) failure = told(name(), outcome);
    }
  } catch (...) {  // the wait ended the program
    drop_job();
    throw;
  }
  command_.reset();
  if (fd_ >= 0) {
    if (close(fd_) != 0 && errno != EINTR && !failure) failure = reason(name(), errno);
    fd_ = -1;
  }
  job_open_ = false;
  job_failure_.reset();
  encoder_.reset();
  held_form_feeds_ = 0;
  return failure;
}

void HostPrinter::drop_job() {
  command_.reset();  // ends a command still running
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  job_open_ = false;
  job_failure_.reset();
  encoder_.reset();
  held_form_feeds_ = 0;
}

}  // namespace devices
