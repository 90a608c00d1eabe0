// XlatorDemoTestSupport.h - running xlator_demo from the demo's tests and reading what it says.
//
// RunDemo runs the demo binary in a clean environment (only what the test
// gives; the developer's XLATOR_DEMO_* and trace variables do not leak in), with
// a time limit and, outside sanitizer and valgrind builds, a memory limit, and
// parses every --json line it prints; Translate runs it on one drawing and
// reads its trace. Dxf builds a drawing text from pairs.
// The closed forms (EllipseArc, BulgeLength) are what lengths are checked against.
#pragma once
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "GYRTestSupport.h"

namespace demotest {

constexpr double kPi = 3.14159265358979323846;

// The fields of one JSON line of --json: flat objects of numbers, strings, numbers.
struct JsonLine {
  std::map<std::string, std::map<std::string, double>> objects;
  std::map<std::string, std::string> strings;
  std::map<std::string, double> numbers;
  std::vector<std::string> files;
  bool valid = true; // well-formed UTF-8 and JSON of the shape the demo writes
};

inline std::string ReadString(const std::string& s, std::size_t& i, bool& valid) {
  std::string out;
  for (++i; i < s.size() && s[i] != '"'; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x20) valid = false;
    if (c != '\\') {
      out += s[i];
      continue;
    }
    ++i;
    if (i >= s.size()) break;
    if (s[i] == 'u') {
      const unsigned code = static_cast<unsigned>(std::stoul(s.substr(i + 1, 4), nullptr, 16));
      out += code < 0x80 ? std::string(1, static_cast<char>(code))
                         : std::string{static_cast<char>(0xc0 | (code >> 6)),
                                       static_cast<char>(0x80 | (code & 0x3f))};
      i += 4;
    } else {
      out += s[i] == 'n' ? '\n' : s[i] == 'r' ? '\r' : s[i] == 't' ? '\t' : s[i];
    }
  }
  if (i >= s.size()) valid = false;
  ++i;
  return out;
}

// True when text is well-formed UTF-8.
inline bool IsUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t n = c < 0x80                ? 1
                          : c >= 0xc2 && c < 0xe0 ? 2
                          : c >= 0xe0 && c < 0xf0 ? 3
                          : c >= 0xf0 && c < 0xf5 ? 4
                                                  : 0;
    if (n == 0 || i + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return false;
    i += n;
  }
  return true;
}

inline JsonLine ParseLine(const std::string& s) {
  JsonLine line;
  line.valid = IsUtf8(s) && !s.empty() && s[0] == '{';
  std::size_t i = 1;
  while (line.valid && i < s.size() && s[i] != '}') {
    const std::string key = ReadString(s, i, line.valid);
    ++i; // ':'
    if (s[i] == '{') {
      auto& object = line.objects[key];
      ++i;
      while (i < s.size() && s[i] != '}') {
        const std::string name = ReadString(s, i, line.valid);
        ++i;
        std::size_t used = 0;
        object[name] = s.compare(i, 4, "null") == 0 ? NAN : std::stod(s.substr(i), &used);
        i += used ? used : 4;
        if (s[i] == ',') ++i;
      }
      ++i;
    } else if (s[i] == '"') {
      line.strings[key] = ReadString(s, i, line.valid);
    } else if (s[i] == '[') {
      for (++i; i < s.size() && s[i] != ']';) {
        line.files.push_back(ReadString(s, i, line.valid));
        if (s[i] == ',') ++i;
      }
      ++i;
    } else {
      std::size_t used = 0;
      line.numbers[key] = std::stod(s.substr(i), &used);
      i += used;
    }
    if (i < s.size() && s[i] == ',') ++i;
  }
  return line;
}

struct DemoRun {
  int status = -1; // the exit status, or -1 when the demo did not exit by itself
  std::vector<JsonLine> lines;
  std::string out, err;
};

// The test's own shell quoting: 'text' with every ' closed and reopened.
inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// What the demo, the library and the stand-in read from the environment: unset
// for every run, so that what a developer exported cannot change a result.
const char* const kDemoVariables[] = {
    "XLATOR_DEMO_TOLERANCE",  "XLATOR_DEMO_SELECT",    "XLATOR_DEMO_SAVE",
    "XLATOR_DEMO_MAX_PLACED", "XLATOR_DEMO_MAX_DEPTH", "XLATOR_DEMO_MAX_VERTICES",
    "XLATOR_DEMO_WRITE_DXF",  "GYRMathDebug",          "GYRNRVDDisable",
    "GYRRecordDir",           "GYRSysTraceDir",        "ZRB_QTS_OUT",
    "GYRXlatorTraceNOADR",    "GYRXlatorTraceNOREF",   "GYRXlatorTraceNOTAG",
};

// "env -u ... " for the variables above: a command's head that clears them.
inline std::string CleanEnv() {
  std::string env = "env";
  for (const char* variable : kDemoVariables)
    env += std::string(" -u ") + variable;
  return env + " ";
}

// Runs the demo with args (shell words, quoted by the caller) in a clean
// environment plus env ("NAME=value ..."), its files in traceDir.
inline DemoRun RunDemo(const std::string& args, const std::string& traceDir, const std::string& env = "",
                       bool json = true) {
  DemoRun run;
  const std::string err = traceDir + "/demo.stderr";
  // A hostile input must end within bounded time and memory: the limits make a
  // hang or a runaway allocation a failure of the test instead of the machine's.
  std::string limits = "ulimit -t 120; ";
  if (XLATOR_DEMO_MEMORY_LIMIT) limits += "ulimit -v 2000000; ";
  const std::string command = "(" + limits + "exec " + CleanEnv() + "GYRTraceDir=" + Quoted(traceDir) +
                              " GYRNRVDDir=" + Quoted(traceDir) + " " + env + " timeout -k 5 300 " +
                              Quoted(XLATOR_DEMO_BINARY) + (json ? " --json " : " ") + args + ") 2>" +
                              Quoted(err);
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[1 << 16];
  while (std::fgets(buffer, sizeof buffer, pipe)) {
    run.out += buffer;
    if (json) run.lines.push_back(ParseLine(buffer));
  }
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) && WEXITSTATUS(status) != 124 && WEXITSTATUS(status) != 137
                   ? WEXITSTATUS(status)
                   : -1;
  std::FILE* e = std::fopen(err.c_str(), "rb");
  if (e) {
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, e))
      run.err.append(buffer, n);
    std::fclose(e);
  }
  return run;
}

struct Translated {
  DemoRun run;
  std::string trace;                    // the whole trace file
  std::vector<std::string> entityLines; // the trace lines of the entities, "(i<n>)..." and their curves
};

// Translates the drawing (d.dxf in a folder of its own) with the options, nothing saved.
inline Translated Translate(const std::string& drawing, const std::string& options = "") {
  gyrtest::TempDir dir;
  std::ofstream(dir.file("d.dxf")) << drawing;
  Translated t;
  t.run = RunDemo("--no-save " + options + " " + Quoted(dir.file("d.dxf")), dir.str());
  t.trace = gyrtest::ReadFile(dir.file("xlator_demo_d.trace"));
  std::istringstream trace(t.trace);
  for (std::string line; std::getline(trace, line);)
    if (line.rfind("(i", 0) == 0 || line.rfind("   [", 0) == 0) t.entityLines.push_back(line);
  return t;
}

inline double Count(const JsonLine& line, const char* object, const std::string& kind) {
  auto o = line.objects.find(object);
  if (o == line.objects.end()) return 0;
  auto k = o->second.find(kind);
  return k == o->second.end() ? 0 : k->second;
}

inline void ExpectLength(const JsonLine& line, const std::string& kind, double expected) {
  SCOPED_TRACE(kind);
  EXPECT_NEAR(Count(line, "length", kind), expected, 1e-9 * expected);
}

inline void ExpectArea(const JsonLine& line, const std::string& kind, double expected) {
  SCOPED_TRACE(kind);
  EXPECT_NEAR(Count(line, "area", kind), expected, 1e-9 * expected);
}

// Length of the ellipse arc a cos t, b sin t between t0 and t1, by composite
// Gauss-Legendre on many panels (far beyond 1e-9 relative for these shapes).
inline double EllipseArc(double a, double b, double t0, double t1) {
  static const double x[5] = {-0.9061798459386640, -0.5384693101056831, 0, 0.5384693101056831,
                              0.9061798459386640};
  static const double w[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889, 0.4786286704993665,
                              0.2369268850561891};
  const int panels = 2000;
  const double h = (t1 - t0) / panels;
  double sum = 0;
  for (int p = 0; p < panels; ++p)
    for (int k = 0; k < 5; ++k) {
      const double t = t0 + h * (p + 0.5) + 0.5 * h * x[k];
      sum +=
          w[k] * 0.5 * h * std::sqrt(a * a * std::sin(t) * std::sin(t) + b * b * std::cos(t) * std::cos(t));
    }
  return sum;
}

// Length of a polyline segment of the given chord and bulge.
inline double BulgeLength(double chord, double bulge) {
  if (bulge == 0) return chord;
  const double theta = 4 * std::atan(std::fabs(bulge));
  return chord / (2 * std::sin(theta / 2)) * theta;
}

using Pairs = std::vector<std::pair<int, std::string>>;

// The text of the pairs, each as a code line and a value line.
inline std::string Text(const Pairs& pairs) {
  std::string text;
  for (const auto& [code, value] : pairs)
    text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

// A drawing of the given blocks (each a complete BLOCK ... ENDBLK text) and model-space entities.
inline std::string Dxf(const std::string& entities, const std::string& blocks = "") {
  std::string text;
  if (!blocks.empty()) text += "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n";
  return text + "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// A block definition holding entities, its base point at the origin.
inline std::string Block(const std::string& name, const std::string& entities) {
  return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0.0\n20\n0.0\n30\n0.0\n" + entities +
         "0\nENDBLK\n8\n0\n";
}

} // namespace demotest
