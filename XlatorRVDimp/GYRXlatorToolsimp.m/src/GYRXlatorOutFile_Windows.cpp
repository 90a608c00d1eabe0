// The operating-system side of file channels, and the thread's decimal point,
// on Windows.
#include "GYRXlatorOutFile.h"

#include <algorithm>
#include <clocale>
#include <new>

#include <windows.h>

#include "GYRFilePath.h"
#include "GYRXlatorFastFormat.h"

namespace {

// What a handle of the seam stands for: the system's handle, and the lock that
// lets one write at a time through it, so that every print lands whole and in
// order whatever the system makes of concurrent writes on one handle (Wine
// does not keep them apart).
struct WindowsFile {
  HANDLE handle;
  SRWLOCK writing = SRWLOCK_INIT;
};

WindowsFile& File(std::intptr_t handle) {
  return *reinterpret_cast<WindowsFile*>(handle);
}

class WriteLock {
public:
  explicit WriteLock(SRWLOCK& lock) : _lock(lock) { AcquireSRWLockExclusive(&_lock); }
  ~WriteLock() { ReleaseSRWLockExclusive(&_lock); }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

private:
  SRWLOCK& _lock;
};

// The most one WriteFile takes; a longer text is written in parts.
constexpr std::size_t kMaxWrite = std::size_t{1} << 30;

// Every other opener may read, write, rename or delete the file meanwhile, as
// on POSIX systems.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

} // namespace

std::intptr_t XlatorFileOpen(const char* path) {
  // The path is UTF-8, like every text of the platform (not the ANSI code page).
  const std::filesystem::path name = GYRFilePath(path);
  if (name.empty()) return kXlatorNoFile;
  const HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return kXlatorNoFile;
  WindowsFile* file = new (std::nothrow) WindowsFile{handle};
  if (!file) {
    CloseHandle(handle);
    return kXlatorNoFile;
  }
  return reinterpret_cast<std::intptr_t>(file);
}

bool XlatorFileIdOf(std::intptr_t handle, XlatorFileId& id) {
  const HANDLE file = File(handle).handle;
  // The 128-bit identity where the file system has one (ReFS numbers do not fit
  // in 64 bits), else the volume and the 64-bit index.
  FILE_ID_INFO wide{};
  if (GetFileInformationByHandleEx(file, FileIdInfo, &wide, sizeof wide)) {
    std::uint64_t halves[2];
    static_assert(sizeof halves == sizeof wide.FileId.Identifier, "a file identity is 128 bits");
    std::copy_n(wide.FileId.Identifier, sizeof halves, reinterpret_cast<BYTE*>(halves));
    id.device = wide.VolumeSerialNumber;
    id.inode = halves[0];
    id.inodeHigh = halves[1];
    return true;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info)) return false;
  id.device = info.dwVolumeSerialNumber;
  id.inode = static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
  id.inodeHigh = 0;
  return true;
}

void XlatorFileTruncate(std::intptr_t handle) {
  LARGE_INTEGER size{};
  if (GetFileSizeEx(File(handle).handle, &size) && size.QuadPart == 0) return; // already empty
  FILE_END_OF_FILE_INFO end{};
  (void)SetFileInformationByHandle(File(handle).handle, FileEndOfFileInfo, &end, sizeof end);
}

bool XlatorFileWrite(std::intptr_t handle, const char* text, std::size_t bytes) {
  WindowsFile& file = File(handle);
  const WriteLock lock(file.writing);
  while (bytes > 0) {
    // An offset of all ones writes at the end of the file, whoever wrote last:
    // the append of a POSIX O_APPEND descriptor.
    OVERLAPPED atEnd{};
    atEnd.Offset = 0xFFFFFFFF;
    atEnd.OffsetHigh = 0xFFFFFFFF;
    DWORD written = 0;
    const DWORD part = static_cast<DWORD>(std::min(bytes, kMaxWrite));
    if (!WriteFile(file.handle, text, part, &written, &atEnd) || written == 0) return false;
    text += written;
    bytes -= written;
  }
  return true;
}

void XlatorFileClose(std::intptr_t handle) {
  WindowsFile* file = &File(handle);
  CloseHandle(file->handle);
  delete file;
}

// localeconv answers for the calling thread's own locale here.
bool XlatorDecimalPointIsDot() noexcept {
  const char* radix = std::localeconv()->decimal_point;
  return radix && radix[0] == '.' && radix[1] == 0;
}
