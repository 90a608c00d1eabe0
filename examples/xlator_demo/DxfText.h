// DxfText.h - a text DXF file as pairs of group code and value, each checked (the reader's own layer).
//
// DxfPairs reads a file's lines, numbered from 1, and pairs them: a group code
// line (a number from 0 to 1071, blanks around it) and its value line. Before
// dxflib sees a pair, what it would read silently wrong is refused here with
// a DxfInputError naming the line: a file that cannot be opened or is not a
// regular file, an empty file, a binary DXF, UTF-16 text, a NUL byte, a line
// longer than dxflib reads whole, a group code that is not one, a code without
// its value, and (CheckValue) a value that is not a number where DXF wants one.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace xlator_demo {

// Views into the reader's buffer, valid until the next pair is read.
struct DxfPair {
  int code = 0;
  long line = 0;          // of the value
  std::string_view text;  // both lines as the file has them, line ends included
  std::string_view value; // the value's line without its line end
};

class DxfPairs {
public:
  // Opens path without blocking (a FIFO or a device is refused, never read).
  explicit DxfPairs(const std::string& path);
  ~DxfPairs();
  DxfPairs(const DxfPairs&) = delete;
  DxfPairs& operator=(const DxfPairs&) = delete;

  // The next pair, its value checked (CheckValue); false at the end of the file, after a whole pair.
  bool Next(DxfPair& pair);
  // The number of the last line read.
  long Line() const;

private:
  class Lines;
  std::unique_ptr<Lines> _lines;
};

// "line <n>: ", the head of a message about that line.
std::string At(long line);
// Raises DxfInputError when value is not what DXF wants for code: a decimal
// number (reals), an integer within its range (integers), a finite double.
void CheckValue(int code, std::string_view value, long line);
// The integer a value CheckValue let pass for an integer code holds.
long IntegerOf(std::string_view value);
// The double strtod reads from value (not terminated, at most a line long),
// for a value CheckValue let pass for a real code.
double RealOf(std::string_view value);
// Half a unit of the last digit text writes (0 for a zero or an integer).
double HalfUnit(std::string_view text);

} // namespace xlator_demo
