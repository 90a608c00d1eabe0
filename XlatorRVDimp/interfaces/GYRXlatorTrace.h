// GYRXlatorTrace.h - trace channels of the translator tools, bounded formatting, trace modes.
//
// A GYRXlatorTrace is a named output channel for trace lines. Its type chooses
// the destination, made once at construction: nothing, the platform's system
// trace "STDOUT" or "STDERR", a system trace under the caller's name, or a text
// file in the trace directory ($GYRTraceDir, else $ZRB_QTS_OUT, else "/tmp").
// Callers format a whole line, then hand it to PrintCString or PrintCUS; each
// print returns whether the destination took the text. The channel constructed
// last of each type is the current one of that type (GetXlatorTrace).
//
// File channels of the process on one file share it (also when the file is
// named by another path): a channel opened while others hold the file empties
// nothing and writes after them, so every line printed reaches the file, in
// the order printed. A channel opened while no other holds the file empties it.
//
// The first channel of the process also reads the three trace-mode variables
// GYRXlatorTraceNOREF, GYRXlatorTraceNOADR and GYRXlatorTraceNOTAG, once; the
// get and set functions below read and change the modes at any time.
//
// Threads: channels may be constructed, destroyed and looked up on any threads
// at once, the first ones of the process included, and modes set while other
// threads format. A channel found by GetXlatorTrace stays usable only while its
// owner keeps it alive; a print is one write, so lines of channels sharing a
// file never mix.
#pragma once
#include <cstdarg>
#include <memory>

#include "GYRUnicodeString.h"
#include "GYRXlatorToolsimp.h"

class GYRTrace;
class GYRXlatorOutFile;

enum GYRXlatorTraceType : int {
  GYRXlatorTraceNone = 0,
  GYRXlatorTraceStdout = 1, // system trace "STDOUT"; standard streams flushed after every print
  GYRXlatorTraceStderr = 2, // system trace "STDERR"; standard streams flushed after every print
  GYRXlatorTraceSystem = 3, // system trace under the caller's name
  GYRXlatorTraceFile = 4    // text file named by the caller, in the trace directory
};

class ExportedByGYRXlatorToolsimp GYRXlatorTrace {
public:
  // A null or empty name leaves a file or system channel without destination
  // (its type stays 0); it still becomes the current channel of `type`.
  GYRXlatorTrace(int activation, GYRXlatorTraceType type, const char* name);
  // firstText and secondText are handed to the platform when a system trace is made.
  GYRXlatorTrace(const char* firstText, const char* secondText, int activation, GYRXlatorTraceType type,
                 const char* name);
  // A copy prints to the same destination as its original; the destination is
  // released when the last channel sharing it goes. Copies do not change the
  // current-channel table.
  GYRXlatorTrace(const GYRXlatorTrace& other);
  GYRXlatorTrace& operator=(const GYRXlatorTrace& other);
  // Releases this channel's share of the destination; a current-channel slot
  // that still holds this channel becomes null.
  ~GYRXlatorTrace();

  // 1 on a file channel that holds a file (even one that failed to open or to
  // write); else the platform's TraPut result on a system trace; else 0. A null
  // text gives 0 and flushes nothing. Types 1 and 2 flush stdout, then stderr.
  int PrintCString(const char* text) const;
  int PrintCUS(const GYRUnicodeString& text) const;

  // Nonzero while the destination is live: a file channel holding its file, or
  // a system trace the platform has not switched off.
  int IsActive() const;
  // The owned system trace of types 1 to 3, or null.
  GYRTrace* GetSysTrace() const;

  // The channel of that type constructed last and still alive; null for none
  // and for a value outside 0..4.
  static GYRXlatorTrace* GetXlatorTrace(GYRXlatorTraceType type);

  const GYRUnicodeString& GetRefCUSTraceNameConst() const;
  // Type 4: the path of the file opened; otherwise empty.
  const GYRUnicodeString& GetRefCUSFullConst() const;

private:
  friend struct GYRXlatorTestPeer;

  void Construct(int activation, GYRXlatorTraceType type, const char* name);
  const char* GetTraceName() const;
  GYRXlatorTraceType GetTraceType() const;
  void SetTraceTypeName(GYRXlatorTraceType type, const char* name);
  void MakeTrace_a_sec();
  void MakeTraceFile();
  void MakeTraceSystem();
  void MakeTrace(const GYRUnicodeString& text);
  void DeleteAllocated();
  void SetStaticTrace(GYRXlatorTraceType type);
  void SetForceFlush(int value);
  void FlushStdStreams() const;

  std::shared_ptr<GYRTrace> _sysTrace;
  int _activation = 0;
  GYRXlatorTraceType _type = GYRXlatorTraceNone;
  GYRUnicodeString _traceName;
  std::shared_ptr<GYRXlatorOutFile> _file;
  GYRUnicodeString _fullName;
  GYRUnicodeString _firstText;
  GYRUnicodeString _secondText;
  int _forceFlush = 0;
};

// Formats by the printf format into buffer, writing at most size bytes. With n
// the length of the whole text: n < size writes it terminated and returns n;
// n == size writes the size bytes unterminated and returns size; n > size
// writes the first size bytes unterminated and returns -1. A formatting error,
// a null format, or a null buffer with a nonzero size gives -1.
ExportedByGYRXlatorToolsimp int XlatorVsnprintf(char* buffer, unsigned int size, const char* format,
                                                va_list args) GYRXlatorPrintfLike(3, 0);

// Trace modes read by the text formatters on every call: NOREF hides reference
// values, NOADR addresses, NOTAG tags. Loaded with NOREF 1, NOADR 1, NOTAG 0;
// the first trace channel overrides them from the environment. get answers 1
// when the mode's value is nonzero; set stores the value as it is.
//
// An environment value is read with the standard decimal conversion: leading
// blanks skipped, an optional sign, the longest run of digits. "12abc" gives 12,
// a text without digits ("abc", empty) gives 0 and so turns the mode off, a
// negative number turns it on, and a number beyond the int range is taken as
// INT_MAX or INT_MIN.
ExportedByGYRXlatorToolsimp unsigned char GYRXlatorTraceModeNOREFget();
ExportedByGYRXlatorToolsimp void GYRXlatorTraceModeNOREFset(unsigned char value);
ExportedByGYRXlatorToolsimp unsigned char GYRXlatorTraceModeNOADRget();
ExportedByGYRXlatorToolsimp void GYRXlatorTraceModeNOADRset(unsigned char value);
ExportedByGYRXlatorToolsimp unsigned char GYRXlatorTraceModeNOTAGget();
ExportedByGYRXlatorToolsimp void GYRXlatorTraceModeNOTAGset(unsigned char value);
