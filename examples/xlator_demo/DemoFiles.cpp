// DemoFiles.cpp - output names and saves of xlator_demo.
#include "DemoFiles.h"

#include <cctype>
#include <filesystem>

#include "GYRCX_NRVD.h"
#include "GYRXlatorSaveQ7.h"

namespace xlator_demo {
namespace {

const char* const kPrefix = "xlator_demo";
// Added to an input's name for its refused entities; Claim reserves the name with it as well.
const char* const kRefused = "_refused";
// The trace writes identifiers as signed longs.
constexpr unsigned long long kLargestHandle = 0x7fffffffffffffffull;

// The ending is cut before other characters are replaced: "sub/Part A.DXF" gives "sub_Part_A" in a
// folder and "Part_A" otherwise. A name that is nothing but ".dxf" is kept whole.
std::string Stem(const std::string& input, bool inFolder) {
  std::string stem = inFolder ? input : std::filesystem::path(input).filename().string();
  const std::string ext = ".dxf";
  if (stem.size() > ext.size()) {
    std::string tail = stem.substr(stem.size() - ext.size());
    // The cast is needed because tolower and isalnum are undefined for negative char values, which
    // bytes above 127 can be.
    for (char& c : tail)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail == ext) stem.resize(stem.size() - ext.size());
  }
  for (char& c : stem)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') c = '_';
  return stem;
}

// Saves the text with XlatorSaveQ7Text and gives the path it was written to:
// the record directory, else the directory given, then prefix, name, "_", the
// number of the save in the process and ".txt".
std::string SaveText(const std::string& name, const std::string& directory, const GYRUnicodeString& text) {
  // Counts the calls of this function, so a text saved with XlatorSaveQ7Text elsewhere in the
  // process would put the number out of step with the file's name.
  static int saves = 0;
  const std::string prefix = std::string(kPrefix) + "_";
  XlatorSaveQ7Text(name.c_str(), prefix.c_str(), directory.c_str(), text);
  const char* record = GYRCX_NRVD::GetRecordDirectory();
  return std::string(record ? record : directory.c_str()) + "/" + prefix + name + "_" +
         std::to_string(++saves) + ".txt";
}

bool HasGeometry(const GYRXlatorSaveQ7Collector& collector) {
  for (int i = 0; i < collector.Size(); ++i)
    if (collector.GetGeometry(i)) return true;
  return false;
}

// Saves the collector's geometry into xlator_demo_<name>.NRVD; lists it when written.
void SaveNative(const std::string& name, const GYRXlatorSaveQ7Collector& collector, DemoSummary& summary) {
  XlatorSaveQ7NRVD(name.c_str(), kPrefix, collector);
  // The native file is written only when an element holds geometry.
  GYRCX_NRVD* saver = GYRCX_NRVD::GetDebug((std::string(kPrefix) + "_" + name).c_str(), "", 0);
  // A collector with elements but no geometry leaves no native file, so its path is not listed.
  if (saver && HasGeometry(collector)) ListWritten(summary, saver->GetFilePath());
}

} // namespace

std::string DemoOutputNames::Claim(const std::string& input, bool inFolder) {
  const std::string stem = Stem(input, inFolder);
  std::string name = stem;
  // The refused name is tested too. After "a_refused.dxf", the input "a.dxf" finds "a" free but
  // "a_refused" taken, and becomes "a_2". Each try starts again from the stem, so the numbers do
  // not pile up as "a_2_3".
  for (int n = 2; _taken.count(name) || _taken.count(name + kRefused); ++n)
    name = stem + "_" + std::to_string(n);
  _taken.insert(name);
  _taken.insert(name + kRefused);
  return name;
}

unsigned long long HandleNumber(const std::string& handle) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t first = 0, end = handle.size();
  while (first < end && blank(handle[first]))
    ++first;
  while (end > first && blank(handle[end - 1]))
    --end;
  // Sixteen hexadecimal digits fill exactly 64 bits, so with this limit the loop below cannot
  // overflow.
  if (first == end || end - first > 16) return 0;
  unsigned long long number = 0;
  for (std::size_t i = first; i < end; ++i) {
    const char c = handle[i];
    unsigned digit = 0;
    if (c >= '0' && c <= '9')
      digit = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<unsigned>(c - 'A' + 10);
    else
      return 0;
    // "1A" gives 1, then 1 * 16 + 10 = 26.
    number = number * 16 + digit;
  }
  // 7fffffffffffffff is the last number kept; 8000000000000000 gives 0, like a handle that cannot
  // be read.
  return number > kLargestHandle ? 0 : number;
}

std::string HandleText(const std::string& handle) {
  return "k" + std::to_string(HandleNumber(handle));
}

void ListWritten(DemoSummary& summary, const std::string& path) {
  std::error_code ec;
  // The error_code form does not throw: a path that cannot be examined counts as not written and
  // is left out.
  if (!path.empty() && std::filesystem::is_regular_file(path, ec)) summary.files.push_back(path);
}

void SaveInputFiles(const std::string& name, const std::string& directory,
                    const GYRXlatorSaveQ7Collector& bodies, const GYRXlatorSaveQ7Collector& refused,
                    const GYRUnicodeString& refusedText, DemoSummary& summary) {
  if (bodies.Size() > 0) SaveNative(name, bodies, summary);
  // The text decides for the refused entities: when it is empty, their geometry is not saved
  // either. Otherwise the files are listed as bodies, refused geometry, refused text.
  if (refusedText.IsEmpty()) return;
  const std::string refusedName = name + kRefused;
  if (refused.Size() > 0) SaveNative(refusedName, refused, summary);
  ListWritten(summary, SaveText(refusedName, directory, refusedText));
}

} // namespace xlator_demo
