// The printer (handle 4) and the export files of the programs on a Unix host.
#pragma once

#include <memory>

#include "platform/emu/machine.h"

namespace devices {

// Handle 4 goes where LESOMATIK_PRINTER says ("|command" through /bin/sh -c, else a file or
// device path opened for appending; unset: the system spooler `lp`, and no printer when there is
// none). Created files lie in the current directory and appear only when closed.
std::unique_ptr<emu::Devices> make_host_devices();

}  // namespace devices
