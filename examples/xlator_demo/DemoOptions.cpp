// DemoOptions.cpp - xlator_demo's command line, its variables and their checks.
#include "DemoOptions.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "DemoInputs.h"
#include "GYRXlatorTools.h"

namespace xlator_demo {
namespace {

// What a value must be: null when text is one, else what is wanted.
using Check = const char* (*)(const std::string& text);
// Stores an option's checked value in the command line.
using Apply = void (*)(DemoCommandLine& line, const std::string& text);

// A whole number written in decimal digits only, from 1 to limit.
bool WholeNumber(const std::string& text, long limit, long& value) {
  // Eighteen digits fit in a 64-bit long, so strtol cannot overflow. Signs, blanks and an empty
  // text are refused, while leading zeros pass: "007" is 7.
  if (text.empty() || text.size() > 18 ||
      !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
    return false;
  value = std::strtol(text.c_str(), nullptr, 10);
  // value is set even when the range test fails, so callers must go by the result.
  return value >= 1 && value <= limit;
}

const char* PositiveNumber(const std::string& text) {
  const char* wanted = "a positive finite number is wanted";
  // strtod would skip leading blanks, so they are refused here.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return wanted;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it, so an old ERANGE would otherwise
  // refuse a good number.
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  // "1e-6x" fails at *end, "1e999" by ERANGE, "inf" by isfinite, and "0" or "-1" by the last test.
  return *end || errno == ERANGE || !std::isfinite(value) || !(value > 0) ? wanted : nullptr;
}

// The limit is a template argument because Check is a plain function pointer and can carry no
// data; each limit becomes a function of its own.
template <long kLimit>
const char* Budget(const std::string& text) {
  // Static, so that the pointer returned stays valid after the call; each instance keeps the text
  // for its own limit.
  static const std::string wanted = "a whole number from 1 to " + std::to_string(kLimit) + " is wanted";
  long value = 0;
  return WholeNumber(text, kLimit, value) ? nullptr : wanted.c_str();
}

// The rows using this are flags, which have no value on the command line, so it judges the text
// the variable has in the environment.
const char* ZeroOrOne(const std::string& text) {
  return text == "0" || text == "1" ? nullptr : "0 or 1 is wanted";
}

// A named function and not Budget<kMaxJobs> in the table, because WriteHelp finds the row of
// --jobs by comparing its check with this one.
const char* Jobs(const std::string& text) {
  return Budget<kMaxJobs>(text);
}

// "K/N": whole numbers, K from 1 to N.
bool ReadShard(const std::string& text, long& shard, long& shards) {
  const std::size_t slash = text.find('/');
  // N is read first, since it is the limit for K: "3/4" passes and "5/4" does not. "1/2/3" fails
  // because "2/3" is not all digits.
  return slash != std::string::npos && WholeNumber(text.substr(slash + 1), INT_MAX, shards) &&
         WholeNumber(text.substr(0, slash), shards, shard);
}

const char* Shard(const std::string& text) {
  // The numbers are dropped here; the option's apply function reads the text again once it has
  // passed.
  long shard = 0, shards = 0;
  return ReadShard(text, shard, shards) ? nullptr : "K/N with whole numbers, K from 1 to N, is wanted";
}

// A row needs either a variable or an apply function, since Take calls apply without a test when
// variable is null. A flag with a variable also needs flagText.
struct OptionSpec {
  const char* name;        // "--tolerance"
  const char* alias;       // a short form ("-j"), or null
  // Being null or not also decides the parsing: with a name here, an option must have a value,
  // attached or as the next argument.
  const char* value;       // what the value is called in the help; null for a flag
  const char* variable;    // the registered variable it sets, or null
  const char* flagText;    // the variable's text a flag sets
  // Text for the reader alone; the defaults in force are those given to the registry in
  // ReadVariables, so a change has to be made in both places.
  const char* defaultText; // for the help
  const char* meaning;
  Check check; // of the value, and of the variable's text from the environment
  Apply apply; // of an option without a variable
};

// The order of the rows is the order of the help. A new row with a variable must also be
// registered in ReadVariables to reach the options.
const OptionSpec kOptions[] = {
    {"--json", nullptr, nullptr, nullptr, nullptr, "off (the table)",
     "one JSON object per input and line instead of the table", nullptr,
     [](DemoCommandLine& l, const std::string&) { l.json = true; }},
    {"--tolerance", nullptr, "X", "XLATOR_DEMO_TOLERANCE", nullptr, "1e-6",
     "relative connection tolerance of the wires, a positive number", PositiveNumber, nullptr},
    {"--select", nullptr, "S", "XLATOR_DEMO_SELECT", nullptr, "none",
     "entities dumped in full: i<n> the n-th entity, k<number> the entity of that handle (as the trace "
     "writes it), e.g. i3.k274; switches the modeler's debug mode on",
     nullptr, nullptr},
    {"--no-save", nullptr, nullptr, "XLATOR_DEMO_SAVE", "0", "1 (save)",
     "save neither the bodies nor the refused geometry (XLATOR_DEMO_SAVE 0 or 1)", ZeroOrOne, nullptr},
    {"--write-dxf", nullptr, nullptr, "XLATOR_DEMO_WRITE_DXF", "1", "0 (none)",
     "write what was translated back to DXF, xlator_demo_<input>.dxf beside its trace (XLATOR_DEMO_WRITE_DXF "
     "0 "
     "or 1)",
     ZeroOrOne, nullptr},
    {"--trace-dir", nullptr, "DIR", "GYRTraceDir", nullptr, "$ZRB_QTS_OUT, else /tmp",
     "where the traces and the saved files go (made when missing)", nullptr, nullptr},
    {"--max-placed", nullptr, "N", "XLATOR_DEMO_MAX_PLACED", nullptr, "10000000",
     "budget of entities placed per input, blocks expanded, a polyline counting one per vertex, a spline or "
     "a "
     "hatch one per item it holds",
     Budget<INT_MAX>, nullptr},
    {"--max-depth", nullptr, "N", "XLATOR_DEMO_MAX_DEPTH", nullptr, "100",
     "budget of blocks nested in blocks through INSERT", Budget<INT_MAX>, nullptr},
    {"--max-vertices", nullptr, "N", "XLATOR_DEMO_MAX_VERTICES", nullptr, "1000000",
     "budget of vertices of one polyline, and of any other count one entity declares or holds (spline knots "
     "and points; hatch paths, edges, vertices, knots and points), 64 point tests per unit for sorting out a "
     "hatch's boundary (at most 100000000)",
     Budget<kMaxVerticesLimit>, nullptr},
    {"--jobs", "-j", "N", nullptr, nullptr, "the number of cores when there is more than one input, else 1",
     "inputs translated at once, each in a worker process of its own (at most 1024)", Jobs,
     [](DemoCommandLine& l, const std::string& t) { l.jobs = std::strtol(t.c_str(), nullptr, 10); }},
    {"--inputs-from", nullptr, "FILE", nullptr, nullptr, "none",
     "more inputs, one per line of FILE (- for standard input), after those of the command line", nullptr,
     [](DemoCommandLine& l, const std::string& t) { l.inputsFrom = t; }},
    {"--shard", nullptr, "K/N", nullptr, nullptr, "1/1 (every input)",
     "translate only the K-th of N parts of the inputs (by a hash of each input's name)", Shard,
     [](DemoCommandLine& l, const std::string& t) { ReadShard(t, l.shard, l.shards); }},
    {"--report", nullptr, "DIR", nullptr, nullptr, "none",
     "write DIR/index.html: the summary and a drawing of what the modeler holds for each input", nullptr,
     [](DemoCommandLine& l, const std::string& t) { l.reportDirectory = t; }},
    {"--help", "-h", nullptr, nullptr, nullptr, "", "this help", nullptr,
     [](DemoCommandLine& l, const std::string&) { l.help = true; }},
};

// Names must match in full: "--tol" is not taken for "--tolerance".
const OptionSpec* FindOption(const std::string& name) {
  for (const OptionSpec& o : kOptions)
    if (name == o.name || (o.alias && name == o.alias)) return &o;
  return nullptr;
}

std::string BadValue(const std::string& text, const char* of, const char* wanted) {
  return "bad value \"" + text + "\" for " + of + ": " + wanted;
}

// One option, named as given, and its value; false with the usage error.
bool Take(const OptionSpec& o, const std::string& given, const std::string& value, DemoCommandLine& line,
          std::string& error) {
  // A row without a check, such as --select, accepts any text.
  if (o.value && o.check) {
    if (const char* wanted = o.check(value)) {
      error = BadValue(value, given.c_str(), wanted);
      return false;
    }
  }
  if (o.variable)
    ::setenv(o.variable, o.value ? value.c_str() : o.flagText, 1);
  else
    o.apply(line, value);
  return true;
}

// Splits "--name=value" and "-jN"; false when arg carries no value.
bool SplitValue(const std::string& arg, std::string& name, std::string& value) {
  // The first equals sign splits, so "--trace-dir=/a=b" has the value "/a=b".
  const std::size_t equals = arg.find('=');
  if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
    name = arg.substr(0, equals);
    value = arg.substr(equals + 1);
    return true;
  }
  // "-j4" becomes "-j" and "4"; "-j" alone is too short and takes the next argument. "-j=4" gives
  // the value "=4", which the check refuses.
  if (arg.size() > 2 && arg[0] == '-' && arg[1] != '-') {
    name = arg.substr(0, 2);
    value = arg.substr(2);
    return true;
  }
  name = arg;
  return false;
}

void WrapText(std::FILE* out, const std::string& text, std::size_t indent) {
  const std::size_t width = 100;
  std::size_t column = indent;
  std::string word;
  std::fprintf(out, "%*s", static_cast<int>(indent), "");
  // Runs one step past the last character, so that the final word is written like the others. Runs
  // of blanks shrink to one.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ' ') {
      word += text[i];
      continue;
    }
    if (word.empty()) continue;
    // The 1 is the blank before the word: at column 90 a word of 9 characters just fits in 100,
    // and one of 10 goes to the next line. A word too long for any line is written uncut on its
    // own.
    if (column > indent && column + 1 + word.size() > width) {
      std::fprintf(out, "\n%*s", static_cast<int>(indent), "");
      column = indent;
    }
    if (column > indent) {
      std::fputc(' ', out);
      ++column;
    }
    std::fputs(word.c_str(), out);
    column += word.size();
    word.clear();
  }
  std::fputc('\n', out);
}

} // namespace

// Works from left to right and stops at the first error; variables set by earlier options stay set
// then.
bool ParseCommandLine(int argc, char** argv, DemoCommandLine& line, std::string& error) {
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A lone "-" and an empty argument count as inputs, and so does everything after "--".
    if (!options || arg.size() < 2 || arg[0] != '-') {
      line.inputs.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options = false;
      continue;
    }
    std::string name, value;
    const bool attached = SplitValue(arg, name, value);
    const OptionSpec* o = FindOption(name);
    // The last test catches short options run together: "-help" splits into "-h" and "elp", and is
    // reported as unknown, not as a flag given a value. "--json=1" goes on to the next message.
    if (!o || (attached && !o->value && name.rfind("--", 0) != 0)) {
      error = "unknown option \"" + arg + "\" (xlator_demo --help lists the options)";
      return false;
    }
    if (attached && !o->value) {
      error = std::string(o->name) + " takes no value (\"" + arg + "\")";
      return false;
    }
    if (o->value && !attached) {
      if (i + 1 >= argc) {
        error = name + " needs a value (" + o->value + ")";
        return false;
      }
      // Taken whatever it looks like, so "--inputs-from -" works; in "--tolerance --json" the
      // second word becomes the value and fails its check.
      value = argv[++i];
    }
    // Passes the name as typed, so an error speaks of "-j" when that was used.
    if (!Take(*o, name, value, line, error)) return false;
  }
  return true;
}

bool ReadVariables(GYRXlatorToolsEnvs& variables, DemoVariableValues& v, DemoOptions& options,
                   std::string& error) {
  // The environment's text, checked whole before the registry reads it.
  for (const OptionSpec& o : kOptions) {
    // Covers the variables that have a check, whether set by the user or by Take. One that is not
    // set is skipped and gets its default below.
    const char* text = o.variable && o.check ? std::getenv(o.variable) : nullptr;
    const char* wanted = text ? o.check(text) : nullptr;
    if (wanted) {
      error = BadValue(text, o.variable, wanted);
      return false;
    }
  }
  const DemoBudgets defaults;
  variables.AddChr("XLATOR_DEMO_TOLERANCE", "1e-6", &v.tolerance, "connection tolerance");
  variables.AddChr("XLATOR_DEMO_SELECT", &v.selector, "entities dumped in full");
  variables.AddInt("XLATOR_DEMO_SAVE", 1, &v.save, "geometry saved");
  variables.AddInt("XLATOR_DEMO_WRITE_DXF", 0, &v.writeDxf, "DXF written back");
  // The registry holds these as int, which is why the checks limit the budgets to INT_MAX or less.
  variables.AddInt("XLATOR_DEMO_MAX_PLACED", static_cast<int>(defaults.maxPlaced), &v.placed,
                   "placed entities per input");
  variables.AddInt("XLATOR_DEMO_MAX_DEPTH", static_cast<int>(defaults.maxDepth), &v.depth,
                   "block nesting depth");
  variables.AddInt("XLATOR_DEMO_MAX_VERTICES", static_cast<int>(defaults.maxVertices), &v.vertices,
                   "vertices per entity");
  // Active(0) is in force for GYRTraceDir alone; Active(1) has to follow before anything else is
  // registered.
  variables.Active(0);
  variables.AddChr("GYRTraceDir", &v.traceDir, "trace directory");
  variables.Active(1);

  // Needs no test of its own: the default is a number, and a text from the environment passed
  // PositiveNumber above.
  options.tolerance = std::strtod(v.tolerance, nullptr);
  // Registered without a default, so a null pointer stands for no selection.
  options.selector = v.selector ? v.selector : "";
  options.save = v.save != 0;
  options.writeDxf = v.writeDxf != 0;
  options.budgets.maxPlaced = v.placed;
  options.budgets.maxDepth = v.depth;
  options.budgets.maxVertices = v.vertices;
  return true;
}

void WriteUsage(std::FILE* out) {
  std::fputs("usage: xlator_demo [OPTION...] [--] [INPUT...]\n", out);
}

void WriteHelp(std::FILE* out) {
  WriteUsage(out);
  std::fputs("\nTranslates DXF drawings into the modeler. An INPUT is a DXF file or a folder searched\n"
             "recursively for *.dxf; without one, the drawing shipped with the demo. -- ends the options;\n"
             "a value may also follow its option after '=' (--tolerance=1e-5, -j4).\n\n",
             out);
  // The help is built from the same table as the parser, so a new row appears without further
  // work. The head of --jobs reads "-j N, --jobs N".
  for (const OptionSpec& o : kOptions) {
    std::string head = "  ";
    if (o.alias) head += std::string(o.alias) + (o.value ? std::string(" ") + o.value : "") + ", ";
    head += o.name;
    if (o.value) head += std::string(" ") + o.value;
    std::fprintf(out, "%s\n", head.c_str());
    WrapText(out, o.meaning, 6);
    // An empty default, as --help has, leaves out the line of facts.
    if (!*o.defaultText) continue;
    std::string facts =
        std::string("variable: ") + (o.variable ? o.variable : "none") + "; default: " + o.defaultText;
    if (o.check == Jobs) facts += "; " + std::to_string(CoreCount()) + " cores here";
    WrapText(out, facts, 6);
  }
  std::fputs(
      "\nExit status: 0 done; 1 an input could not be translated (the others still were), or a\n"
      "folder holds no DXF drawing; 2 an internal error or a worker that ended abnormally; 64 a usage\n"
      "error.\n",
      out);
}

} // namespace xlator_demo
