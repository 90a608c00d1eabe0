// DemoFiles.h - the files of a run: unique output names, handles, the saves, the list of files written.
//
// All of an input's files live in the trace directory and are named after it:
// xlator_demo_<name>.trace, xlator_demo_<name>.NRVD, xlator_demo_<name>_refused.NRVD
// and xlator_demo_<name>_refused_<n>.txt. DemoOutputNames gives each input of
// a run a name no other input of the run has, so that no file is written twice.
// Every file names an entity's handle the same way: "k" and its number in
// decimal, as the trace's "(i<n>)(k<number>)" heads do.
#pragma once
#include <set>
#include <string>

#include "DemoSummary.h"

class GYRUnicodeString;
class GYRXlatorSaveQ7Collector;

namespace xlator_demo {

class DemoOutputNames {
public:
  // The input's path relative to the folder it was found in (inFolder), or
  // its file's own name; without ".dxf", every character other than letters,
  // digits, '-' and '.' made '_'; "_2", "_3", ... added when an earlier input
  // of the run has the name (or its files would meet the other's).
  std::string Claim(const std::string& input, bool inFolder);

private:
  std::set<std::string> _taken;
};

// The number of a DXF handle (hexadecimal in the file, blanks around it
// allowed), the number every file of the demo writes it by; 0 for an entity
// without a handle, or with one that is not a hexadecimal number below 2^63.
unsigned long long HandleNumber(const std::string& handle);
// "k<number>" (decimal): the handle as the trace writes it and as --select takes it.
std::string HandleText(const std::string& handle);

// Lists path in summary.files when a regular file is there.
void ListWritten(DemoSummary& summary, const std::string& path);

// Saves an input's bodies and its refused entities (curves and text) under
// name, listing each file written.
void SaveInputFiles(const std::string& name, const std::string& directory,
                    const GYRXlatorSaveQ7Collector& bodies, const GYRXlatorSaveQ7Collector& refused,
                    const GYRUnicodeString& refusedText, DemoSummary& summary);

} // namespace xlator_demo
