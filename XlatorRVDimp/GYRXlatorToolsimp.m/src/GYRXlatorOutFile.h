// GYRXlatorOutFile.h - the file behind file channels; not exported.
//
// Every channel of the process that opens a file while other channels hold it
// shares their GYRXlatorOutFile, so no channel empties what another is writing
// and their lines reach the file in the order they were printed. An opening
// while no channel holds the file empties it. Each print is one write of the
// whole text.
//
// The operating system is reached only through the XlatorFile* functions below
// and XlatorDecimalPointIsDot (GYRXlatorFastFormat.h), defined for each system
// in a source of its own: GYRXlatorOutFile_Posix.cpp, GYRXlatorOutFile_Windows.cpp
// (the build takes one). A path is a UTF-8 text,
// as every text of the platform (Windows: handed to the system as UTF-16).
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <tuple>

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

// Which file an open handle is, whatever path it was opened by: its device (a
// volume on Windows) and its number there, which on Windows may take 128 bits.
struct XlatorFileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t inodeHigh = 0;
  bool operator<(const XlatorFileId& other) const {
    return std::tie(device, inode, inodeHigh) < std::tie(other.device, other.inode, other.inodeHigh);
  }
};

// Opens for writing at the end, creating the file when it is missing (POSIX:
// mode 0666 less the process's umask; Windows: the folder's default access);
// every write lands at the end of the file, even after other processes wrote.
// kXlatorNoFile on failure. No lock towards other openers; not inherited by
// child processes.
std::intptr_t XlatorFileOpen(const char* path);
bool XlatorFileIdOf(std::intptr_t handle, XlatorFileId& id);
// Empties the file; a file that cannot be emptied (a device) is left as it is,
// and so is one already empty (its times too).
void XlatorFileTruncate(std::intptr_t handle);
// Writes all bytes, going on after short writes and interruptions; false on failure.
bool XlatorFileWrite(std::intptr_t handle, const char* text, std::size_t bytes);
void XlatorFileClose(std::intptr_t handle);
