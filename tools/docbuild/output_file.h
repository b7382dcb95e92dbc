// SPDX-License-Identifier: MIT
// Where a build's result goes, and writing it so that a file appears whole or not at all.
//
// A regular file (or no file) is replaced only once the new content is complete: it is written
// without a name and renamed over the path in one step (devices::ReplacingFile). A character
// device or a FIFO is written directly, as compilers and linkers do, and stays what it is. A
// symbolic link is followed to decide: when it leads to a device or a FIFO, that is written;
// otherwise the link itself is replaced, as the GNU and LLVM linkers replace it, and the file it
// pointed to stays untouched (docbuild says so in a note). "-" is standard output.
#pragma once

#include <stdint.h>
#include <sys/types.h>

#include <optional>
#include <span>
#include <string>

namespace docbuild {

struct OutputPlan {
  enum class Kind { replace, direct, standard_output } kind = Kind::replace;
  std::string path;
  // replace: the path is a symbolic link to this (the link is replaced, not what it names).
  std::optional<std::string> link_target;
};

// Looks at path (without changing anything) and decides how it is written. Throws BuildError
// ("PATH: cannot write: ...") for a path that can take no program: a directory, a block device,
// a socket, standard output on a terminal.
OutputPlan plan_output(const std::string& path);

// Writes bytes as plan says. A replaced file gets mode, less the process's umask. The signals
// that end a process by default are held while a file is being replaced: one that comes meanwhile
// drops the new content (nothing is left, not even a hidden name) and then ends the process as
// it would have. Throws BuildError ("PATH: cannot write: ...") on any failure; a replaced file
// keeps its old content then.
void write_output(const OutputPlan& plan, std::span<const uint8_t> bytes, mode_t mode = 0666);

// Whether writing to path would replace the very file that other names (the document, the
// runtime): the same file, not reached through a link that would itself be replaced.
bool output_replaces(const OutputPlan& plan, const std::string& other);

}  // namespace docbuild
