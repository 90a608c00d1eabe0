// The RAII helpers of the test suites.
#include "GYRTestSupport.h"

#include <stdexcept>

#include "GYRTestPlatform.h"

namespace gyrtest {

namespace {

// Absolute, so that no test depends on the working folder.
std::filesystem::path TempBase() {
  // An empty GYR_TEST_TMPDIR counts as unset.
  if (const char* root = std::getenv("GYR_TEST_TMPDIR"); root && *root)
    return std::filesystem::absolute(root);
  std::error_code error;
  const std::filesystem::path system = std::filesystem::temp_directory_path(error);
  if (!error && platform::IsUsableFolder(system)) return std::filesystem::absolute(system);
  return "/tmp";
}

// Removed at exit by the process that made it, not by a forked child.
struct ProcessFolder {
  ProcessFolder() : owner(platform::ProcessId()) {
    const std::filesystem::path base = TempBase();
    std::error_code ignored;
    // A failure here is left to MakeUniqueFolder, which on Windows throws when it cannot create
    // its folder below base.
    std::filesystem::create_directories(base, ignored);
    path = platform::MakeUniqueFolder(base, "gyrtest-");
  }
  ~ProcessFolder() {
    std::error_code ignored;
    if (platform::ProcessId() == owner) std::filesystem::remove_all(path, ignored);
  }

  std::filesystem::path path;
  int owner;
};

} // namespace

const std::filesystem::path& ProcessTempDir() {
  // Built once, on the first call, even when threads race for it; a later change of
  // GYR_TEST_TMPDIR has no effect.
  static const ProcessFolder folder;
  return folder.path;
}

void SetEnv(const char* name, const char* value) {
  platform::SetEnv(name, value);
}

int ProcessId() {
  return platform::ProcessId();
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : _name(name), _old(platform::GetEnv(name)) {
  platform::SetEnv(name, value);
}

ScopedEnv::~ScopedEnv() {
  // An empty _old unsets the variable again, while an old value of "" is put back as an empty
  // value.
  platform::SetEnv(_name.c_str(), _old ? _old->c_str() : nullptr);
}

ScopedUmask::ScopedUmask(mode_t mask) : _old(platform::SetUmask(mask)) {}

ScopedUmask::~ScopedUmask() {
  platform::SetUmask(_old);
}

TempDir::TempDir() : _path(platform::MakeUniqueFolder(ProcessTempDir(), "dir-")) {}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have taken its own rights to the folder away, and without them remove_all could not
  // delete the entries.
  std::filesystem::permissions(_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                               ignored);
  std::filesystem::remove_all(_path, ignored);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string DetourInto(const std::filesystem::path& folder, const std::filesystem::path& target) {
  std::filesystem::path detour;
  // The links are resolved because ".." climbs from a link's destination: if /tmp leads to
  // /private/tmp, target /work/t gives "../../work/t".
  for (const auto& part : std::filesystem::weakly_canonical(folder).relative_path())
    if (!part.empty()) detour /= "..";
  return (detour / std::filesystem::absolute(target).relative_path()).generic_u8string();
}

std::string UnwritableFolderIn(const TempDir& dir) {
  if (platform::PermissionBitsApply()) {
    const std::string locked = dir.file("locked");
    std::filesystem::create_directory(std::filesystem::u8path(locked));
    std::filesystem::permissions(std::filesystem::u8path(locked),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    return locked;
  }
  const std::string file = dir.file("a-file-not-a-folder");
  // The temporary stream closes at the end of this statement, so the file exists before the path
  // is returned.
  std::ofstream(std::filesystem::u8path(file)) << "a regular file";
  return file + "/locked";
}

RedirectedStream::RedirectedStream(FILE* stream, const std::string& path, Mode mode) : _stream(stream) {
  // Text still buffered belongs to the old destination, so it has to leave before the descriptor
  // changes.
  std::fflush(_stream);
  _saved = platform::RedirectStream(_stream, path, mode == kReadOnly);
}

RedirectedStream::~RedirectedStream() {
  // Flushed while the descriptor still points at the file, or the rest would land in the restored
  // stream. The error is cleared afterwards because this flush itself fails under kReadOnly.
  std::fflush(_stream);
  std::clearerr(_stream);
  platform::RestoreStream(_stream, _saved);
}

// Relies on the member order: the folder exists before the redirection opens a file in it, and on
// destruction the stream is restored before the folder is removed.
CapturedStream::CapturedStream(FILE* stream)
    : _stream(stream), _path(_dir.file("captured")), _redirected(stream, _path, RedirectedStream::kWrite) {}

CapturedStream::~CapturedStream() = default;

std::string CapturedStream::Text() {
  std::fflush(_stream);
  return Unflushed();
}

std::string CapturedStream::Unflushed() const {
  return ReadFile(_path);
}

} // namespace gyrtest
