// listprint in a Unix console: the document from the image slot, the title and question on
// stdout, the answer from the terminal or piped input, the printout through the host's printer.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "devices/host_devices.h"
#include "docimage/document_image.h"
#include "frontends/console/console_io.h"
#include "frontends/runtime/native_slot.h"
#include "frontends/runtime/slot_image.h"
#include "listprint/listprint.h"
#include "platform/emu/machine.h"

// docbuild writes the document into this slot of a copy of the executable.
extern "C" {
__attribute__((used, aligned(16)))
NativeSlot lesomatik_image_slot = {"LESOMATIK-SLOT1",
                                   IMAGE_SLOT_CAPACITY,
                                   0,
                                   HEADER_END,
                                   static_cast<uint16_t>(SlotProgram::listprint),
                                   {}};
}

namespace {

void report(const char* program, const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", program, line.c_str());
}

}  // namespace

int main(int /*argc*/, char** argv) {
  const char* slash = argv[0] ? std::strrchr(argv[0], '/') : nullptr;
  const char* program = slash ? slash + 1 : (argv[0] ? argv[0] : "listprint");

  // The slot's bytes come from the file, not from the compiler's view of its initialiser.
  asm volatile("" : : "r"(&lesomatik_image_slot) : "memory");
  std::string why;
  std::optional<console::SlotImage> image =
      console::slot_image(lesomatik_image_slot, SlotProgram::listprint, why);
  if (!image) {
    report(program, why);
    return 1;
  }

  emu::Machine& machine = emu::machine();
  machine.reset();
  machine.load_image(std::move(image->bytes), image->records_start);
  const std::unique_ptr<emu::Devices> devices = devices::make_host_devices();
  machine.devices = devices.get();

  console::ConsoleOutput output(STDOUT_FILENO);
  console::ConsoleInput input(STDIN_FILENO);
  machine.on_input_wanted = [&] {
    output.flush(machine.console_output);  // the question stands before the key is read
    return input.feed(machine);
  };

  std::optional<emu::ProgramExit> exit;
  try {
    exit = emu::run_program(listprint_main);
  } catch (const emu::Fault& fault) {
    output.flush(machine.console_output);
    devices->finish();
    report(program, std::string("internal error: ") + fault.what());
    return 70;
  }
  output.flush(machine.console_output);
  const std::vector<std::string> late = devices->finish();

  // No exit: the input ended before an answer, which is a no.
  int code = exit ? exit->code : 0;
  if (!late.empty()) {
    for (const std::string& line : late) report(program, line);
    code = 1;
  } else if (code != 0) {
    const std::string why = devices->last_failure();
    report(program, why.empty() ? "a printer write failed" : why);
  }
  for (const auto* failure : {&output.failure(), &input.failure()}) {
    if (*failure) {
      report(program, **failure);
      code = 1;
    }
  }
  return code;
}
