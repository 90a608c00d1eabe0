// DemoSummary.cpp - JSON lines and tables of xlator_demo's summaries.
#include "DemoSummary.h"

#include <cmath>
#include <cstdio>
#include <set>

namespace xlator_demo {

// ASCII gives 0 here as well, because every byte below 0xc2 has no length, so a caller must deal
// with bytes below 0x80 itself. JsonString asks only about bytes from 0x80 up.
std::size_t Utf8Sequence(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  // The lead byte alone fixes the length: 0xc3 gives 2, 0xe2 gives 3. Bytes 0x80 to 0xbf only
  // continue a sequence, and 0xc0 and 0xc1 could only begin an overlong form.
  std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
  // The size test must come before the loop, which reads up to text[i + length - 1]; a sequence
  // cut by the end of the text gives 0.
  if (c > 0xf4 || length == 0 || i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
  const unsigned char second = byte(i + 1);
  // No overlong form, no surrogate, nothing beyond U+10FFFF.
  if ((c == 0xe0 && second < 0xa0) || (c == 0xed && second > 0x9f) || (c == 0xf0 && second < 0x90) ||
      (c == 0xf4 && second > 0x8f))
    return 0;
  return length;
}

namespace {

// A JSON string that is valid UTF-8 whatever the bytes: a byte that is not
// part of a well-formed UTF-8 sequence is written as the character of the same
// number (\u00XX), as Latin-1 would read it.
void JsonString(std::ostream& out, const std::string& text) {
  out << '"';
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = Utf8Sequence(text, i);
      if (length) {
        out.write(text.data() + i, static_cast<std::streamsize>(length));
        i += length;
        continue;
      }
    }
    // Steps over the byte before the switch, so that each case consumes exactly one and every pass
    // of the loop moves on.
    ++i;
    switch (c) {
    case '"':
      out << "\\\"";
      break;
    case '\\':
      out << "\\\\";
      break;
    case '\n':
      out << "\\n";
      break;
    case '\r':
      out << "\\r";
      break;
    case '\t':
      out << "\\t";
      break;
    default:
      if (c < 0x20 || c >= 0x80) {
        // An escape is six characters and a terminator, since c is at most 0xff.
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
        out << escaped;
      } else {
        out << static_cast<char>(c);
      }
    }
  }
  out << '"';
}

std::string Number(double value) {
  // JSON has no infinity and no NaN.
  if (!std::isfinite(value)) return "null";
  char text[32];
  // 17 significant digits read back as the same double; the longest text, such as
  // -1.7976931348623157e+308, has 24 characters.
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

template <class Map>
void JsonObject(std::ostream& out, const Map& map) {
  out << '{';
  bool first = true;
  for (const auto& [key, value] : map) {
    if (!first) out << ',';
    first = false;
    JsonString(out, key);
    out << ':';
    // Chosen at compile time from the map's value type: measures go through Number, which may give
    // null, and counts are written directly.
    if constexpr (std::is_same_v<typename Map::mapped_type, double>)
      out << Number(value);
    else
      out << value;
  }
  out << '}';
}

// A kind without an entry counts as 0, and looking it up adds nothing to the map.
long Get(const std::map<std::string, long>& map, const std::string& key) {
  auto found = map.find(key);
  return found == map.end() ? 0 : found->second;
}

// "%.6f" of the kind's total, "-" for none.
std::string Measure(const std::map<std::string, double>& map, const std::string& kind) {
  auto found = map.find(kind);
  if (found == map.end()) return "-";
  // The largest double has 309 digits before the point; with a sign, the point and six decimals
  // that makes 317 characters.
  char text[400];
  std::snprintf(text, sizeof text, "%.6f", found->second);
  return text;
}

template <class Map>
void AddInto(Map& into, const Map& from) {
  for (const auto& [key, value] : from)
    into[key] += value;
}

} // namespace

// input, error and files are left as they were, since they describe a single input and have no
// sum.
void DemoSummary::Add(const DemoSummary& other) {
  AddInto(read, other.read);
  AddInto(translated, other.translated);
  AddInto(refused, other.refused);
  AddInto(skipped, other.skipped);
  AddInto(length, other.length);
  AddInto(area, other.area);
  bodies += other.bodies;
  seconds += other.seconds;
}

void WriteJson(std::ostream& out, const DemoSummary& s) {
  out << "{\"input\":";
  JsonString(out, s.input);
  out << ",\"read\":";
  JsonObject(out, s.read);
  out << ",\"translated\":";
  JsonObject(out, s.translated);
  out << ",\"refused\":";
  JsonObject(out, s.refused);
  out << ",\"skipped\":";
  JsonObject(out, s.skipped);
  out << ",\"length\":";
  JsonObject(out, s.length);
  out << ",\"area\":";
  JsonObject(out, s.area);
  out << ",\"bodies\":" << s.bodies;
  if (!s.error.empty()) {
    out << ",\"error\":";
    JsonString(out, s.error);
  }
  out << ",\"files\":[";
  for (std::size_t i = 0; i < s.files.size(); ++i) {
    if (i) out << ',';
    JsonString(out, s.files[i]);
  }
  // The only line break of the record: JsonString escapes those inside names and errors.
  out << "]}\n";
}

std::string Printable(std::string_view text) {
  std::string shown(text);
  // Works byte by byte without changing the length; bytes from 0x80 up stay, so UTF-8 text
  // survives.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return shown;
}

void WriteLine(std::ostream& out, const DemoSummary& s) {
  long counts[4] = {0, 0, 0, 0};
  const std::map<std::string, long>* maps[4] = {&s.read, &s.translated, &s.refused, &s.skipped};
  for (int m = 0; m < 4; ++m)
    for (const auto& entry : *maps[m])
      counts[m] += entry.second;
  out << Printable(s.input) << ": read " << counts[0] << ", translated " << counts[1] << ", refused "
      << counts[2] << ", skipped " << counts[3] << ", bodies " << s.bodies;
  if (!s.error.empty()) out << ", error: " << Printable(s.error);
  out << '\n';
}

void WriteTable(std::ostream& out, const DemoSummary& s) {
  // The rows are the kinds of read, sorted by the set. A kind present only in another map gets no
  // row and is missing from the totals, so every kind must be counted as read.
  std::set<std::string> kinds;
  for (const auto& entry : s.read)
    kinds.insert(entry.first);
  char line[2048]; // a kind of a whole line (1022 bytes) and two measures of 1e308
  std::snprintf(line, sizeof line, "%-12s %8s %10s %8s %8s %16s %16s\n", "kind", "read", "translated",
                "refused", "skipped", "length", "area");
  out << line;
  long totals[4] = {0, 0, 0, 0};
  for (const std::string& kind : kinds) {
    const long counts[4] = {Get(s.read, kind), Get(s.translated, kind), Get(s.refused, kind),
                            Get(s.skipped, kind)};
    for (int i = 0; i < 4; ++i)
      totals[i] += counts[i];
    const std::string length = Measure(s.length, kind), area = Measure(s.area, kind);
    // The widths are minimums, so a long kind shifts its row instead of being cut. At most the row
    // takes 1022 bytes of kind, four counts of 20, two measures of 317 and 7 separators: 1743 of
    // the 2048 bytes.
    std::snprintf(line, sizeof line, "%-12s %8ld %10ld %8ld %8ld %16s %16s\n", Printable(kind).c_str(),
                  counts[0], counts[1], counts[2], counts[3], length.c_str(), area.c_str());
    out << line;
  }
  std::snprintf(line, sizeof line, "%-12s %8ld %10ld %8ld %8ld\n", "total", totals[0], totals[1], totals[2],
                totals[3]);
  out << line;
  std::snprintf(line, sizeof line, "bodies made: %ld, time: %.3f s\n", s.bodies, s.seconds);
  out << line;
}

} // namespace xlator_demo
