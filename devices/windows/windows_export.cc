// SPDX-License-Identifier: MIT
#include "devices/windows/windows_export.h"

#include <cctype>

#include "devices/windows/windows_text.h"
#include "platform/emu/machine.h"

namespace devices {
namespace {

// toupper is undefined for negative values, which a plain char can have for bytes from 0x80 up,
// hence the cast to unsigned char.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Windows takes a device name with an extension for the device too, so only the part before the
// first dot counts: "nul.txt" is NUL.
bool device_name(const std::string& name) {
  const std::string base = upper(name.substr(0, name.find('.')));
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  // The length is tested first, which makes base[3] valid. COM1 to COM9 and LPT1 to LPT9 match;
  // "COM0" and "COMMON" do not.
  return base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) &&
         base[3] >= '1' && base[3] <= '9';
}

// Writes in pieces of at most 1 MiB, so 2.5 MiB take at least three calls. Empty text succeeds
// without a call. After a failure the earlier pieces stay in the file.
bool write_all(HANDLE handle, const std::string& text, DWORD& error) {
  size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - done, 1u << 20));
    // A call that succeeds but writes nothing counts as a failure, or the loop would never end. It
    // may leave no error code, so one is put in its place.
    if (!WriteFile(handle, text.data() + done, chunk, &written, nullptr) || written == 0) {
      error = GetLastError();
      if (error == ERROR_SUCCESS) error = ERROR_WRITE_FAULT;
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace

// Without separators and colons a name cannot lead out of the current directory or to another
// drive. Two dots are refused anywhere, so "a..b" is not taken either.
bool plain_windows_name(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\:*?\"<>|") == std::string::npos &&
         name.find("..") == std::string::npos && name != "." && !device_name(name);
}

DosResult WindowsExportFiles::create(const char* raw_name, std::string& failure) {
  const std::string name = raw_name;
  if (!plain_windows_name(name)) {
    failure = "\"" + name + "\": not a plain file name; nothing created";
    return {true, emu::DOS_ERROR_ACCESS_DENIED};
  }
  const std::wstring wanted = wide(name);
  wchar_t full[MAX_PATH * 2];
  // Returns 0 on failure, the length without the final null on success, and the size needed where
  // the buffer is too small. A result of MAX_PATH * 2 or more therefore means that full was not
  // filled.
  const DWORD length = GetFullPathNameW(wanted.c_str(), MAX_PATH * 2, full, nullptr);
  if (length == 0 || length >= MAX_PATH * 2) {
    const DWORD error = length == 0 ? GetLastError() : ERROR_FILENAME_EXCED_RANGE;
    failure = name + ": " + system_message(error);
    return {true, dos_create_error(error)};
  }
  const std::wstring path(full, length);

  // Remembered for close, which replaces an existing file in another way than it names a new one.
  bool replacing = false;
  // The target is looked at before the temporary file is made, so a refused name leaves nothing on
  // the disk.
  const DWORD existing = GetFileAttributesW(path.c_str());
  if (existing != INVALID_FILE_ATTRIBUTES) {
    if (existing & FILE_ATTRIBUTE_DIRECTORY) {
      failure = name + ": is a folder; nothing created";
      return {true, emu::DOS_ERROR_ACCESS_DENIED};
    }
    if (existing & FILE_ATTRIBUTE_REPARSE_POINT) {
      failure = name + ": is a link; not replaced";
      return {true, emu::DOS_ERROR_ACCESS_DENIED};
    }
    // A read-only file stays, as it does under DOS.
    if (existing & FILE_ATTRIBUTE_READONLY) {
      failure = name + ": is read-only; not replaced";
      return {true, emu::DOS_ERROR_ACCESS_DENIED};
    }
    replacing = true;
  } else if (const DWORD error = GetLastError();
             error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
    failure = name + ": " + system_message(error);
    return {true, dos_create_error(error)};
  }

  const size_t slash = path.find_last_of(L'\\');
  // Keeps the backslash: "C:\work\OUT.TXT" gives "C:\work\". The temporary file has to lie on the
  // target's volume for the replacement in close.
  const std::wstring folder = slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::wstring temporary;
  DWORD error = ERROR_SUCCESS;
  for (unsigned attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    // For OUT.TXT in process 1234 the first try is "~OUT.TXT.1234-0.tmp"; the last number grows
    // while names are taken.
    temporary = folder + L"~" + wanted + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(attempt) + L".tmp";
    // CREATE_NEW fails on an existing file instead of emptying it, and the share mode 0 keeps
    // others from opening the file while it is written.
    handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      error = GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
  }
  if (handle == INVALID_HANDLE_VALUE) {
    failure = name + ": " + system_message(error);
    return {true, dos_create_error(error)};
  }
  const uint16_t dos_handle = next_handle_++;
  // Each file has its own encoder, kept from write to write, because close still asks it for the
  // last of the text.
  open_.emplace(dos_handle, OpenFile{name, path, temporary, handle, replacing,
                                     TextEncoder(text_ == TextMode::dos ? TextForm::dos_bytes
                                                                        : TextForm::windows_text),
                                     false});
  return {false, dos_handle};
}

DosResult WindowsExportFiles::write(uint16_t handle, const uint8_t* bytes, uint16_t count,
                                    std::string& failure) {
  const auto found = open_.find(handle);
  if (found == open_.end()) return {true, emu::DOS_ERROR_INVALID_HANDLE};
  OpenFile& file = found->second;
  // After one failed write the content has a gap, so later writes are refused and close will not
  // put the file in place.
  if (file.failed) {
    failure = file.name + ": an earlier write failed";
    return {true, emu::DOS_ERROR_WRITE_FAULT};
  }
  const std::string text =
      file.encoder.encode(std::string_view(reinterpret_cast<const char*>(bytes), count));
  DWORD error = ERROR_SUCCESS;
  if (!write_all(file.handle, text, error)) {
    file.failed = true;
    failure = file.name + ": " + system_message(error);
    return {true, dos_write_error(error)};
  }
  // The program gets the count of its own bytes, not the length of the encoded text, which can
  // differ.
  return {false, count};
}

DosResult WindowsExportFiles::close(uint16_t handle, std::string& failure) {
  const auto found = open_.find(handle);
  if (found == open_.end()) return {true, emu::DOS_ERROR_INVALID_HANDLE};
  // Taken out of the table first, so the DOS handle is gone however the close ends; a second close
  // gets an invalid handle.
  OpenFile file = std::move(found->second);
  open_.erase(found);
  if (file.failed) {
    failure = file.name + ": not written, an earlier write failed";
    discard(file);
    return {true, emu::DOS_ERROR_WRITE_FAULT};
  }
  DWORD error = ERROR_SUCCESS;
  bool done = write_all(file.handle, file.encoder.finish(), error);
  // The content is flushed before the file gets its name, so that a full disk or a device error
  // still leaves the old file.
  if (done && !FlushFileBuffers(file.handle)) done = false, error = GetLastError();
  // Closed before the move: the handle shares nothing, so the file could not be renamed while it
  // is open.
  CloseHandle(file.handle);
  file.handle = INVALID_HANDLE_VALUE;
  if (done) {
    // A replaced file keeps its attributes, its permissions and its creation time.
    if (file.replacing) {
      done = ReplaceFileW(file.path.c_str(), file.temporary.c_str(), nullptr,
                          REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    } else {
      // The temporary file was created hidden, and the export would stay hidden under its own
      // name.
      SetFileAttributesW(file.temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
      // Without the flag to replace, this fails if the name has been taken since create; that file
      // stays and the new content is dropped.
      done = MoveFileExW(file.temporary.c_str(), file.path.c_str(), MOVEFILE_WRITE_THROUGH);
    }
    // Read at once, as the DeleteFileW below could change the error code.
    if (!done) error = GetLastError();
  }
  if (!done) {
    DeleteFileW(file.temporary.c_str());
    failure = file.name + ": " + system_message(error);
    return {true, dos_write_error(error)};
  }
  return {false, 0};
}

void WindowsExportFiles::discard(OpenFile& file) {
  if (file.handle != INVALID_HANDLE_VALUE) CloseHandle(file.handle);
  file.handle = INVALID_HANDLE_VALUE;
  DeleteFileW(file.temporary.c_str());
}

std::vector<std::string> WindowsExportFiles::discard_open() {
  std::vector<std::string> lines;
  for (auto& [handle, file] : open_) {
    // A failed file gets no line, since the program was told of it when the write failed; its
    // temporary file is deleted all the same.
    if (!file.failed)
      lines.push_back(file.name + ": not written, the program ended before closing it");
    discard(file);
  }
  open_.clear();
  return lines;
}

}  // namespace devices
