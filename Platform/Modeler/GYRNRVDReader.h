// GYRNRVDReader.h - loads a native debug file (format in GYRCX_NRVD.h) back, so tests can check it.
#pragma once
#include <string>
#include <vector>

struct GYRNRVDRecord {
  bool isNull = false;
  unsigned int tag = 0;
  unsigned int typeId = 0;
  std::string typeName;
  std::string kind;
  std::vector<double> values;
};

class GYRNRVDReader {
public:
  // Reads the file; false (and an empty reader) when it is missing or not in the format.
  bool Load(const char* path);

  const std::string& GetBaseName() const noexcept { return _base; }
  const std::string& GetText() const noexcept { return _text; }
  int Size() const noexcept { return static_cast<int>(_records.size()); }
  // From 1; raises the list's index error outside 1..Size().
  const GYRNRVDRecord& operator[](int index) const;

private:
  std::string _base;
  std::string _text;
  std::vector<GYRNRVDRecord> _records;
};
