// DxfText.cpp - a text DXF file as checked lines, group codes and values.
#include "DxfText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dxflib/dl_codes.h>

#include "DxfDrawing.h"

namespace xlator_demo {
namespace {

// dxflib reads a line into a buffer of DL_DXF_MAXLINE bytes, its end included:
// a longer line would be cut and its rest read as the next line.
constexpr std::size_t kMaxLine = DL_DXF_MAXLINE - 2;
// The group codes DXF defines.
constexpr long kMaxGroupCode = 1071;
constexpr std::size_t kReadChunk = 1 << 16;

// A text shown in a message: quoted, cut, control bytes as '?'.
std::string Shown(std::string_view text) {
  std::string shown = "\"";
  for (std::size_t i = 0; i < text.size() && i < 40; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    shown += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
  }
  return shown + (text.size() > 40 ? "...\"" : "\"");
}

// ------------------------------------------------------------------ values

enum class ValueType { Text, Real, Integer, Integer64 };

// The type DXF gives the values of a group code.
constexpr ValueType TypeOfCode(int code) {
  const auto in = [code](int low, int high) { return code >= low && code <= high; };
  if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059)) return ValueType::Real;
  if (in(160, 169)) return ValueType::Integer64;
  if (in(60, 99) || in(170, 179) || in(270, 299) || in(370, 389) || in(400, 409) || in(420, 429) ||
      in(440, 459) || in(1060, 1071))
    return ValueType::Integer;
  return ValueType::Text;
}

// The type of every group code, looked up once per pair.
struct ValueTypes {
  ValueType of[kMaxGroupCode + 1] = {};
  constexpr ValueTypes() {
    for (int code = 0; code <= kMaxGroupCode; ++code)
      of[code] = TypeOfCode(code);
  }
};
constexpr ValueTypes kValueTypes;

ValueType TypeOf(int code) {
  return code >= 0 && code <= kMaxGroupCode ? kValueTypes.of[code] : TypeOfCode(code);
}

// The shape of a decimal number with blanks around it: [sign] digits [. digits]
// [e [sign] digits], at least one digit in the mantissa; an integer takes
// neither fraction nor exponent.
struct Decimal {
  bool valid = false;
  std::size_t digits = 0;   // of the mantissa
  std::size_t exponent = 0; // digits of the exponent
};

Decimal Scan(std::string_view text, bool integer) {
  Decimal d;
  std::size_t i = 0;
  const std::size_t n = text.size();
  const auto blanks = [&] {
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
      ++i;
  };
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < n && text[i] >= '0' && text[i] <= '9')
      ++i;
    return i - from;
  };
  blanks();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  d.digits = digits();
  if (!integer && i < n && text[i] == '.') {
    ++i;
    d.digits += digits();
  }
  if (d.digits == 0) return d;
  if (!integer && i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    d.exponent = digits();
    if (d.exponent == 0) return d;
  }
  blanks();
  d.valid = i == n;
  return d;
}

// The group code of a line, 0 to 1071, with blanks around it and line ends
// after it stripped as dxflib strips a group code line.
int GroupCode(std::string_view text, long line) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t from = 0, to = text.size();
  while (from < to && (text[from] == ' ' || text[from] == '\t'))
    ++from;
  while (to > from && blank(text[to - 1]))
    --to;
  int code = 0;
  for (std::size_t i = from; i < to; ++i) {
    if (text[i] < '0' || text[i] > '9' || to - from > 4)
      throw DxfInputError(At(line) + Shown(text) + " is not a DXF group code");
    code = 10 * code + (text[i] - '0');
  }
  if (from == to || code > kMaxGroupCode)
    throw DxfInputError(At(line) + Shown(text) + " is not a DXF group code");
  return code;
}

// ------------------------------------------------------------------ lines

// The first line end at or after p before end, or null; nul is set when a NUL
// byte comes before it. The bytes are looked at eight at a time: a line is
// short, and one pass finds both.
const char* NextLineEnd(const char* p, const char* end, bool& nul) noexcept {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  for (;;) {
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, sizeof word);
      const std::uint64_t newlines = word ^ (kOnes * '\n');
      // A byte of word is zero, or a newline: the word holds a stop.
      if ((((word - kOnes) & ~word) | ((newlines - kOnes) & ~newlines)) & kHighs) break;
      p += 8;
    }
    while (p < end && *p != '\n' && *p != '\0')
      ++p;
    if (p == end) return nullptr;
    if (*p == '\n') return p;
    nul = true;
    ++p;
  }
}

// A file descriptor closed on every path out.
class OpenFile {
public:
  explicit OpenFile(const std::string& path) {
    // Non-blocking, so that a FIFO without a writer cannot hang the open.
    _fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (_fd < 0) throw DxfInputError(std::string("cannot open: ") + std::strerror(errno));
    struct stat st {};
    if (::fstat(_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(_fd);
      throw DxfInputError("not a regular file");
    }
  }
  ~OpenFile() { ::close(_fd); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int Fd() const { return _fd; }

private:
  int _fd = -1;
};

// The pairs of lines of a file, lines numbered from 1, each at most kMaxLine
// bytes without its end, none holding a NUL byte. A pair is handed out as it
// lies in the buffer, both lines together (a pair is far shorter than the
// buffer): valid until the next call.
class PairReader {
public:
  explicit PairReader(int fd) : _fd(fd), _buffer(kReadChunk) {}

  bool Next(DxfPair& pair) {
    if (_at == _end && !More()) return false;
    bool nul = false;
    std::size_t codeEnd = 0;
    if (!PlainCode(pair.code, codeEnd)) {
      codeEnd = LineEnd(0, nul);
      const std::string_view code = Line(0, codeEnd, nul);
      pair.code = GroupCode(code, _number);
    }
    const long codeAt = _number;
    // The value's line must begin after the code's line end.
    const bool value =
        codeEnd + 1 < _end - _at || (codeEnd < _end - _at && More() && codeEnd + 1 < _end - _at);
    if (!value)
      throw DxfInputError(At(codeAt) + "group code " + std::to_string(pair.code) +
                          " has no value: the file ends");
    const std::size_t valueEnd = LineEnd(codeEnd + 1, nul);
    pair.value = Line(codeEnd + 1, valueEnd, nul);
    pair.line = _number;
    const std::size_t size = std::min(valueEnd + 1, _end - _at);
    pair.text = std::string_view(_buffer.data() + _at, size);
    _at += size;
    return true;
  }
  long Number() const { return _number; }

private:
  // A group code line as nearly every file writes it, read in one pass: a
  // few digits with blanks around them, then its line end, all in the buffer.
  // Sets code and the offset of the line end, and counts the line; false,
  // with nothing read, for any other line, which the checks of LineEnd, Line
  // and GroupCode then take whole.
  bool PlainCode(int& code, std::size_t& lineEnd) {
    constexpr std::size_t kPlainLine = 32;
    const char* const start = _buffer.data() + _at;
    const char* const end = start + std::min(_end - _at, kPlainLine);
    const char* p = start;
    while (p < end && (*p == ' ' || *p == '\t'))
      ++p;
    const char* const digits = p;
    int number = 0;
    while (p < end && *p >= '0' && *p <= '9' && p - digits < 4)
      number = 10 * number + (*p++ - '0');
    if (p == digits || number > kMaxGroupCode) return false;
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r'))
      ++p;
    if (p == end || *p != '\n') return false;
    code = number;
    lineEnd = static_cast<std::size_t>(p - start);
    ++_number;
    return true;
  }

  // The offset (from _at) of the line end of the line starting at offset
  // from, reading more as needed; the offset of the file's end when it comes
  // first. nul tells whether the line holds a NUL byte.
  std::size_t LineEnd(std::size_t from, bool& nul) {
    nul = false;
    for (std::size_t scanned = from;;) {
      const char* start = _buffer.data() + _at;
      const char* newline = NextLineEnd(start + scanned, _buffer.data() + _end, nul);
      if (newline) return static_cast<std::size_t>(newline - start);
      scanned = _end - _at;
      if (scanned - from > kMaxLine + 1) TooLong();
      if (!More()) return scanned;
    }
  }

  // The line from offset from to its end (holding a NUL byte when nul), counted and checked, without "\r".
  std::string_view Line(std::size_t from, std::size_t end, bool nul) {
    ++_number;
    std::string_view line(_buffer.data() + _at + from, end - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaxLine) {
      --_number;
      TooLong();
    }
    if (nul) throw DxfInputError(At(_number) + "a NUL byte: not a text DXF file");
    return line;
  }

  // Moves what is left to the front and reads more behind it; false at the file's end.
  bool More() {
    if (_eof) return false;
    std::memmove(_buffer.data(), _buffer.data() + _at, _end - _at);
    _end -= _at;
    _at = 0;
    ssize_t got;
    do
      got = ::read(_fd, _buffer.data() + _end, _buffer.size() - _end);
    while (got < 0 && errno == EINTR);
    if (got < 0) throw DxfInputError(At(_number + 1) + "cannot read: " + std::strerror(errno));
    _eof = got == 0;
    _end += static_cast<std::size_t>(got);
    if (_first) FirstBytes();
    return got > 0;
  }

  // What the first bytes tell: an empty file, a binary DXF, UTF-16 text; a
  // UTF-8 byte-order mark is skipped.
  void FirstBytes() {
    _first = false;
    const std::string_view head(_buffer.data(), std::min<std::size_t>(_end, 22));
    if (_end == 0) throw DxfInputError("the file is empty: not a DXF drawing");
    if (head.substr(0, 18) == "AutoCAD Binary DXF")
      throw DxfInputError("a binary DXF file: only text DXF files are read");
    if (head.substr(0, 2) == "\xff\xfe" || head.substr(0, 2) == "\xfe\xff")
      throw DxfInputError("UTF-16 text: DXF files are read as 8-bit text");
    if (head.substr(0, 3) == "\xef\xbb\xbf") _at = 3;
  }

  [[noreturn]] void TooLong() const {
    throw DxfInputError(At(_number + 1) + "longer than " + std::to_string(kMaxLine) +
                        " characters, more than dxflib reads as one line");
  }

  int _fd;
  std::vector<char> _buffer;
  std::size_t _at = 0, _end = 0;
  long _number = 0;
  bool _first = true, _eof = false;
};

} // namespace

std::string At(long line) {
  return "line " + std::to_string(line) + ": ";
}

void CheckValue(int code, std::string_view value, long line) {
  const ValueType type = TypeOf(code);
  if (type == ValueType::Text) return;
  const bool integer = type != ValueType::Real;
  const Decimal d = Scan(value, integer);
  if (!d.valid)
    throw DxfInputError(At(line) + Shown(value) + " is not " + (integer ? "an integer" : "a number") +
                        " (group code " + std::to_string(code) + ")");
  if (type == ValueType::Real) {
    // Only an exponent of three digits or more, or a mantissa of hundreds of
    // digits, can go beyond a double.
    if ((d.exponent >= 3 || d.digits > 300) &&
        !std::isfinite(std::strtod(std::string(value).c_str(), nullptr)))
      throw DxfInputError(At(line) + Shown(value) + " is beyond the range of a double (group code " +
                          std::to_string(code) + ")");
    return;
  }
  // Nine digits always fit an int, eighteen a 64-bit integer.
  if (d.digits <= (type == ValueType::Integer64 ? 18u : 9u)) return;
  errno = 0;
  const long long number = std::strtoll(std::string(value).c_str(), nullptr, 10);
  const bool fits = errno == 0 && (type == ValueType::Integer64 || (number >= INT_MIN && number <= INT_MAX));
  if (!fits)
    throw DxfInputError(At(line) + Shown(value) + " is beyond the range of group code " +
                        std::to_string(code));
}

long IntegerOf(std::string_view value) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
    value.remove_prefix(1);
  if (!value.empty() && value.front() == '+') value.remove_prefix(1);
  long number = 0;
  std::from_chars(value.data(), value.data() + value.size(), number);
  return number;
}

double RealOf(std::string_view value) {
  char copy[DL_DXF_MAXLINE + 1];
  const std::size_t n = std::min(value.size(), sizeof copy - 1);
  std::memcpy(copy, value.data(), n);
  copy[n] = '\0';
  return std::strtod(copy, nullptr);
}

// Half a unit of the last digit the text writes: how precisely the file gives
// the value. A zero, and a value written as an integer, are taken as exact:
// writers drop the fraction of a whole number (270.0 is written "270").
// text is a number CheckValue let pass: blanks, sign, digits, point, digits,
// exponent, blanks.
double HalfUnit(std::string_view text) {
  const std::size_t exponentAt = text.find_first_of("eE");
  const std::string_view mantissa = text.substr(0, exponentAt);
  const std::size_t point = mantissa.find('.');
  if (exponentAt == std::string_view::npos && point == std::string_view::npos) return 0;
  std::string_view exponent;
  if (exponentAt != std::string_view::npos) {
    exponent = text.substr(exponentAt + 1);
    if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
  }
  // A zero: no digit of the mantissa is. Below a hundred digits of exponent
  // and a few hundred characters nothing else can read as 0; beyond, the value
  // is read to tell whether it is too small for a double.
  if (std::none_of(mantissa.begin(), mantissa.end(), [](char c) { return c >= '1' && c <= '9'; })) return 0;
  const std::size_t exponentDigits = exponent.size() - (!exponent.empty() && exponent.front() == '-' ? 1 : 0);
  if ((exponentDigits >= 3 || text.size() > 200) && RealOf(text) == 0) return 0;
  long decimals = 0;
  if (point != std::string_view::npos)
    for (std::size_t i = point + 1; i < mantissa.size() && mantissa[i] >= '0' && mantissa[i] <= '9'; ++i)
      ++decimals;
  long scale = 0;
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), scale);
  decimals -= scale;
  return 0.5 * std::pow(10.0, -static_cast<double>(decimals));
}

// The file and its pairs of lines.
class DxfPairs::Lines {
public:
  explicit Lines(const std::string& path) : file(path), reader(file.Fd()) {}
  OpenFile file;
  PairReader reader;
};

DxfPairs::DxfPairs(const std::string& path) : _lines(std::make_unique<Lines>(path)) {}

DxfPairs::~DxfPairs() = default;

long DxfPairs::Line() const {
  return _lines->reader.Number();
}

bool DxfPairs::Next(DxfPair& pair) {
  if (!_lines->reader.Next(pair)) return false;
  CheckValue(pair.code, pair.value, pair.line);
  return true;
}

} // namespace xlator_demo
