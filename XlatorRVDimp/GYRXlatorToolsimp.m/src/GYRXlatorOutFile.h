// GYRXlatorOutFile.h - the file behind file channels; not exported.
//
// Every channel of the process that opens a file while other channels hold it
// shares their GYRXlatorOutFile, so no channel empties what another is writing
// and their lines reach the file in the order they were printed. An opening
// while no channel holds the file empties it. Each print is one write of the
// whole text.
//
// The operating system is reached only through the XlatorFile* functions below,
// defined in GYRXlatorOutFile_Posix.cpp.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

class GYRXlatorOutFile {
public:
  // The file at path, shared with every live channel on the same file; never
  // null. A file that cannot be opened gives a stream that takes every print
  // and writes nothing.
  static std::shared_ptr<GYRXlatorOutFile> Open(const char* path);

  ~GYRXlatorOutFile();
  GYRXlatorOutFile(const GYRXlatorOutFile&) = delete;
  GYRXlatorOutFile& operator=(const GYRXlatorOutFile&) = delete;

  // Writes the whole text; after a failed write nothing more is written.
  void Write(const char* text, std::size_t bytes);

private:
  explicit GYRXlatorOutFile(std::intptr_t handle) : _handle(handle) {}
  static std::shared_ptr<GYRXlatorOutFile> Unopened();

  const std::intptr_t _handle;
  std::atomic<bool> _failed{false};
};

// ---- the operating-system side ---------------------------------------------

constexpr std::intptr_t kXlatorNoFile = -1;

// Which file an open handle is, whatever path it was opened by.
struct XlatorFileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator<(const XlatorFileId& other) const {
    return device != other.device ? device < other.device : inode < other.inode;
  }
};

// Opens for writing at the end, creating the file (with the process's umask)
// when it is missing; kXlatorNoFile on failure. No lock towards other openers.
std::intptr_t XlatorFileOpen(const char* path);
bool XlatorFileIdOf(std::intptr_t handle, XlatorFileId& id);
// Empties the file; a file that cannot be emptied (a device) is left as it is.
void XlatorFileTruncate(std::intptr_t handle);
// Writes all bytes, going on after short writes and interruptions; false on failure.
bool XlatorFileWrite(std::intptr_t handle, const char* text, std::size_t bytes);
void XlatorFileClose(std::intptr_t handle);
