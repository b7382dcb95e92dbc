// SPDX-License-Identifier: MIT
#include "frontends/runtime/program_shell.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "cp437/escaped_text.h"
// The devices of the system the runtime is built for: the same settings and entry on each.
#ifdef _WIN32
#include "devices/windows/windows_devices.h"
#else
#include "devices/fatal_signals.h"
#include "devices/host_devices.h"
#endif
#include "docimage/document_image.h"
#include "frontends/runtime/command_line.h"
#include "frontends/runtime/exit_report.h"
#include "frontends/runtime/slot_document.h"

namespace runtime {
namespace {

class Messages {
 public:
  explicit Messages(std::string name) : name_(std::move(name)) {}
  // A message holds what came from outside (variables' values, file names, what a command
  // said): escaped, none of it reaches the terminal as a control sequence.
  void say(const std::string& line) const {
    const std::string shown = cp437::escaped_text(name_ + ": " + line) + "\n";
    std::fwrite(shown.data(), 1, shown.size(), stderr);
  }

 private:
  std::string name_;
};

// Only the programs with a screen read the display and mouse settings: listprint has neither.
bool has_screen(SlotProgram program) { return program != SlotProgram::listprint; }

// A print job's title for the spooler: the program's name, and the document's (the name its
// text export takes) where the header gives one.
std::string job_title(const std::string& program, const std::vector<uint8_t>& image) {
  DocumentHeader header;
  if (image.size() < HEADER_END) return program;
  std::memcpy(&header, image.data() + HEADER_OFFSET, sizeof header);
  std::string document;
  for (const char ch : header.export_name) {
    if (ch == '\0') break;
    if (ch > ' ' && ch < 0x7F) document += ch;
  }
  return document.empty() ? program : program + " (" + document + ")";
}

// The machine's devices for one run, and the machine's own memory devices again afterwards.
class HostDevicesAttached {
 public:
  HostDevicesAttached(emu::Machine& machine, const devices::HostSettings& settings)
      : machine_(machine), devices_(devices::make_host_devices(settings)) {
    machine_.devices = devices_.get();
  }
  ~HostDevicesAttached() { machine_.devices = &machine_.memory; }
  HostDevicesAttached(const HostDevicesAttached&) = delete;
  HostDevicesAttached& operator=(const HostDevicesAttached&) = delete;

  // Ends the devices' open jobs; what they have to report goes into end.
  void finish(RunEnd& end) {
    end.late_device_failures = devices_->finish();
    end.device_failure = devices_->last_failure();
  }

 private:
  emu::Machine& machine_;
  std::unique_ptr<emu::Devices> devices_;
};

// The program on the machine until it stops, the front end around it.
RunEnd run_with(FrontEnd& front_end, emu::Machine& machine, void (*entry)()) {
  RunEnd end;
  bool out_of_input = false;
  try {
    const std::optional<emu::ProgramExit> exit = emu::run_program(entry);
    if (exit) {
      end.exit_code = exit->code;
    } else {
      out_of_input = true;
    }
  } catch (const std::exception& e) {
    end.fault = e.what();
  }
  end.front_end_failures = front_end.end(machine, out_of_input);
  return end;
}

}  // namespace

int run_shell(const RuntimeProgram& program, int argc, char** argv, const volatile NativeSlot* slot,
              const std::string& slot_refusal, FrontEnd& front_end) {
  const std::string name =
      program_name(argc > 0 ? argv[0] : nullptr, image_check::program_name(program.kind));
  const Messages messages(name);

  // The command line: --help and --version are answered here, before the document is looked
  // at. Every other argument is ignored, as the DOS program ignores its command line.
  if (const std::optional<std::string> answer =
          command_line_answer(program.kind, name, argc, argv)) {
    if (std::fwrite(answer->data(), 1, answer->size(), stdout) != answer->size() ||
        std::fflush(stdout) != 0) {
      messages.say(std::string("standard output: ") + std::strerror(errno));
      return EXIT_FAILED;
    }
    return 0;
  }

  // A file-size limit and a reader that is gone are failed writes, told and exit status 1.
#ifndef _WIN32
  devices::ignore_write_signals();
#endif

  if (slot == nullptr) {
    messages.say(slot_refusal);
    return EXIT_CANNOT_START;
  }
  std::string refusal;
  std::optional<SlotDocument> document = read_slot(*slot, program.kind, refusal);
  if (!document) {
    messages.say(refusal);
    return EXIT_CANNOT_START;
  }

  RuntimeConfig config;
  if (has_screen(program.kind)) {
    std::string error;
    const std::optional<RuntimeConfig> read =
        read_config(std::getenv("LESOMATIK_VIDEO"), std::getenv("LESOMATIK_MOUSE"), error);
    if (!read) {
      messages.say(error);
      return EXIT_CANNOT_START;
    }
    config = *read;
  }
  std::string error;
  const std::optional<devices::HostSettings> device_settings = devices::read_host_settings(
      std::getenv("LESOMATIK_PRINTER"), std::getenv("LESOMATIK_TEXT"), error);
  if (!device_settings) {
    messages.say(error);
    return EXIT_CANNOT_START;
  }
  config.text = device_settings->text;
  devices::HostSettings settings = *device_settings;
  settings.job_title = job_title(name, document->image);
  config.wheel_turns_pages = program.kind == SlotProgram::pageview;
  if (const auto refused = front_end.prepare(config)) {
    messages.say(*refused);
    return EXIT_CANNOT_START;
  }

  emu::Machine& machine = emu::machine();
  machine.reset(config.display, config.mouse);
  machine.load_image(std::move(document->image), document->records_start);
  HostDevicesAttached devices(machine, settings);
  if (const auto refused = front_end.begin(machine)) {
    messages.say(*refused);
    return EXIT_CANNOT_START;
  }
  RunEnd end = run_with(front_end, machine, program.entry);
  devices.finish(end);

  const ExitReport report = exit_report(end, program.kind);
  for (const std::string& line : report.lines) messages.say(line);
  return report.status;
}

}  // namespace runtime
