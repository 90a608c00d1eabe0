// Trace channels, the current-channel table, bounded formatting and trace modes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "GYRMathDebug.h"
#include "GYRTestSupport.h"
#include "GYRTrace.h"
#include "GYRXlatorStrTools.h"
#include "GYRXlatorTestScopes.h"
#include "GYRXlatorToolsEnvs.h"
#include "GYRXlatorTrace.h"
#include "XlatorStrToolsTestObjects.h"

// Checks how trace channels choose a destination, print, flush, share a file and hold their slot
// in the current-channel table, and how the bounded formatter and the trace modes behave at their
// edges. The peer struct hands the tests a channel's internal state, and the small scope classes
// set the process-wide state that a channel depends on: environment variables and the platform's
// debug object. That state must be in place before a channel is constructed, so each test declares
// its scopes first and its channels after them. Destruction matters as much as construction,
// because it releases the shared file and can empty a slot. The last group repeats these rules
// with several threads at work.
struct GYRXlatorTestPeer {
  static GYRXlatorTraceType Type(const GYRXlatorTrace& trace) { return trace.GetTraceType(); }
  static const char* Name(const GYRXlatorTrace& trace) { return trace.GetTraceName(); }
  static int ForceFlush(const GYRXlatorTrace& trace) { return trace._forceFlush; }
  static void SetForceFlush(GYRXlatorTrace& trace, int value) { trace.SetForceFlush(value); }
  static void FlushStdStreams(const GYRXlatorTrace& trace) { trace.FlushStdStreams(); }
  static void MakeTrace(GYRXlatorTrace& trace, const char* text) { trace.MakeTrace(GYRUnicodeString(text)); }
  static bool HasFile(const GYRXlatorTrace& trace) { return trace._file != nullptr; }
  static const GYRUnicodeString& FirstText(const GYRXlatorTrace& trace) { return trace._firstText; }
  static const GYRUnicodeString& SecondText(const GYRXlatorTrace& trace) { return trace._secondText; }
};

namespace {

using Peer = GYRXlatorTestPeer;

// The attribute's numbers are argument positions: 3 is the format and 4 the first variadic
// argument. Adding a parameter in front means moving both, or the compiler checks the wrong
// arguments.
GYRXlatorPrintfLike(3, 4) int Format(char* buffer, unsigned int size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = XlatorVsnprintf(buffer, size, format, args);
  va_end(args);
  return result;
}

// The same without the compiler's format check, to hand in a null format.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
int FormatUnchecked(char* buffer, unsigned int size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = XlatorVsnprintf(buffer, size, format, args);
  va_end(args);
  return result;
}
#pragma GCC diagnostic pop

// Switches the platform's debug object on or off for one test.
class ScopedMathDebug {
public:
  explicit ScopedMathDebug(bool on) { GYRMathDebug::SetDebugForTests(on); }
  // Leaves the debug object off whatever it was before, so an inner scope would also switch it off
  // for the rest of an outer one. Use one scope at a time.
  ~ScopedMathDebug() { GYRMathDebug::SetDebugForTests(false); }
  // A copy would switch the debug object off when it died, while the first scope was still meant
  // to hold it on.
  ScopedMathDebug(const ScopedMathDebug&) = delete;
  ScopedMathDebug& operator=(const ScopedMathDebug&) = delete;
};

// A folder for file channels, named by GYRTraceDir for the scope.
class TraceDir {
public:
  // The second variable is cleared as well, so a value from the caller's environment plays no part
  // in where the files go.
  TraceDir() : _env("GYRTraceDir", _dir.str().c_str()), _qts("ZRB_QTS_OUT", nullptr) {}
  std::string file(const std::string& name) const { return _dir.file(name); }
  std::string str() const { return _dir.str(); }

private:
  // The folder must stay declared before the variables: members are initialised in this order and
  // the first variable takes its value from the folder's path. On the way out the order is
  // reversed, so the variables go before the folder does.
  gyrtest::TempDir _dir;
  gyrtest::ScopedEnv _env;
  gyrtest::ScopedEnv _qts;
};

// --- XlatorVsnprintf ---------------------------------------------------------

TEST(XlatorVsnprintf, Boundaries) {
  struct Case {
    unsigned int size;
    const char* text;
    int expected;
    const char* written; // the bytes the buffer must hold afterwards, up to size + 1
    bool terminated;
  };
  // A text no longer than the size returns its length, a longer one returns -1 after the part that
  // fits is written. The terminator appears when a byte is left for it: size 4 with "abc" ends in
  // a zero, "abcd" fills all four bytes and returns 4 with none, and "abcde" returns -1 with
  // "abcd" written. Size 0 touches nothing and can succeed only for an empty text.
  const Case cases[] = {
      {4, "abc", 3, "abc", true},
      {4, "abcd", 4, "abcd", false},
      {4, "abcde", -1, "abcd", false},
      {4, "", 0, "", true},
      {1, "", 0, "", true},
      {1, "a", 1, "a", false},
      {1, "ab", -1, "a", false},
      {0, "", 0, "", false},
      {0, "a", -1, "", false},
      {5, "abcd", 4, "abcd", true},
      {3, "abcdefgh", -1, "abc", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "size " << c.size << " text \"" << c.text << '"');
    char buffer[16];
    // Every byte gets a known mark first, so a write past the given size shows up as a missing
    // '#'.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(Format(buffer, c.size, "%s", c.text), c.expected);
    const std::size_t n = std::strlen(c.written);
    // Compared by length, since a buffer that was filled exactly holds no terminator to stop at.
    EXPECT_EQ(std::string(buffer, n), c.written);
    if (c.terminated) {
      EXPECT_EQ(buffer[n], '\0');
    }
    // The first byte that must still be '#'. For size 5 and "abcd" the terminator sits at index 4,
    // so checking starts at 5; for size 4 and "abcd" there is none and checking starts at 4.
    const std::size_t untouched = c.terminated ? n + 1 : n;
    for (std::size_t i = untouched; i < sizeof buffer; ++i)
      EXPECT_EQ(buffer[i], '#') << "byte " << i;
  }
}

TEST(XlatorVsnprintf, ConversionsAndArguments) {
  char buffer[2000];
  EXPECT_EQ(Format(buffer, 1999, "%s=%d %.3f %g %c%%", "x", -12, 1.5, 0.001, 'z'), 20);
  EXPECT_STREQ(buffer, "x=-12 1.500 0.001 z%");
  // The last byte of an exactly filled buffer comes from the last argument.
  EXPECT_EQ(Format(buffer, 6, "%d%s", 123, "45"), 5);
  EXPECT_EQ(Format(buffer, 5, "%d%s", 123, "45"), 5);
  // Five characters in a size of 5 leave no room for a terminator, so reading the buffer as a C
  // string here would run on into older bytes.
  EXPECT_EQ(std::string(buffer, 5), "12345");
  EXPECT_EQ(Format(buffer, 4, "%d%s", 123, "45"), -1);
  EXPECT_EQ(std::string(buffer, 4), "1234");
}

TEST(XlatorVsnprintf, LargeBuffers) {
  const std::string text(3000, 'x');
  std::string buffer(3100, '#');
  // Size and text length are both 3000, so the call succeeds without a terminator and byte 3000,
  // the first one beyond the size, must keep its mark. One character more turns the result into -1
  // but leaves the same 3000 bytes.
  EXPECT_EQ(Format(&buffer[0], 3000, "%s", text.c_str()), 3000);
  EXPECT_EQ(buffer.substr(0, 3000), text);
  EXPECT_EQ(buffer[3000], '#');
  const std::string longer = text + "y";
  EXPECT_EQ(Format(&buffer[0], 3000, "%s", longer.c_str()), -1);
  EXPECT_EQ(buffer.substr(0, 3000), text);
  EXPECT_EQ(buffer[3000], '#');
}

TEST(XlatorVsnprintf, ErrorsGiveMinusOne) {
  char buffer[8] = "#######";
  // A null format is refused before anything is written, so the buffer keeps its seven marks and
  // their terminator.
  EXPECT_EQ(FormatUnchecked(buffer, sizeof buffer, nullptr), -1);
  EXPECT_STREQ(buffer, "#######");
  // A null buffer is an error when it is said to have room. With size 0 it answers just as a real
  // buffer of size 0 does: 0 for the empty text and -1 for anything longer.
  EXPECT_EQ(Format(nullptr, 4, "%s", "a"), -1);
  EXPECT_EQ(Format(nullptr, 0, "%s", ""), 0);
  EXPECT_EQ(Format(nullptr, 0, "%s", "a"), -1);
}

TEST(XlatorVsnprintf, UnconvertibleWideCharacterGivesMinusOne) {
  char buffer[8] = "#######";
  // A wide character the C locale cannot convert is a formatting error.
  EXPECT_EQ(Format(buffer, sizeof buffer, "%lc", static_cast<wint_t>(0x20AC)), -1);
}

// --- Trace modes -------------------------------------------------------------

TEST(XlatorTraceModes, GetAnswersWhetherTheValueIsNonzero) {
  struct Mode {
    const char* name;
    unsigned char (*get)();
    void (*set)(unsigned char);
  };
  const Mode modes[] = {
      {"NOREF", GYRXlatorTraceModeNOREFget, GYRXlatorTraceModeNOREFset},
      {"NOADR", GYRXlatorTraceModeNOADRget, GYRXlatorTraceModeNOADRset},
      {"NOTAG", GYRXlatorTraceModeNOTAGget, GYRXlatorTraceModeNOTAGset},
  };
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.name);
    // The modes belong to the whole process, so the value found is put back after the loop. The
    // getter answers 0 or 1, so a stored 2 would come back as 1, which reads the same.
    const unsigned char saved = m.get();
    for (unsigned char value : {0, 1, 2, 255}) {
      m.set(value);
      EXPECT_EQ(m.get(), value != 0 ? 1 : 0);
    }
    m.set(saved);
  }
}

// --- File channels -----------------------------------------------------------

TEST(XlatorTraceFile, PrintsExactlyTheCharacters) {
  TraceDir dir;
  GYRXlatorTrace trace(1, GYRXlatorTraceFile, "exact.txt");
  EXPECT_EQ(Peer::Type(trace), GYRXlatorTraceFile);
  EXPECT_EQ(trace.GetRefCUSTraceNameConst(), "exact.txt");
  EXPECT_EQ(trace.GetRefCUSFullConst(), GYRUnicodeString(dir.file("exact.txt").c_str()));
  EXPECT_EQ(trace.IsActive(), 1);
  EXPECT_EQ(trace.GetSysTrace(), nullptr);
  EXPECT_EQ(trace.PrintCUS(GYRUnicodeString("first \xc3\xa9")), 1);
  // The file is read while the channel is still open, so a print must have handed its characters
  // on by the time it returns.
  EXPECT_EQ(gyrtest::ReadFile(dir.file("exact.txt")), "first \xc3\xa9"); // already in the file, no line end
  EXPECT_EQ(trace.PrintCString("\nsecond\n"), 1);
  // An empty text counts as printed and gives 1, while a null pointer gives 0. Neither adds a
  // byte, as the next read of the file shows.
  EXPECT_EQ(trace.PrintCString(""), 1);
  EXPECT_EQ(trace.PrintCString(nullptr), 0);
  EXPECT_EQ(gyrtest::ReadFile(dir.file("exact.txt")), "first \xc3\xa9\nsecond\n");
  EXPECT_NE(GYRXlatorVars::Get_GYRXlatorVars(), nullptr);
}

TEST(XlatorTraceFile, TruncatesAnExistingFile) {
  TraceDir dir;
  { std::ofstream(dir.file("old.txt")) << "previous content"; }
  // The first argument is 0 here, yet the file is emptied and the print below reaches it. A system
  // channel made with 0 behaves differently: it is inactive and its prints return 0.
  GYRXlatorTrace trace(0, GYRXlatorTraceFile, "old.txt");
  EXPECT_EQ(gyrtest::ReadFile(dir.file("old.txt")), "");
  trace.PrintCString("new");
  EXPECT_EQ(gyrtest::ReadFile(dir.file("old.txt")), "new");
}

TEST(XlatorTraceFile, LeavesAnEmptyFileUntouched) {
  TraceDir dir;
  const std::string path = dir.file("empty.txt");
  { std::ofstream{path}; }
  // Whole seconds: not every file system (nor Wine) keeps finer times.
  const auto before = std::chrono::floor<std::chrono::seconds>(std::filesystem::file_time_type::clock::now() -
                                                               std::chrono::hours(48));
  // Dating the file two days back makes a change visible: if constructing or destroying the
  // channel truncated or wrote the file, its time could jump to the present.
  std::filesystem::last_write_time(path, before);
  { GYRXlatorTrace trace(0, GYRXlatorTraceFile, "empty.txt"); }
  EXPECT_EQ(std::filesystem::last_write_time(path), before);
  EXPECT_EQ(gyrtest::ReadFile(path), "");
}

TEST(XlatorTraceFile, CreatedWithTheProcessUmask) {
  TraceDir dir;
  {
    gyrtest::ScopedUmask mask(027);
    GYRXlatorTrace trace(1, GYRXlatorTraceFile, "mask.txt");
  }
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("mask.txt").c_str(), &st), 0);
  // A file created with mode 0666 under the mask 027 ends up as 0640: the group loses write and
  // others lose everything. The 0777 drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(XlatorTraceFile, DirectoryChoice) {
  gyrtest::TempDir first;
  gyrtest::TempDir second;
  gyrtest::TempDir own; // where the "/tmp" cases' file lands, through a name that leaves /tmp
  struct Case {
    const char* traceDir; // null: unset
    const char* qtsOut;
    std::string expectedDir;
  };
  const std::string a = first.str();
  const std::string b = second.str();
  // The first variable wins when it is set and not empty, then the second by the same test, and
  // "/tmp" is the last resort. An empty value therefore counts as unset: "" with b gives b, and
  // unset with "" gives "/tmp".
  const Case cases[] = {
      {a.c_str(), b.c_str(), a}, {a.c_str(), nullptr, a}, {nullptr, b.c_str(), b},
      {"", b.c_str(), b},        {nullptr, "", "/tmp"},   {nullptr, nullptr, "/tmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << (c.traceDir ? c.traceDir : "(unset)") << " / " << (c.qtsOut ? c.qtsOut : "(unset)"));
    gyrtest::ScopedEnv traceDir("GYRTraceDir", c.traceDir);
    gyrtest::ScopedEnv qtsOut("ZRB_QTS_OUT", c.qtsOut);
    const bool tmp = c.expectedDir == "/tmp";
    // For the "/tmp" cases the name itself leads out of that folder into the test's own, so no
    // file is left in a shared place. The full path must still begin with "/tmp/", which is what
    // shows the choice.
    const std::string name = tmp ? gyrtest::DetourInto("/tmp", own.path()) + "/chosen.txt" : "chosen.txt";
    const std::string written = tmp ? own.file("chosen.txt") : c.expectedDir + "/chosen.txt";
    {
      GYRXlatorTrace trace(1, GYRXlatorTraceFile, name.c_str());
      EXPECT_EQ(trace.GetRefCUSFullConst(), GYRUnicodeString((c.expectedDir + "/" + name).c_str()));
      trace.PrintCString("chosen");
    }
    EXPECT_EQ(gyrtest::ReadFile(written), "chosen");
    // Folders a and b each serve two cases, so the file is removed to make sure the next read
    // finds what its own case wrote.
    std::remove(written.c_str());
  }
}

// Characters of a UTF-8 text: its bytes that do not continue a character.
int Chars(const std::string& text) {
  // Continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80 for them. For the
  // two bytes C3 A9 the first gives C0 and is counted, the second gives 80 and is not, which makes
  // one character.
  int chars = 0;
  for (const char c : text)
    chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return chars;
}

// A directory of dirChars characters (made of nested folders under a temporary
// one, whose path may hold wide characters too) and a name of nameChars
// characters, of which the first are two-byte.
struct LongPath {
  LongPath(int dirChars, int nameChars, int wideChars) {
    std::string dir = base.str();
    // Each round adds a slash and at most 200 letters, which keeps every folder name within the
    // usual limit for a single name. From a base of 20 characters to 258, the first round reaches
    // 221 and the second adds a slash and 36. A base already longer than dirChars is left as it
    // is, which the test's assertion on the length catches.
    while (Chars(dir) < dirChars) {
      const int left = dirChars - Chars(dir) - 1;
      dir += "/" + std::string(left > 200 ? 200 : left, 'd');
    }
    std::filesystem::create_directories(dir);
    directory = dir;
    for (int i = 0; i < nameChars; ++i)
      name += i < wideChars ? "\xc3\xa9" : "n";
  }
  gyrtest::TempDir base;
  std::string directory;
  std::string name;
};

TEST(XlatorTraceFile, PathLimitCountsCharacters) {
  struct Case {
    int dirChars, nameChars, wideChars;
    bool opened;
  };
  // The slash counts too: 150 + 1 + 108 is 259 characters and opens, 150 + 1 + 109 is 260 and does
  // not, and neither does 258 + 1 + 1. With 100 two-byte characters in the name, 259 characters
  // take at least 359 bytes and still open, so bytes are not what is counted.
  const Case cases[] = {
      {150, 108, 0, true},    {150, 109, 0, false}, {150, 108, 100, true},
      {150, 109, 100, false}, {258, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dirChars << " + 1 + " << c.nameChars);
    LongPath path(c.dirChars, c.nameChars, c.wideChars);
    ASSERT_EQ(Chars(path.directory), c.dirChars);
    gyrtest::ScopedEnv traceDir("GYRTraceDir", path.directory.c_str());
    const std::string full = path.directory + "/" + path.name;
    {
      GYRXlatorTrace trace(1, GYRXlatorTraceFile, path.name.c_str());
      // A path that is too long keeps the file type but leaves the channel inactive, with an empty
      // full path and prints that return 0. This differs from a missing name, which turns the type
      // into none, and from a path the system refuses to open, which still answers as active.
      EXPECT_EQ(Peer::Type(trace), GYRXlatorTraceFile);
      EXPECT_EQ(trace.IsActive(), c.opened ? 1 : 0);
      EXPECT_EQ(trace.PrintCString("x"), c.opened ? 1 : 0);
      EXPECT_EQ(trace.GetRefCUSFullConst(), GYRUnicodeString(c.opened ? full.c_str() : ""));
    }
    EXPECT_EQ(std::filesystem::exists(std::filesystem::u8path(full)), c.opened);
  }
}

// Folder and file names beyond ASCII are UTF-8 texts, on Windows too: the file
// made is the one whose name is that text, read back from the folder.
TEST(XlatorTraceFile, NamesAreUtf8) {
  gyrtest::TempDir base;
  // A hex escape takes in every hex digit that follows it. Here 'j' ends the first one; a letter
  // from a to f in that place would become part of the escape, and the literal would have to be
  // split.
  const std::string folder = base.file("d\xc3\xa9j\xc3\xa0"); // déjà
  const std::string name = "\xc3\xbc\xe2\x82\xac.txt";        // ü€.txt
  std::filesystem::create_directory(std::filesystem::u8path(folder));
  gyrtest::ScopedEnv traceDir("GYRTraceDir", folder.c_str());
  {
    GYRXlatorTrace trace(1, GYRXlatorTraceFile, name.c_str());
    EXPECT_EQ(trace.GetRefCUSFullConst(), GYRUnicodeString((folder + "/" + name).c_str()));
    EXPECT_EQ(trace.PrintCString("written\n"), 1);
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::u8path(folder)))
    names.push_back(entry.path().filename().u8string());
  EXPECT_EQ(names, std::vector<std::string>{name});
  EXPECT_EQ(gyrtest::ReadFile(folder + "/" + name), "written\n");
}

TEST(XlatorTraceFile, UnopenableFileStillAnswersActiveAndPrints) {
  gyrtest::TempDir base;
  { std::ofstream(base.file("regular")) << "a file, not a folder"; }
  const std::string lockedDir = gyrtest::UnwritableFolderIn(base);
  struct Case {
    const char* what;
    std::string dir;
  };
  const Case cases[] = {
      {"missing folder", base.file("missing")},
      {"under a regular file", base.file("regular") + "/sub"},
      {"no write permission", lockedDir},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gyrtest::ScopedEnv traceDir("GYRTraceDir", c.dir.c_str());
    GYRXlatorTrace trace(1, GYRXlatorTraceFile, "t.txt");
    EXPECT_EQ(Peer::Type(trace), GYRXlatorTraceFile);
    // The channel keeps its file object and its full path although nothing could be opened, and
    // prints still return 1. So neither IsActive nor a print's result tells a caller that the text
    // reached the disk.
    EXPECT_TRUE(Peer::HasFile(trace));
    EXPECT_EQ(trace.IsActive(), 1);
    EXPECT_EQ(trace.PrintCString("lost\n"), 1);
    EXPECT_EQ(trace.PrintCUS(GYRUnicodeString("lost too\n")), 1);
    EXPECT_EQ(trace.GetRefCUSFullConst(), GYRUnicodeString((c.dir + "/t.txt").c_str()));
    EXPECT_FALSE(std::filesystem::exists(c.dir + "/t.txt"));
  }
}

TEST(XlatorTraceFile, FullDeviceKeepsPrintResults) {
  struct stat st {};
  // On Linux this device accepts being opened and then fails each write for lack of space. The
  // check for a character device keeps the test from creating or writing an ordinary file of that
  // name.
  if (::stat("/dev/full", &st) != 0 || !S_ISCHR(st.st_mode)) GTEST_SKIP() << "no /dev/full here";
  gyrtest::ScopedEnv traceDir("GYRTraceDir", "/dev");
  GYRXlatorTrace trace(1, GYRXlatorTraceFile, "full");
  EXPECT_EQ(trace.GetRefCUSFullConst(), "/dev/full");
  EXPECT_EQ(trace.IsActive(), 1);
  EXPECT_EQ(trace.PrintCString("no space left\n"), 1);
  EXPECT_EQ(trace.PrintCString("still no space\n"), 1);
  EXPECT_EQ(trace.IsActive(), 1);
}

TEST(XlatorTraceFile, NothingIsWrittenAfterAFailedWrite) {
  TraceDir dir;
  GYRXlatorTrace trace(1, GYRXlatorTraceFile, "limited.txt");
  ASSERT_EQ(trace.PrintCString("0123456789"), 1);
  // The results are stored inside the limited scope and checked after it, because a failure report
  // written to a file while the limit holds could itself be cut.
  int cut = 0;
  int failed = 0;
  {
    // The next write is cut, the one after fails.
    gyrtest::ScopedFileSizeLimit limit(15);
    // Ten bytes are in the file and the limit is 15, so five of these ten get through and the file
    // ends in "abcde". The following print then has no room at all and fails outright.
    cut = trace.PrintCString("abcdefghij");
    failed = trace.PrintCString("ABCDEFGHIJ");
  }
  // The limit is gone and a write could succeed again, but the channel has given up on the file
  // after the failure: the print returns 1 and adds nothing. This keeps text from appearing after
  // a gap.
  const int after = trace.PrintCString("after the limit was lifted");
  EXPECT_EQ(cut, 1);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(trace.IsActive(), 1);
  EXPECT_EQ(gyrtest::ReadFile(dir.file("limited.txt")), "0123456789abcde");
}

TEST(XlatorTraceFile, EmptyOrNullNameGivesNoDestination) {
  TraceDir dir;
  // The cast is needed for the list to have one element type, since nullptr and a string literal
  // would not agree on one.
  for (const char* name : {static_cast<const char*>(nullptr), ""}) {
    SCOPED_TRACE(name ? "empty" : "null");
    GYRXlatorTrace trace(1, GYRXlatorTraceFile, name);
    EXPECT_EQ(Peer::Type(trace), GYRXlatorTraceNone);
    EXPECT_EQ(trace.IsActive(), 0);
    EXPECT_EQ(trace.PrintCString("x"), 0);
    EXPECT_EQ(trace.GetRefCUSTraceNameConst(), "");
    EXPECT_EQ(trace.GetRefCUSFullConst(), "");
    EXPECT_EQ(GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceFile), &trace); // the argument decides the slot
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.str()));
}

// Channels on one file share it, however it is named: none empties what
// another wrote, the lines are in the order printed whichever channel goes
// first, and once none holds the file the next one starts it afresh.
TEST(XlatorTraceFile, ChannelsOnOneFileShareIt) {
  struct Case {
    const char* secondName;
    bool firstGoesFirst;
  };
  // The other spellings show that sharing goes by the file reached, not by the text of the name.
  // The last one passes through "sub", so that folder has to exist before the channel is made.
  const Case cases[] = {
      {"shared.txt", true},
      {"shared.txt", false},
      {"./shared.txt", true},
      {"sub/../shared.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.secondName << (c.firstGoesFirst ? ", first" : ", second") << " destroyed first");
    TraceDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    auto first = std::make_unique<GYRXlatorTrace>(1, GYRXlatorTraceFile, "shared.txt");
    first->PrintCString("first 1\n");
    auto second = std::make_unique<GYRXlatorTrace>(1, GYRXlatorTraceFile, c.secondName);
    EXPECT_EQ(second->PrintCString("second 1\n"), 1);
    first->PrintCString("first 2\n");
    (c.firstGoesFirst ? first : second).reset();
    (first ? first : second)->PrintCString("last\n");
    // The line "first 1" was in the file before the second channel opened it, so its presence
    // shows that the second opening did not truncate. The last line shows that the survivor still
    // holds the file after the other is gone.
    EXPECT_EQ(gyrtest::ReadFile(dir.file("shared.txt")), "first 1\nsecond 1\nfirst 2\nlast\n");
    first.reset();
    second.reset();
    // Both holders are gone by now, so this is a first opening again and empties the file.
    GYRXlatorTrace afresh(1, GYRXlatorTraceFile, "shared.txt");
    EXPECT_EQ(gyrtest::ReadFile(dir.file("shared.txt")), "");
  }
}

// --- Copies ------------------------------------------------------------------

TEST(XlatorTraceCopy, CopiesShareOneFile) {
  TraceDir dir;
  // Held by pointer so that it can be destroyed in mid-test while its copies go on printing.
  auto original = std::make_unique<GYRXlatorTrace>(1, GYRXlatorTraceFile, "shared.txt");
  GYRXlatorTrace copy(*original);
  GYRXlatorTrace assigned(0, GYRXlatorTraceNone, nullptr);
  assigned = *original;
  EXPECT_EQ(GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceFile), original.get()); // copies change no slot
  EXPECT_EQ(GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceNone), &assigned);
  original->PrintCString("a");
  copy.PrintCString("b");
  assigned.PrintCString("c");
  original.reset();
  // The slot refers to the constructed object, not to the file, so it empties when that object
  // dies even though two copies still print to the file.
  EXPECT_EQ(GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceFile), nullptr);
  EXPECT_EQ(copy.IsActive(), 1);
  EXPECT_EQ(copy.PrintCString("d"), 1);
  // Going through a reference makes this a self-assignment that compilers do not warn about. It
  // must leave the channel with its file, as the next print checks.
  GYRXlatorTrace& alias = copy;
  copy = alias;
  EXPECT_EQ(copy.PrintCString("e"), 1);
  EXPECT_EQ(copy.GetRefCUSTraceNameConst(), "shared.txt");
  EXPECT_EQ(assigned.GetRefCUSFullConst(), GYRUnicodeString(dir.file("shared.txt").c_str()));
  EXPECT_EQ(gyrtest::ReadFile(dir.file("shared.txt")), "abcde");
}

TEST(XlatorTraceCopy, CopiesShareOneSystemTrace) {
  ScopedMathDebug debug(true);
  GYRXlatorTrace original(1, GYRXlatorTraceSystem, "xlatorcopy");
  ASSERT_NE(original.GetSysTrace(), nullptr);
  {
    // The inner copy is destroyed first, and its destructor must leave the system trace they share
    // in place for the original.
    GYRXlatorTrace copy(original);
    EXPECT_EQ(copy.GetSysTrace(), original.GetSysTrace());
  }
  EXPECT_NE(original.GetSysTrace(), nullptr);
  EXPECT_EQ(original.IsActive(), 1);
}

// --- Current-channel table ---------------------------------------------------

TEST(XlatorTraceTable, LastConstructedOfEachType) {
  TraceDir dir;
  GYRXlatorTrace none(1, GYRXlatorTraceNone, "ignored");
  GYRXlatorTrace out1(1, GYRXlatorTraceStdout, nullptr);
  GYRXlatorTrace err(1, GYRXlatorTraceStderr, nullptr);
  GYRXlatorTrace sys(1, GYRXlatorTraceSystem, "named");
  GYRXlatorTrace file(1, GYRXlatorTraceFile, "table.txt");
  EXPECT_EQ(GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceNone), &none);
  EXPECT_EQ(GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceStdout), &out1);
  EXPECT_EQ(GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceStderr), &err);
  EXPECT_EQ(GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceSystem), &sys);
  EXPECT_EQ(GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceFile), &file);
  EXPECT_EQ(GYRXlatorTrace::GetXlatorTrace(static_cast<GYRXlatorTraceType>(5)), nullptr);
  EXPECT_EQ(GYRXlatorTrace::GetXlatorTrace(static_cast<GYRXlatorTraceType>(-1)), nullptr);
  {
    GYRXlatorTrace out2(1, GYRXlatorTraceStdout, nullptr);
    EXPECT_EQ(GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceStdout), &out2);
  }
  // The destroyed channel is not handed out; the older one is not restored.
  EXPECT_EQ(GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceStdout), nullptr);
  {
    // A type outside the known range falls back to none, but the channel takes no slot: the lookup
    // after this scope still finds the earlier none channel.
    GYRXlatorTrace stray(1, static_cast<GYRXlatorTraceType>(7), "x");
    EXPECT_EQ(Peer::Type(stray), GYRXlatorTraceNone);
  }
  EXPECT_EQ(GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceNone), &none);
}

TEST(XlatorTraceTable, DestroyingAnOlderChannelKeepsTheNewerOne) {
  auto older = std::make_unique<GYRXlatorTrace>(1, GYRXlatorTraceStderr, nullptr);
  GYRXlatorTrace newer(1, GYRXlatorTraceStderr, nullptr);
  // Destruction empties a slot only if the slot still points to the channel being destroyed.
  // Without that comparison the newer channel would vanish from the table here.
  older.reset();
  EXPECT_EQ(GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceStderr), &newer);
}

TEST(XlatorTraceTable, NoneChannelHasNoDestination) {
  GYRXlatorTrace none(1, GYRXlatorTraceNone, "name");
  EXPECT_EQ(none.IsActive(), 0);
  EXPECT_EQ(none.PrintCString("x"), 0);
  EXPECT_EQ(none.PrintCUS(GYRUnicodeString("x")), 0);
  EXPECT_EQ(none.GetRefCUSTraceNameConst(), "");
  EXPECT_EQ(GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceNone), &none);
}

// --- System channels ---------------------------------------------------------

TEST(XlatorTraceSystem, NamesAndDestinations) {
  ScopedMathDebug debug(true);
  struct Case {
    GYRXlatorTraceType type;
    const char* name;
    const char* traceName;
    FILE* stream;
    const char* expected;
  };
  const Case cases[] = {
      {GYRXlatorTraceStdout, "ignored", "STDOUT", stdout, "to stdout\n"},
      {GYRXlatorTraceStderr, nullptr, "STDERR", stderr, "to stderr\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.traceName);
    GYRXlatorTrace trace(1, c.type, c.name);
    EXPECT_EQ(Peer::Type(trace), c.type);
    EXPECT_STREQ(Peer::Name(trace), c.traceName);
    EXPECT_EQ(Peer::ForceFlush(trace), 1);
    ASSERT_NE(trace.GetSysTrace(), nullptr);
    EXPECT_NE(trace.IsActive(), 0);
    // Expectations wait until the capture has ended, because the test framework reports failures
    // on stdout and the report would land in the captured text.
    int printed = 0;
    std::string captured;
    {
      gyrtest::CapturedStream capture(c.stream);
      printed = trace.PrintCString(c.expected);
      captured = capture.Unflushed();
    }
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(captured, c.expected);
  }
}

TEST(XlatorTraceSystem, NamedSystemTrace) {
  ScopedMathDebug debug(true);
  gyrtest::TempDir dir;
  // Set before the channel is made, so that the platform's named trace writes to a file in this
  // folder, called after the trace with ".systrace" added.
  gyrtest::ScopedEnv sysTraceDir("GYRSysTraceDir", dir.str().c_str());
  GYRXlatorTrace trace("first", "second", 1, GYRXlatorTraceSystem, "xlatornamed");
  EXPECT_EQ(Peer::FirstText(trace), "first");
  EXPECT_EQ(Peer::SecondText(trace), "second");
  EXPECT_EQ(Peer::Type(trace), GYRXlatorTraceSystem);
  EXPECT_EQ(trace.GetRefCUSTraceNameConst(), "xlatornamed");
  // A full path belongs to file channels. A system channel has its name but leaves this empty, and
  // its forced flush stays off, unlike that of the stdout and stderr channels.
  EXPECT_EQ(trace.GetRefCUSFullConst(), "");
  EXPECT_EQ(Peer::ForceFlush(trace), 0);
  ASSERT_NE(trace.GetSysTrace(), nullptr);
  EXPECT_EQ(trace.PrintCString("hello\n"), 1);
  EXPECT_EQ(trace.PrintCUS(GYRUnicodeString("again\n")), 1);
  EXPECT_EQ(trace.PrintCString(nullptr), 0);
  EXPECT_EQ(gyrtest::ReadFile(dir.file("xlatornamed.systrace")), "hello\nagain\n");
}

TEST(XlatorTraceSystem, SwitchedOffTraceIsInactive) {
  ScopedMathDebug debug(true);
  GYRXlatorTrace trace(0, GYRXlatorTraceSystem, "xlatoroff");
  // The first argument of 0 does not prevent the system trace from being obtained; it makes the
  // channel inactive, and prints return 0.
  ASSERT_NE(trace.GetSysTrace(), nullptr);
  EXPECT_EQ(trace.IsActive(), 0);
  EXPECT_EQ(trace.PrintCString("not shown\n"), 0);
}

TEST(XlatorTraceSystem, NoDebugObjectMeansNoSystemTrace) {
  ScopedMathDebug debug(false);
  for (GYRXlatorTraceType type : {GYRXlatorTraceStdout, GYRXlatorTraceStderr, GYRXlatorTraceSystem}) {
    SCOPED_TRACE(type);
    GYRXlatorTrace trace(1, type, "xlatornodebug");
    // Without the debug object the channel keeps the type it was asked for and simply has no
    // system trace, so the type alone does not show whether a print will go anywhere.
    EXPECT_EQ(Peer::Type(trace), type);
    EXPECT_EQ(trace.GetSysTrace(), nullptr);
    EXPECT_EQ(trace.IsActive(), 0);
    EXPECT_EQ(trace.PrintCString("x"), 0);
  }
}

TEST(XlatorTraceSystem, NullNameForNamedTraceGivesNoDestination) {
  ScopedMathDebug debug(true);
  GYRXlatorTrace trace(1, GYRXlatorTraceSystem, nullptr);
  EXPECT_EQ(Peer::Type(trace), GYRXlatorTraceNone);
  EXPECT_EQ(trace.GetSysTrace(), nullptr);
  EXPECT_EQ(trace.PrintCString("x"), 0);
  // The type has become none, yet the channel sits in the slot of the type that was requested, the
  // same rule as for a file channel without a name.
  EXPECT_EQ(GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceSystem), &trace);
}

// --- Flushing ----------------------------------------------------------------

// Each print of a type 1 or 2 channel pushes out what stdout and stderr hold,
// with or without a system trace; types 3 and 4 leave the streams alone (type 3
// without a system trace, since the platform's named trace writes to stderr).
TEST(XlatorTraceFlush, TypesOneAndTwoFlushTheStandardStreams) {
  TraceDir dir;
  struct Case {
    GYRXlatorTraceType type;
    bool debugObject;
    bool flushes;
  };
  const Case cases[] = {
      {GYRXlatorTraceStdout, true, true},   {GYRXlatorTraceStderr, true, true},
      {GYRXlatorTraceStdout, false, true},  {GYRXlatorTraceStderr, false, true},
      {GYRXlatorTraceSystem, false, false}, {GYRXlatorTraceFile, false, false},
  };
  // Static because the stream keeps using this memory after setvbuf returns, so it must not
  // disappear with a stack frame.
  static char errBuffer[4096];
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " debug " << c.debugObject);
    ScopedMathDebug debug(c.debugObject);
    GYRXlatorTrace trace(1, c.type, "xlatorflush");
    std::string outText, errText;
    {
      gyrtest::CapturedStream out(stdout);
      gyrtest::CapturedStream err(stderr);
      // The standard error stream is normally unbuffered, so without a full buffer "pending-err"
      // would go out at once and the test could not tell a flush from its absence.
      std::setvbuf(stderr, errBuffer, _IOFBF, sizeof errBuffer);
      std::fputs("pending-out", stdout);
      std::fputs("pending-err", stderr);
      // An empty text is enough to set off the flush, and it adds no characters of its own to the
      // streams.
      trace.PrintCString("");
      outText = out.Unflushed();
      errText = err.Unflushed();
      std::fflush(stderr);
      std::setvbuf(stderr, nullptr, _IONBF, 0);
    }
    // Searches for the marker instead of comparing the whole text, so other output on the same
    // stream does not matter.
    EXPECT_EQ(outText.find("pending-out") != std::string::npos, c.flushes);
    EXPECT_EQ(errText.find("pending-err") != std::string::npos, c.flushes);
  }
}

TEST(XlatorTraceFlush, NullTextFlushesNothing) {
  GYRXlatorTrace trace(1, GYRXlatorTraceStdout, nullptr);
  // Starts at a value the print does not return here, so the 0 checked below must come from the
  // call.
  int printed = -1;
  std::string captured;
  {
    gyrtest::CapturedStream out(stdout);
    std::fputs("pending", stdout);
    printed = trace.PrintCString(nullptr);
    captured = out.Unflushed();
  }
  EXPECT_EQ(printed, 0);
  EXPECT_EQ(captured, "");
}

TEST(XlatorTraceFlush, ForceFlushSwitch) {
  GYRXlatorTrace out(1, GYRXlatorTraceStdout, nullptr);
  Peer::SetForceFlush(out, 0);
  EXPECT_EQ(Peer::ForceFlush(out), 0);
  Peer::SetForceFlush(out, 1);
  EXPECT_EQ(Peer::ForceFlush(out), 1);
  GYRXlatorTrace sys(1, GYRXlatorTraceSystem, "xlatorswitch");
  // The request has no effect on a system channel: the switch still reads 0, and the flush call
  // further down leaves the pending text where it is.
  Peer::SetForceFlush(sys, 1);
  EXPECT_EQ(Peer::ForceFlush(sys), 0);
  std::string afterSystem, afterStdout;
  {
    gyrtest::CapturedStream capture(stdout);
    std::fputs("pending", stdout);
    // The same pending text serves both calls. The system channel must leave it in the buffer, and
    // the stdout channel, whose switch is back on, must then push it out.
    Peer::FlushStdStreams(sys);
    afterSystem = capture.Unflushed();
    Peer::FlushStdStreams(out);
    afterStdout = capture.Unflushed();
  }
  EXPECT_EQ(afterSystem, "");
  EXPECT_EQ(afterStdout, "pending");
}

TEST(XlatorTraceFile, MakeTraceRemakesThenPrints) {
  TraceDir dir;
  GYRXlatorTrace trace(1, GYRXlatorTraceFile, "remade.txt");
  trace.PrintCString("gone");
  // Remaking the channel empties its file before the new text is printed, so "gone" disappears and
  // "fresh" is all that remains.
  Peer::MakeTrace(trace, "fresh");
  EXPECT_EQ(gyrtest::ReadFile(dir.file("remade.txt")), "fresh");
}

// --- Threads -----------------------------------------------------------------

// Threads printing on channels of their own that share one file: every line
// arrives whole, and each thread's lines in the order it printed them.
TEST(XlatorTraceThreads, ChannelsOnOneFilePrintFromManyThreads) {
  constexpr int kThreads = 8;
  constexpr int kLines = 200;
  TraceDir dir;
  std::vector<std::unique_ptr<GYRXlatorTrace>> channels;
  for (int t = 0; t < kThreads; ++t)
    channels.push_back(std::make_unique<GYRXlatorTrace>(1, GYRXlatorTraceFile, "threads.txt"));
  gyrtest::RunTogether(kThreads, [&](int t) {
    for (int i = 0; i < kLines; ++i)
      channels[static_cast<std::size_t>(t)]->PrintCString(
          ("thread " + std::to_string(t) + " line " + std::to_string(i) + "\n").c_str());
  });
  channels.clear();
  std::istringstream in(gyrtest::ReadFile(dir.file("threads.txt")));
  // Holds, for each thread, the line number expected from it next. Lines of different threads may
  // mix freely, but thread 2 must show 0, then 1, then 2 and so on.
  std::vector<int> next(kThreads, 0);
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    SCOPED_TRACE(line);
    int t = -1, i = -1;
    // Stops the test at a broken line, because the thread number read from it is used as an index
    // right after. The final count of 8 * 200 = 1600 lines also catches lines that were lost or
    // run together.
    ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d", &t, &i), 2);
    ASSERT_TRUE(t >= 0 && t < kThreads);
    EXPECT_EQ(i, next[static_cast<std::size_t>(t)]++);
    ++lines;
  }
  EXPECT_EQ(lines, kThreads * kLines);
}

// The trace modes change while other threads format: every text is the one
// some combination of the modes gives.
TEST(XlatorTraceThreads, ModeSettersRaceFormatters) {
  gyrtest::ScopedTraceModes restore(1, 1, 0);
  gyrtest::XlatorStrToolsTestObjects objects;
  const GYRGeometry* curve = objects.TestCurve();
  auto format = [curve] {
    GYRUnicodeString text;
    AddStrTag(curve, text, "<", ">");
    AddStrAddress(curve, text, " ", nullptr);
    return std::string(text.ConvertToChar());
  };
  std::set<std::string> possible;
  // The three low bits of the counter are the three modes, so 5, binary 101, sets the first and
  // third. All eight texts are collected before any thread starts, and the set is only read from
  // then on.
  for (int modes = 0; modes < 8; ++modes) {
    gyrtest::ScopedTraceModes::Set(modes & 1, modes >> 1 & 1, modes >> 2 & 1);
    possible.insert(format());
  }
  // The eight texts must differ, otherwise two combinations would look alike and the set would say
  // less. A formatter that reads the modes one by one while they change still lands on one of the
  // eight, so such a mix is not an error.
  ASSERT_EQ(possible.size(), 8u);
  constexpr int kFormatters = 4;
  constexpr int kCalls = 1000;
  std::atomic<int> unexpected{0};
  // One thread more than there are formatters: the one whose index equals kFormatters changes the
  // modes and the others format.
  gyrtest::RunTogether(kFormatters + 1, [&](int t) {
    for (int i = 0; i < kCalls; ++i) {
      if (t == kFormatters)
        gyrtest::ScopedTraceModes::Set(i & 1, i >> 1 & 1, i >> 2 & 1);
      else if (!possible.count(format()))
        unexpected.fetch_add(1);
      std::this_thread::yield();
    }
  });
  EXPECT_EQ(unexpected.load(), 0);
}

// The report of the library variables reads the switches a setter changes.
TEST(XlatorTraceThreads, ModeSettersRaceTheVariablesReport) {
  gyrtest::ScopedTraceModes restore(1, 1, 0);
  const GYRXlatorTrace none(1, GYRXlatorTraceNone, nullptr);
  GYRXlatorVars* vars = GYRXlatorVars::Get_GYRXlatorVars();
  ASSERT_NE(vars, nullptr);
  constexpr int kCalls = 500;
  std::atomic<int> outOfRange{0};
  gyrtest::RunTogether(2, [&](int t) {
    for (int i = 0; i < kCalls; ++i) {
      if (t == 0) {
        gyrtest::ScopedTraceModes::Set(i & 1, i >> 1 & 1, i >> 2 & 1);
      } else {
        vars->XTraceEnvs(&none);
        // The other thread may change the modes between the report and this call, so no exact
        // value can be expected and only the range is checked.
        const int notStandard = vars->GetActiveNotStandard();
        if (notStandard < 0 || notStandard > 3) outOfRange.fetch_add(1);
      }
    }
  });
  EXPECT_EQ(outOfRange.load(), 0);
}

// Channels made and destroyed on some threads while others look the current
// ones up: once all are gone, no slot hands out any of them.
TEST(XlatorTraceThreads, ChannelsComeAndGoWhileOthersLookThemUp) {
  // The two channels made and dropped on the next line leave both slots empty, since each takes
  // its slot on construction and empties it on destruction. The null checks at the end then depend
  // on this test alone.
  TraceDir dir;
  { GYRXlatorTrace clear0(1, GYRXlatorTraceNone, nullptr), clear4(1, GYRXlatorTraceFile, "clear.txt"); }
  constexpr int kMakers = 4;
  constexpr int kLookers = 4;
  constexpr int kRounds = 200;
  std::atomic<long> found{0}; // what the lookups answered, kept so that they are made
  gyrtest::RunTogether(kMakers + kLookers, [&](int t) {
    for (int i = 0; i < kRounds; ++i) {
      if (t < kMakers) {
        GYRXlatorTrace none(1, GYRXlatorTraceNone, nullptr);
        GYRXlatorTrace file(1, GYRXlatorTraceFile, "come-and-go.txt");
        file.PrintCString("x");
      } else {
        // The answers are compared with null and not used further, because a maker may destroy the
        // channel as soon as the lookup has returned it.
        found.fetch_add((GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceNone) != nullptr) +
                        (GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceFile) != nullptr));
      }
      std::this_thread::yield();
    }
  });
  EXPECT_EQ(GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceNone), nullptr);
  EXPECT_EQ(GYRXlatorTrace::GetXlatorTrace(GYRXlatorTraceFile), nullptr);
  // The number of characters cannot be foreseen: makers that overlap add to one file, and whenever
  // none holds it the next one starts it afresh. What can be checked is that nothing but 'x' is in
  // it.
  EXPECT_EQ(gyrtest::ReadFile(dir.file("come-and-go.txt")).find_first_not_of('x'), std::string::npos);
}

} // namespace
