// SPDX-License-Identifier: MIT
#include "frontends/runtime/own_file_slot.h"

#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace runtime {
namespace {

// Finds the image slot in the program's own executable through the ELF section table and copies it
// into the caller's NativeSlot. read_own_slot gets a descriptor and hands it to read_slot_section,
// which takes the table's place from the file header, then loads the table, then the section
// names, and last looks for SLOT_SECTION. The table, the names and the slot are compared with the
// file size before they are read, so that a shortened file is told apart from one that is not of
// the expected form.
uint64_t le(const uint8_t* bytes, int count) {
  uint64_t value = 0;
  // Starts at the last byte, the most significant: 34h 12h gives 12h, then 1234h.
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

// pread may return fewer bytes than asked, so this loops until count is used up. An interrupted
// call is repeated; end of file before the last byte counts as failure.
bool read_at(int fd, void* into, size_t count, uint64_t offset) {
  auto* next = static_cast<uint8_t*>(into);
  while (count > 0) {
    const ssize_t got = ::pread(fd, next, count, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    next += got;
    count -= static_cast<size_t>(got);
    offset += static_cast<uint64_t>(got);
  }
  return true;
}

std::string cut_short(uint64_t size, uint64_t needed) {
  return "this program's file is cut short (it ends at byte " + std::to_string(size) +
         ", its parts run to byte " + std::to_string(needed) +
         "): it was not copied or downloaded whole; fetch it again";
}

}  // namespace

bool read_slot_section(int fd, NativeSlot& slot, std::string& refusal) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    refusal = std::string("cannot read its own file: ") + std::strerror(errno);
    return false;
  }
  const uint64_t size = static_cast<uint64_t>(info.st_size);
  uint8_t header[64];
  // After the ELF magic, 02h means 64-bit and 01h little-endian, which the offsets below and le()
  // rely on. The literal is split because the E would otherwise be read as a hex digit of \x7f.
  if (!read_at(fd, header, sizeof header, 0) || std::memcmp(header,
                                                            "\x7f"
                                                            "ELF\x02\x01",
                                                            6) != 0) {
    refusal = "its own file is not the 64-bit ELF program it runs";
    return false;
  }
  const uint64_t table = le(header + 0x28, 8);
  const uint64_t entry_size = le(header + 0x3A, 2);
  const uint64_t entries = le(header + 0x3C, 2);
  const uint64_t names_index = le(header + 0x3E, 2);
  const uint64_t table_end = table + entry_size * entries;
  // The section table comes last: a file that lacks it was cut, wherever.
  if (table_end > size) {
    refusal = cut_short(size, table_end);
    return false;
  }
  std::vector<uint8_t> sections(static_cast<size_t>(entry_size * entries));
  // field() reads up to byte 28h of an entry and uses names_index unchecked, so both must be
  // settled before its first call.
  if (entry_size < 64 || names_index >= entries ||
      !read_at(fd, sections.data(), sections.size(), table)) {
    refusal = "its own file has no section table that can be read";
    return false;
  }
  const auto field = [&](uint64_t index, int at, int count) {
    return le(sections.data() + index * entry_size + static_cast<uint64_t>(at), count);
  };
  const uint64_t names_at = field(names_index, 0x18, 8), names_size = field(names_index, 0x20, 8);
  if (names_at + names_size > size || names_size > (1u << 20)) {
    refusal = cut_short(size, names_at + names_size);
    return false;
  }
  // The extra zero byte ends the last name for strcmp even where the file does not.
  std::vector<char> names(static_cast<size_t>(names_size) + 1, '\0');
  if (!read_at(fd, names.data(), static_cast<size_t>(names_size), names_at)) {
    refusal = "its own file's section names cannot be read";
    return false;
  }
  for (uint64_t i = 0; i < entries; ++i) {
    const uint64_t name = field(i, 0x00, 4);
    // The offset is checked before strcmp uses it; an entry with a bad one is passed over, not
    // refused.
    if (name >= names_size || std::strcmp(names.data() + name, SLOT_SECTION) != 0) continue;
    const uint64_t at = field(i, 0x18, 8), length = field(i, 0x20, 8);
    // The section is read straight over the struct, so its length must match exactly: 28 + 65280 =
    // 65308 bytes.
    if (length != sizeof(NativeSlot)) {
      refusal = "its image slot has " + std::to_string(length) + " bytes, not " +
                std::to_string(sizeof(NativeSlot));
      return false;
    }
    if (at + length > size) {
      refusal = cut_short(size, at + length);
      return false;
    }
    if (!read_at(fd, &slot, sizeof slot, at)) {
      refusal = std::string("cannot read its own file: ") + std::strerror(errno);
      return false;
    }
    return true;
  }
  refusal = "its own file has no image slot";
  return false;
}

bool read_own_slot(NativeSlot& slot, std::string& refusal) {
  int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // No /proc, as in an empty root: the path the program was started by.
    const char* started_as = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    if (started_as != nullptr) fd = ::open(started_as, O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) {
    refusal = std::string("cannot read its own file: ") + std::strerror(errno);
    return false;
  }
  // Kept in a variable so that the descriptor is closed on failure too.
  const bool read = read_slot_section(fd, slot, refusal);
  ::close(fd);
  return read;
}

}  // namespace runtime
