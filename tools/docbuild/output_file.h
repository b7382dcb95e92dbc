// Writing a result so that it appears whole or not at all.
#pragma once

#include <stdint.h>
#include <sys/types.h>

#include <span>
#include <string>

namespace docbuild {

// Writes bytes to a new file beside path and renames it to path once it is complete and flushed
// to disk, so a failed run leaves the old file (or none) in place. The new file gets mode, less
// the process's umask. Throws BuildError ("PATH: cannot write: ...") on any failure.
void write_file_atomically(const std::string& path, std::span<const uint8_t> bytes,
                           mode_t mode = 0666);

}  // namespace docbuild
