// DemoSummary.h - what xlator_demo reports of one input: counts per DXF kind,
// lengths, areas, bodies, the files written, the input error if any.
#pragma once
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace xlator_demo {

struct DemoSummary {
  std::string input; // as given, or relative to the folder given
  std::map<std::string, long> read, translated, refused, skipped;
  std::map<std::string, double>
      length;                         // total length of each translated kind (of a face kind: its boundaries)
  std::map<std::string, double> area; // total area of each translated face kind
  long bodies = 0;
  std::string error; // empty: none
  std::vector<std::string> files;
  double seconds = 0; // wall time, the factory's teardown included

  void Add(const DemoSummary& other); // sums counts, lengths, areas, bodies and time
};

// The length of the well-formed UTF-8 sequence at text[i] (i < size), or 0.
std::size_t Utf8Sequence(const std::string& text, std::size_t i);

// One JSON object on one line: input, read, translated, refused, skipped,
// length, area, bodies, error (when there is one), files. The time is left out, so
// that the lines of two runs differ only where the translation does.
void WriteJson(std::ostream& out, const DemoSummary& summary);
// A text from outside (a file name, a kind, an error quoting a file) as shown
// to a person: each control byte (below 0x20, and 0x7f) as '?', so that no
// file can move a terminal's cursor, retitle it or hide a line.
std::string Printable(std::string_view text);
// One line of totals: "<input>: read R, translated T, refused F, skipped S, bodies B[, error: E]".
void WriteLine(std::ostream& out, const DemoSummary& summary);
// The table of counts, lengths, areas, bodies and time per kind.
void WriteTable(std::ostream& out, const DemoSummary& summary);

} // namespace xlator_demo
