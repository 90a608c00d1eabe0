// The files of file channels, shared by every channel of the process on one file.
#include "GYRXlatorOutFile.h"

#include <iterator>
#include <map>
#include <mutex>

namespace {

// The files that channels hold open, by identity, so that two spellings of one
// path share too. Only live files are kept: an identity is never reused while
// a handle holds the file open.
struct OpenFiles {
  std::mutex mutex;
  std::map<XlatorFileId, std::weak_ptr<GYRXlatorOutFile>> files;

  void ForgetClosed() {
    for (auto it = files.begin(); it != files.end();)
      it = it->second.expired() ? files.erase(it) : std::next(it);
  }
};

// Never destroyed: channels may be destroyed by other libraries' exit code.
OpenFiles& Files() {
  static auto* open = new OpenFiles;
  return *open;
}

} // namespace

std::shared_ptr<GYRXlatorOutFile> GYRXlatorOutFile::Open(const char* path) {
  OpenFiles& open = Files();
  std::lock_guard<std::mutex> lock(open.mutex);
  const std::intptr_t handle = XlatorFileOpen(path);
  if (handle == kXlatorNoFile) return Unopened();
  XlatorFileId id;
  if (!XlatorFileIdOf(handle, id)) {
    XlatorFileClose(handle);
    return Unopened();
  }
  open.ForgetClosed();
  std::weak_ptr<GYRXlatorOutFile>& entry = open.files[id];
  if (std::shared_ptr<GYRXlatorOutFile> live = entry.lock()) {
    XlatorFileClose(handle);
    return live;
  }
  XlatorFileTruncate(handle);
  std::shared_ptr<GYRXlatorOutFile> file(new GYRXlatorOutFile(handle));
  entry = file;
  return file;
}

std::shared_ptr<GYRXlatorOutFile> GYRXlatorOutFile::Unopened() {
  return std::shared_ptr<GYRXlatorOutFile>(new GYRXlatorOutFile(kXlatorNoFile));
}

GYRXlatorOutFile::~GYRXlatorOutFile() {
  if (_handle != kXlatorNoFile) XlatorFileClose(_handle);
}

void GYRXlatorOutFile::Write(const char* text, std::size_t bytes) {
  if (_handle == kXlatorNoFile || _failed.load(std::memory_order_relaxed)) return;
  if (!XlatorFileWrite(_handle, text, bytes)) _failed.store(true, std::memory_order_relaxed);
}
