/*
 * Runs one program in the terminal and turns its outcome into an exit status. The document, the
 * settings and the terminal are checked before the machine is touched, so a refusal leaves nothing
 * to undo. The machine then gets the image and the host devices, and the program runs while the
 * session holds the terminal. Messages about the run wait until the terminal has been restored.
 */
#include "frontends/runtime/terminal_program.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "devices/host_devices.h"
#include "frontends/runtime/runtime_config.h"
#include "frontends/terminal/front_end.h"
#include "frontends/terminal/terminal_session.h"
#include "platform/emu/machine.h"

namespace terminal {
namespace {

constexpr int EXIT_CANNOT_START = 2;
constexpr int EXIT_INTERNAL_FAULT = 70;

std::string_view slot_program_name(uint16_t program) {
  switch (static_cast<SlotProgram>(program)) {
    case SlotProgram::pageview: return "pageview";
    case SlotProgram::listview: return "listview";
    case SlotProgram::listprint: return "listprint";
  }
  // Reached when the slot's mark is none of the three programs, as it may be in a damaged slot;
  // messages still need a name then.
  return "lesomatik";
}

void say(const std::string& name, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", name.c_str(), text.c_str());
}

}  // namespace

int run_terminal_program(int argc, char** argv, const volatile NativeSlot& slot, void (*entry)()) {
  const std::string name =
      program_name(argc > 0 ? argv[0] : nullptr, slot_program_name(slot.program));

  SlotDocument document;
  switch (read_slot(slot, document)) {
    case SlotState::empty:
      say(name, "this runtime carries no document; make a program with docbuild");
      return EXIT_CANNOT_START;
    case SlotState::damaged:
      say(name, "the document in this program is damaged; make the program again with docbuild");
      return EXIT_CANNOT_START;
    case SlotState::document: break;
  }

  std::string error;
  const std::optional<RuntimeConfig> config =
      read_config(std::getenv("LESOMATIK_VIDEO"), std::getenv("LESOMATIK_MOUSE"), error);
  if (!config) {
    say(name, error);
    return EXIT_CANNOT_START;
  }
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    say(name, "standard input and standard output must be a terminal");
    return EXIT_CANNOT_START;
  }

  emu::Machine& machine = emu::machine();
  machine.reset(config->display, config->mouse);
  machine.load_image(std::move(document.image), document.records_start);
  const std::unique_ptr<emu::Devices> devices = devices::make_host_devices();
  machine.devices = devices.get();

  // Stays empty if the run throws, which sets fault, or if run_program returns without an exit,
  // which is told as a lost terminal.
  std::optional<emu::ProgramExit> ended;
  std::string fault;
  try {
    TerminalSession session(STDIN_FILENO, STDOUT_FILENO, config->mouse);
    FrontEnd front_end(machine, session,
                       erases_in_background(std::getenv("STY"), std::getenv("TMUX")));
    front_end.attach();
    try {
      // The inner try keeps a fault in the run apart from a failure to set up the terminal: the
      // first still passes through restore() and gives 70, the second gives 2.
      ended = emu::run_program(entry);
    } catch (const std::exception& e) {
      fault = e.what();
    }
    // Cleared while front_end still exists, since the machine outlasts this block.
    machine.on_input_wanted = nullptr;
    session.restore();
  } catch (const std::exception& e) {  // the terminal could not be set up
    say(name, std::string("cannot use the terminal: ") + e.what());
    return EXIT_CANNOT_START;
  }
  int status = 0;
  const std::vector<std::string> failures = machine.devices->finish();
  for (const std::string& line : failures) say(name, line);
  // Tested before ended, which is empty after a fault too.
  if (!fault.empty()) {
    say(name, "internal fault: " + fault);
    status = EXIT_INTERNAL_FAULT;
  } else if (!ended) {
    say(name, "the terminal has gone away");
    status = 1;
  } else {
    status = ended->code;
    const std::string failure = machine.devices->last_failure();
    if (ended->code == 1 && !failure.empty()) say(name, "DOS Fehler ! " + failure);
  }
  // A device failure overrides the program's own code, so an exit with 0 becomes 1, but an
  // internal fault keeps its 70.
  if (!failures.empty() && fault.empty()) status = 1;
  // The host devices are destroyed on return, so the machine must stop pointing at them first.
  machine.devices = &machine.memory;
  return status;
}

}  // namespace terminal
