// GYRCX_NRVD.cpp - the native-file debug saver and its reader.
#include "GYRCX_NRVD.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(_WIN32)
#include <io.h>
#endif

#include "GYRFilePath.h"
#include "GYRGeometry.h"
#include "GYRGetEnv.h"
#include "GYRMakePath.h"
#include "GYRModelerBuilder.h"
#include "GYRNRVDReader.h"

namespace {

bool NonEmpty(const char* text) {
  return text && *text;
}

// A text on one line: line feeds and carriage returns become spaces.
void PutOneLine(std::string& out, const char* text) {
  const std::size_t from = out.size();
  out += text ? text : "";
  for (std::size_t i = from; i < out.size(); ++i)
    if (out[i] == '\n' || out[i] == '\r') out[i] = ' ';
}

// "%.17g": std::to_chars with the general format and that precision is defined
// to give printf's characters; printf writes the values that are not finite.
void PutNumber(std::string& out, double value) {
  char buffer[40];
  std::size_t n = 0;
  if (std::isfinite(value)) {
    n = static_cast<std::size_t>(
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17).ptr - buffer);
  } else {
    n = static_cast<std::size_t>(std::snprintf(buffer, sizeof buffer, "%.17g", value));
  }
  out.append(buffer, n);
}

// ---- the system's calls for the native file --------------------------------

// The path names something other than a regular file (a link is not followed).
bool IsOtherThanARegularFile(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status =
      std::filesystem::symlink_status(GYRFilePath(path.c_str()), error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

void RemoveFile(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(GYRFilePath(path.c_str()), ignored);
}

#if defined(_WIN32)
// Windows: by UTF-16 name, in binary, not inherited by child processes.
int OpenForWriting(const std::string& path, bool exclusive) {
  const std::filesystem::path name = GYRFilePath(path.c_str());
  if (name.empty()) return -1;
  return _wopen(name.c_str(),
                _O_WRONLY | _O_CREAT | (exclusive ? _O_EXCL : _O_TRUNC) | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
}

#else
int OpenForWriting(const std::string& path, bool exclusive) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | (exclusive ? O_EXCL : O_TRUNC) | O_CLOEXEC, 0666);
}
#endif

// Takes the place of a file that is there already, on Windows too (where the C
// runtime's rename keeps it).
bool PutInPlaceOf(const std::string& from, const std::string& to) {
  std::error_code error;
  std::filesystem::rename(GYRFilePath(from.c_str()), GYRFilePath(to.c_str()), error);
  return !error;
}

// The native file, written as it is built through one fixed buffer, so a save
// holds no more of it in memory than that buffer. It is written under a
// temporary name beside the file and renamed over it when complete, so a save
// that fails half-way (an error, an exception from the caller's line dump, a
// full disk) leaves the previous file as it was and no partial one. Where no
// file can be made beside it (a folder only the file itself may be written in)
// or the path is not a regular file, it is written in place, as it always was.
class NativeFileWriter {
public:
  explicit NativeFileWriter(std::string path) : _path(std::move(path)) {
    if (!IsOtherThanARegularFile(_path)) {
      static std::atomic<unsigned> serial{0};
      _temporary = _path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
      _fd = OpenForWriting(_temporary, true);
    }
    if (_fd < 0) {
      _temporary.clear();
      _fd = OpenForWriting(_path, false);
    }
    _buffer.reserve(kBufferBytes + kBufferBytes / 4);
  }
  NativeFileWriter(const NativeFileWriter&) = delete;
  NativeFileWriter& operator=(const NativeFileWriter&) = delete;
  ~NativeFileWriter() {
    if (_fd >= 0) ::close(_fd);
    if (!_temporary.empty()) RemoveFile(_temporary);
  }

  bool IsOpen() const noexcept { return _fd >= 0; }
  // The text being built; Flush writes it out once it exceeds the buffer.
  std::string& Text() noexcept { return _buffer; }
  void Flush() {
    if (_buffer.size() >= kBufferBytes) WriteOut();
  }
  // Everything written, the file closed and in place: true; false on any failure.
  bool Commit() {
    WriteOut();
    const int fd = _fd;
    _fd = -1;
    if (::close(fd) != 0) _failed = true;
    if (_failed) return false;
    if (_temporary.empty()) return true;
    if (!PutInPlaceOf(_temporary, _path)) return false;
    _temporary.clear();
    return true;
  }

private:
  static constexpr std::size_t kBufferBytes = 64 * 1024;

  void WriteOut() {
    const char* p = _buffer.data();
    std::size_t left = _buffer.size();
    while (left > 0 && !_failed) {
      const ssize_t n = ::write(_fd, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        _failed = true;
        break;
      }
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    _buffer.clear();
  }

  std::string _path;
  std::string _temporary; // empty when writing in place
  int _fd = -1;
  bool _failed = false;
  std::string _buffer;
};

unsigned int TypeIdOf(const GYRGeometry& geometry) {
  for (unsigned int id : {GYRTypeIdEllipse, GYRTypeIdCircle, GYRTypeIdLine, GYRTypeIdBSplineCurve,
                          GYRTypeIdPLine, GYRTypeIdPCircle, GYRTypeIdPEllipse, GYRTypeIdPBSplineCurve,
                          GYRTypeIdPlane, GYRTypeIdCylinder, GYRTypeIdPoint, GYRTypeIdPointGroup,
                          GYRTypeIdBody, GYRTypeIdDomain, GYRTypeIdVertex, GYRTypeIdEdge, GYRTypeIdFace})
    if (geometry.IsATypeOf(id)) return id;
  return 0;
}

} // namespace

GYRCX_NRVD* GYRCX_NRVD::GetDebug(const char* base, const char*, int) {
  GYRModelerFaultPoint("GYRCX_NRVD::GetDebug");
  if (!NonEmpty(base) || NonEmpty(GYRGetEnv("GYRNRVDDisable"))) return nullptr;
  static std::mutex lock;
  static std::map<std::string, std::unique_ptr<GYRCX_NRVD>> savers;
  std::lock_guard<std::mutex> guard(lock);
  std::unique_ptr<GYRCX_NRVD>& saver = savers[base];
  if (!saver) saver = std::make_unique<GYRCX_NRVD>(base);
  return saver.get();
}

const char* GYRCX_NRVD::GetRecordDirectory() {
  return GYRGetEnv("GYRRecordDir");
}

std::string GYRCX_NRVD::GetFilePath() const {
  const char* directory = GYRGetEnv("GYRNRVDDir");
  if (!NonEmpty(directory)) directory = GetRecordDirectory();
  if (!NonEmpty(directory)) directory = "/tmp";
  return GYRJoinPath(directory, (_base + ".NRVD").c_str());
}

void GYRCX_NRVD::SaveObjects(const GYRListPtrGYRIRVDObject& objects, const char* text, GYRCXDumpOneLine* dump,
                             int) const {
  static const char* const op = "GYRCX_NRVD::SaveObjects";
  GYRModelerFaultPoint(op);
  const std::string path = GetFilePath();
  NativeFileWriter file(path);
  if (!file.IsOpen())
    GYR_MODELER_RAISEF(GYRModelerErrWrite, op, "the file %s cannot be written", path.c_str());
  std::string& out = file.Text();
  out += "NRVD 1\nbase ";
  PutOneLine(out, _base.c_str());
  out += "\ntext ";
  PutOneLine(out, text);
  out += "\ncount " + std::to_string(objects.Size()) + "\n";
  std::string kind;
  std::vector<double> values;
  std::string line;
  for (int i = 1; i <= objects.Size(); ++i) {
    const auto* geometry = dynamic_cast<const GYRGeometry*>(objects[i]);
    char head[64];
    if (!geometry) {
      std::snprintf(head, sizeof head, "object %d null", i);
      line = head;
    } else {
      std::snprintf(head, sizeof head, "object %d %u 0x%x ", i, geometry->GetTag(), TypeIdOf(*geometry));
      line = head;
      PutOneLine(line, geometry->GetTypeName());
    }
    if (dump) dump->DumpLine(line.c_str());
    out += line;
    out += '\n';
    if (geometry) {
      geometry->GetRecordData(kind, values);
      out += "data ";
      out += kind;
      for (double value : values) {
        out += ' ';
        PutNumber(out, value);
        file.Flush(); // a point group's line may be long
      }
      out += '\n';
    }
    file.Flush();
  }
  out += "end\n";
  if (!file.Commit())
    GYR_MODELER_RAISEF(GYRModelerErrWrite, op, "the file %s cannot be written", path.c_str());
}

// ------------------------------------------------------------------ GYRNRVDReader

namespace {

// The rest of line after "<word> " when it starts so.
bool After(const std::string& line, const char* word, std::string& rest) {
  std::string head = std::string(word) + " ";
  if (line.compare(0, head.size(), head) == 0) {
    rest = line.substr(head.size());
    return true;
  }
  if (line == word) {
    rest.clear();
    return true;
  }
  return false;
}

bool ParseObject(const std::string& rest, int expected, GYRNRVDRecord& record) {
  std::istringstream in(rest);
  int position = 0;
  std::string tag;
  if (!(in >> position >> tag) || position != expected) return false;
  if (tag == "null") {
    record.isNull = true;
    return true;
  }
  std::string typeId;
  if (!(in >> typeId)) return false;
  record.tag = static_cast<unsigned int>(std::stoul(tag));
  record.typeId = static_cast<unsigned int>(std::stoul(typeId, nullptr, 16));
  std::getline(in >> std::ws, record.typeName);
  return true;
}

// A whole token as a double, subnormals included (std::stod refuses those as
// out of range, which would break the round trip of what was written).
bool ReadNumber(const std::string& token, double& value) {
  const char* end = token.data() + token.size();
  const std::from_chars_result result = std::from_chars(token.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

bool ParseData(const std::string& rest, GYRNRVDRecord& record) {
  std::istringstream in(rest);
  if (!(in >> record.kind)) return false;
  std::string number;
  double value = 0.0;
  while (in >> number) {
    if (!ReadNumber(number, value)) return false;
    record.values.push_back(value);
  }
  return true;
}

} // namespace

bool GYRNRVDReader::Load(const char* path) {
  *this = GYRNRVDReader();
  std::ifstream file(GYRFilePath(path));
  std::string line, rest;
  if (!std::getline(file, line) || line != "NRVD 1") return false;
  GYRNRVDReader read;
  int count = -1;
  try {
    if (!std::getline(file, line) || !After(line, "base", read._base)) return false;
    if (!std::getline(file, line) || !After(line, "text", read._text)) return false;
    if (!std::getline(file, line) || !After(line, "count", rest)) return false;
    count = std::stoi(rest);
    for (int i = 1; i <= count; ++i) {
      GYRNRVDRecord record;
      if (!std::getline(file, line) || !After(line, "object", rest) || !ParseObject(rest, i, record))
        return false;
      if (!record.isNull &&
          (!std::getline(file, line) || !After(line, "data", rest) || !ParseData(rest, record)))
        return false;
      read._records.push_back(std::move(record));
    }
  } catch (const std::exception&) {
    return false; // a number that does not read
  }
  if (!std::getline(file, line) || line != "end") return false;
  *this = std::move(read);
  return true;
}

const GYRNRVDRecord& GYRNRVDReader::operator[](int index) const {
  if (index < 1 || index > Size()) GYRCollecRaiseIndexError(index, Size());
  return _records[static_cast<std::size_t>(index - 1)];
}
