// GYRXlatorToolsEnvs.h - registry of environment variables, the library's own variables, the report.
//
// A translator registers each configuration variable with the address of its own
// program variable: AddChr, AddInt and AddDouble look the environment variable up
// at once, write the value into the caller's variable and keep a record of the
// variable, its default and its description. A variable is standard when its
// present value, as text, equals its default, as text. TraceEnvs_CStr prints the
// variables that are not standard on a trace channel, passive ones first, in
// aligned columns. Registrations made while Active(0) is in force are passive.
//
// GYRXlatorVars is the library's own registry of its three trace-mode variables,
// created by the first trace channel of the process (Get_GYRXlatorVars is null
// until then).
//
// Everything a record points to (names' environment texts, default texts,
// descriptions, the caller's variables) is borrowed: the caller keeps it alive
// and in place while the registry may be asked about it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "GYRUnicodeString.h"
#include "GYRXlatorToolsimp.h"

class GYRXlatorTrace;

// One registered variable. Kinds: -1 empty record, 0 text without default,
// 1 text with default, 2 integer, 3 double.
struct ExportedByGYRXlatorToolsimp GYRXlatorToolsEnvElem {
  int kind = -1;
  GYRUnicodeString name;             // empty for the nameless integer
  const char* envText = nullptr;     // what GYRGetEnv gave at registration, or null
  std::int64_t defaultSlot = 0;      // kind 1: the default text's address; kind 2: the integer default
  void* variable = nullptr;          // kinds 0 and 1: the caller's char*; kind 2: the caller's int
  double doubleDefault = 0.0;        // kind 3: always GYRXlatorToolsEnvs::NoDefaultDouble()
  double* doubleVariable = nullptr;  // kind 3: the caller's double
  const char* description = nullptr; // may be null
  int active = 1;                    // 1 active, 0 passive

  // Kind 1: the default text (may be null); kind 2: the integer default.
  const char* GetDefaultText() const;
  int GetDefaultInt() const { return static_cast<int>(defaultSlot); }

  // The value text, computed now from the caller's variable ("%d", "%g").
  GYRUnicodeString GetStrValue() const;
  // The default text: empty for kind 0, "-999999" for a double.
  GYRUnicodeString GetStrDefault() const;
  // The description, else the name, else "none".
  GYRUnicodeString GetLabel() const;
};

// A selection test on a record: nonzero selects it.
typedef unsigned char (*GYRXlatorToolsEnvSelectFct)(const GYRXlatorToolsEnvElem*);

class ExportedByGYRXlatorToolsimp GYRXlatorToolsEnvs {
public:
  // Empty, capacity 10, active switch on; switches environment lookups on.
  GYRXlatorToolsEnvs();
  ~GYRXlatorToolsEnvs();
  // Copies the records and the widths: the two registries own separate tables.
  GYRXlatorToolsEnvs& operator=(const GYRXlatorToolsEnvs& other);
  GYRXlatorToolsEnvs(const GYRXlatorToolsEnvs&) = delete;

  // Registrations made from now on are active (nonzero) or passive (0).
  void Active(int active);
  int IsActive() const;

  // Each registration returns the number of registered variables, which is the
  // new record's 1-based position, or 0 when it is refused. A null name makes no
  // lookup; a null variable receives nothing. Numbers are read with the standard
  // decimal conversion ("12abc" gives 12, "abc" gives 0; integers out of range
  // are clamped to the int range).
  //
  // Kind 1: *variable becomes the environment text, else the default (may be null).
  int AddChr(const char* name, const char* defaultText, char** variable, const char* description);
  // Kind 0: *variable becomes the environment text when there is one, else keeps its value.
  int AddChr(const char* name, char** variable, const char* description);
  // Kind 2: *variable becomes the environment text as an integer, else the default.
  int AddInt(const char* name, int defaultValue, int* variable, const char* description);
  // Kind 2 without name: *variable becomes value; no lookup.
  int AddInt(int value, int defaultValue, int* variable, const char* description);
  // Kind 3: *variable becomes the environment text as a double when there is
  // one, else keeps its value. Always looks up, whatever the lookup switch says.
  int AddDouble(const char* name, double* variable, const char* description);

  // Number of active records that are not standard.
  int GetActiveNotStandard() const;

  static unsigned char Get_Perform_GYRGetEnv();
  // -999999.0: the default of every double.
  static double NoDefaultDouble();

  // Selection tests, usable as arguments of TraceStrFct and TraceCountFct. A
  // null record is never selected.
  static unsigned char IsStandard(const GYRXlatorToolsEnvElem* elem);
  static unsigned char IsActiveNotStandard(const GYRXlatorToolsEnvElem* elem);
  static unsigned char IsPassiveNotStandard(const GYRXlatorToolsEnvElem* elem);

  // The report: the passive variables that are not standard, their count line,
  // then the active ones and theirs. A null trace prints nothing.
  void TraceEnvs(const GYRXlatorTrace* trace);
  // The same between "<title> {\n" and "<title> }\n" (empty texts for a null title).
  void TraceEnvs_CStr(const GYRXlatorTrace* trace, const char* title);
  // One line per record the function selects, in table order; a null function selects all.
  void TraceStrFct(const GYRXlatorTrace* trace, GYRXlatorToolsEnvSelectFct fct);
  // "<title> not_standard : <n>\n", or "all_standard" when n is 0; n is 0 for a
  // null function. Prints nothing for a null title.
  void TraceCountFct(const GYRXlatorTrace* trace, GYRXlatorToolsEnvSelectFct fct, const char* title);

private:
  friend struct GYRXlatorTestPeer;

  // The records, in blocks that never move: the first holds 10 records and each
  // later one as many as all before it, so the room doubles as a flat table's
  // would without a record being copied, and only records registered are made.
  // Exported on its own: a DLL's exports of a class do not reach its nested
  // classes, whose inline members a translator's code calls.
  class ExportedByGYRXlatorToolsimp Table {
  public:
    Table() noexcept = default;
    Table(Table&& other) noexcept;
    Table& operator=(Table&& other) noexcept;
    // Releases the blocks; the records in them are destroyed first (DestroyRecords).
    ~Table();

    GYRXlatorToolsEnvElem& operator[](int index) noexcept { return *Slot(index); }
    const GYRXlatorToolsEnvElem& operator[](int index) const noexcept { return *Slot(index); }
    bool operator==(std::nullptr_t) const noexcept { return !_blocks; }
    bool operator!=(std::nullptr_t) const noexcept { return _blocks != nullptr; }
    explicit operator bool() const noexcept { return _blocks != nullptr; }

    // Adds blocks until there is room for capacity records.
    void Reserve(int capacity);
    // Destroys the first count records.
    void DestroyRecords(int count) noexcept;

  private:
    GYRXlatorToolsEnvElem* Slot(int index) const noexcept;
    void Release() noexcept;

    GYRXlatorToolsEnvElem** _blocks = nullptr; // the block starts, null past the last block
  };

  int Count(GYRXlatorToolsEnvSelectFct fct) const;
  int Add(const GYRXlatorToolsEnvElem& elem);
  // Room for n records, none of them made yet.
  static Table AllocTPB(int n);
  void AllocTLmaxAP();
  int GetLMaxAP(int column, int mode);
  void UpdLMax(int column, const GYRUnicodeString& text, const GYRXlatorToolsEnvElem& elem);
  void RaiseLMax(int column, int chars, int active);

  void TraceEnvs_Pref_Post(const GYRXlatorTrace* trace, const char* first, const char* last);
  void BuildStrEnvsEnvElem(GYRUnicodeString& out, const GYRXlatorToolsEnvElem& elem);
  static GYRUnicodeString XlatorToolsEnvFillStr(const GYRUnicodeString& text, int width, int alignment);

  static unsigned char _static_Perform_GYRGetEnv;

  Table _table; // room for _capacity records, the first _count made; null until the first registration
  int _capacity = 10;
  int _count = 0;
  int _activeSwitch = 1;
  std::unique_ptr<int[]> _lmaxAP; // 6 columns x (active, passive); null until first needed
};

// The library's own variables: the trace modes NOREF, NOADR and NOTAG,
// registered as passive variables by the first trace channel of the process.
class ExportedByGYRXlatorToolsimp GYRXlatorVars {
public:
  // The single instance, or null before the first trace channel.
  static GYRXlatorVars* Get_GYRXlatorVars();
  // Always 0: the library's variables are passive.
  int GetActiveNotStandard() const;
  // The report of the library's variables under "____GYRXlatorVars::XTraceEnvs".
  void XTraceEnvs(const GYRXlatorTrace* trace);

  GYRXlatorVars(const GYRXlatorVars&) = delete;
  GYRXlatorVars& operator=(const GYRXlatorVars&) = delete;

private:
  friend int Create_GYRXlatorVars();
  friend int Delete_GYRXlatorVars();
  friend struct GYRXlatorTestPeer;

  GYRXlatorVars();
  ~GYRXlatorVars();

  std::unique_ptr<GYRXlatorToolsEnvs> _envs;
};
