// GYRCX_NRVD.cpp - the native-file debug saver and its reader.
#include "GYRCX_NRVD.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "GYRGeometry.h"
#include "GYRGetEnv.h"
#include "GYRModelerBuilder.h"
#include "GYRNRVDReader.h"

namespace {

bool NonEmpty(const char* text) {
  return text && *text;
}

std::string OneLine(const char* text) {
  std::string line = text ? text : "";
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return line;
}

std::string Number(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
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
  std::string name = _base + ".NRVD";
  std::string path(directory);
  if (path.back() != '/') path += '/';
  return path + name;
}

void GYRCX_NRVD::SaveObjects(const GYRListPtrGYRIRVDObject& objects, const char* text, GYRCXDumpOneLine* dump,
                             int) const {
  static const char* const op = "GYRCX_NRVD::SaveObjects";
  GYRModelerFaultPoint(op);
  std::ostringstream out;
  out << "NRVD 1\nbase " << OneLine(_base.c_str()) << "\ntext " << OneLine(text) << "\ncount "
      << objects.Size() << "\n";
  std::string kind;
  std::vector<double> values;
  for (int i = 1; i <= objects.Size(); ++i) {
    const auto* geometry = dynamic_cast<const GYRGeometry*>(objects[i]);
    char head[64];
    std::string line;
    if (!geometry) {
      std::snprintf(head, sizeof head, "object %d null", i);
      line = head;
    } else {
      unsigned int typeId = 0;
      for (unsigned int id : {GYRTypeIdEllipse, GYRTypeIdCircle, GYRTypeIdLine, GYRTypeIdBSplineCurve,
                              GYRTypeIdPLine, GYRTypeIdPCircle, GYRTypeIdPEllipse, GYRTypeIdPBSplineCurve,
                              GYRTypeIdPlane, GYRTypeIdCylinder, GYRTypeIdPoint, GYRTypeIdPointGroup,
                              GYRTypeIdBody, GYRTypeIdDomain, GYRTypeIdVertex, GYRTypeIdEdge, GYRTypeIdFace})
        if (geometry->IsATypeOf(id)) {
          typeId = id;
          break;
        }
      std::snprintf(head, sizeof head, "object %d %u 0x%x ", i, geometry->GetTag(), typeId);
      line = head + OneLine(geometry->GetTypeName());
    }
    if (dump) dump->DumpLine(line.c_str());
    out << line << "\n";
    if (!geometry) continue;
    geometry->GetRecordData(kind, values);
    out << "data " << kind;
    for (double value : values)
      out << ' ' << Number(value);
    out << "\n";
  }
  out << "end\n";
  std::string path = GetFilePath();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << out.str();
  file.close();
  if (!file) GYR_MODELER_RAISEF(GYRModelerErrWrite, op, "the file %s cannot be written", path.c_str());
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

bool ParseData(const std::string& rest, GYRNRVDRecord& record) {
  std::istringstream in(rest);
  if (!(in >> record.kind)) return false;
  std::string number;
  while (in >> number)
    record.values.push_back(std::stod(number));
  return true;
}

} // namespace

bool GYRNRVDReader::Load(const char* path) {
  *this = GYRNRVDReader();
  std::ifstream file(path ? path : "");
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
