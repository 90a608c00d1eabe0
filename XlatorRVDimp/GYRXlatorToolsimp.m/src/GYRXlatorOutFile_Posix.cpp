// The operating-system side of file channels, and the thread's decimal point,
// on POSIX systems.
#include "GYRXlatorOutFile.h"

#include <cerrno>

#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include "GYRXlatorFastFormat.h"

namespace {

int Fd(std::intptr_t handle) {
  return static_cast<int>(handle);
}

} // namespace

std::intptr_t XlatorFileOpen(const char* path) {
  int fd;
  do
    fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  return fd < 0 ? kXlatorNoFile : fd;
}

bool XlatorFileIdOf(std::intptr_t handle, XlatorFileId& id) {
  struct stat st {};
  if (::fstat(Fd(handle), &st) != 0) return false;
  id.device = static_cast<std::uint64_t>(st.st_dev);
  id.inode = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

// An empty file is left untouched: emptying it would change nothing but its
// times, and on ext4 a file emptied and then written is flushed to the disk
// when it is closed (its guard for files replaced by truncation), a write-back
// per new trace file.
void XlatorFileTruncate(std::intptr_t handle) {
  struct stat st {};
  if (::fstat(Fd(handle), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) return;
  (void)::ftruncate(Fd(handle), 0);
}

bool XlatorFileWrite(std::intptr_t handle, const char* text, std::size_t bytes) {
  while (bytes > 0) {
    const ssize_t written = ::write(Fd(handle), text, bytes);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text += written;
    bytes -= static_cast<std::size_t>(written);
  }
  return true;
}

void XlatorFileClose(std::intptr_t handle) {
  ::close(Fd(handle));
}

// The calling thread's locale (uselocale) answers, without the result that
// localeconv shares between threads here (and at a third of its cost).
bool XlatorDecimalPointIsDot() noexcept {
  const char* radix = nl_langinfo(RADIXCHAR);
  return radix && radix[0] == '.' && radix[1] == 0;
}
