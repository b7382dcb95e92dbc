// The printer on a Unix host: a command fed through a pipe, a file or device, or the spooler.
#include "devices/host_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "devices/dos_error.h"
#include "devices/write_fully.h"

namespace devices {

namespace {

// The spooler's client as the shell would find it, or empty.
std::string find_on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    const size_t end = dirs.find(':', start);
    std::string dir =
        dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + program;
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

}  // namespace

PrinterTarget printer_target(const char* value) {
  if (value == nullptr || *value == '\0') return {PrinterTarget::Kind::spooler, {}};
  if (value[0] == '|') return {PrinterTarget::Kind::command, value + 1};
  return {PrinterTarget::Kind::path, value};
}

HostPrinter::~HostPrinter() { end_job(); }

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
  std::vector<std::string> argv;
  switch (target_.kind) {
    case PrinterTarget::Kind::path: {
      fd_ = open(target_.text.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
      if (fd_ < 0) {
        failure = reason(name(), errno);
        return false;
      }
      return true;
    }
    case PrinterTarget::Kind::command:
      // The document goes to the command's input only, never into its command line.
      argv = {"/bin/sh", "-c", target_.text};
      break;
    case PrinterTarget::Kind::spooler: {
      const std::string lp = find_on_path("lp");
      if (lp.empty()) {
        failure = "no printer: LESOMATIK_PRINTER is not set and lp is not on PATH";
        return false;
      }
      // Raw: the bytes are ready for the printer (CP437, CR LF, form feeds).
      argv = {lp, "-s", "-o", "raw"};
      break;
    }
  }
  int error = 0;
  std::optional<ChildCommand> started = ChildCommand::start(argv, error);
  if (!started) {
    failure = name() + ": cannot start: " + std::strerror(error);
    return false;
  }
  command_.emplace(std::move(*started));
  return true;
}

DosResult HostPrinter::write(const uint8_t* bytes, uint16_t count, std::string& failure) {
  if (count == 0) return {false, 0};
  if (!job_open_) {
    std::string why;
    if (!start_job(why)) job_failure_ = why;
  }
  if (job_failure_) {
    failure = *job_failure_;
    return {true, emu::DOS_ERROR_WRITE_FAULT};
  }
  int error = 0;
  bool written = true;
  if (command_) {
    written = command_->write_all(bytes, count, error);
  } else {
    error = write_fully(fd_, bytes, count);
    written = error == 0;
  }
  if (!written) {
    job_failure_ = reason(name(), error);
    failure = *job_failure_;
    return {true, dos_write_error(error)};
  }
  return {false, count};
}

std::optional<std::string> HostPrinter::end_job() {
  if (!job_open_) return std::nullopt;
  job_open_ = false;
  job_failure_.reset();
  std::optional<std::string> failure;
  if (command_) {
    const ChildCommand::Outcome outcome = command_->finish();
    command_.reset();
    if (!outcome.succeeded) {
      failure = name() + " " + outcome.how;
      if (!outcome.said.empty()) *failure += ": " + outcome.said;
    }
  }
  if (fd_ >= 0) {
    if (close(fd_) != 0 && errno != EINTR) failure = reason(name(), errno);
    fd_ = -1;
  }
  return failure;
}

}  // namespace devices
