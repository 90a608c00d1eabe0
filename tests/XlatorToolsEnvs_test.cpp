// Variable registry and variable report.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "GYRTestSupport.h"
#include "GYRXlatorToolsEnvs.h"
#include "GYRXlatorTrace.h"

// Checks a registry that ties environment variables to the caller's own C++ variables, and the
// aligned text report built from it. The tests register records with the Add calls, which return a
// one-based position, then look at the stored records, column widths and counts through static
// helpers that forward to the registry's internals. Report tests send the output through a file
// channel in a temporary folder and compare the file's text. Records keep pointers to the caller's
// variables, so later changes to those variables show in counts and reports. The lookup switch is
// static, so a test that turns it off affects other registries until it is turned on again.
struct GYRXlatorTestPeer {
  static int Capacity(const GYRXlatorToolsEnvs& envs) { return envs._capacity; }
  static int Count(const GYRXlatorToolsEnvs& envs) { return envs._count; }
  static bool HasTable(const GYRXlatorToolsEnvs& envs) { return envs._table != nullptr; }
  static bool HasWidths(const GYRXlatorToolsEnvs& envs) { return envs._lmaxAP != nullptr; }
  // Takes the one-based position that the Add calls return. There is no bounds check, so the table
  // must exist and the position must lie between 1 and the count.
  static const GYRXlatorToolsEnvElem& Elem(const GYRXlatorToolsEnvs& envs, int position) {
    return envs._table[position - 1];
  }
  static int CountFct(const GYRXlatorToolsEnvs& envs, GYRXlatorToolsEnvSelectFct fct) {
    return envs.Count(fct);
  }
  // Mode 1 gives the active width, mode 2 the passive width and mode 3 the larger of the two. The
  // registry is not const here because the first call may allocate the width table.
  static int GetLMaxAP(GYRXlatorToolsEnvs& envs, int column, int mode) {
    return envs.GetLMaxAP(column, mode);
  }
  static void UpdLMax(GYRXlatorToolsEnvs& envs, int column, const char* text,
                      const GYRXlatorToolsEnvElem& elem) {
    envs.UpdLMax(column, GYRUnicodeString(text), elem);
  }
  static std::string Fill(const char* text, int width, int alignment) {
    return GYRXlatorToolsEnvs::XlatorToolsEnvFillStr(GYRUnicodeString(text), width, alignment)
        .ConvertToChar();
  }
  static void SetPerform(unsigned char value) { GYRXlatorToolsEnvs::_static_Perform_GYRGetEnv = value; }
  // The buffer starts with text in it, so a builder that overwrote its output instead of appending
  // would lose the prefix.
  static std::string Line(GYRXlatorToolsEnvs& envs, int position) {
    GYRUnicodeString out("prefix|");
    envs.BuildStrEnvsEnvElem(out, envs._table[position - 1]);
    return out.ConvertToChar();
  }
  static void PrefPost(GYRXlatorToolsEnvs& envs, const GYRXlatorTrace* trace, const char* first,
                       const char* last) {
    envs.TraceEnvs_Pref_Post(trace, first, last);
  }
};

namespace {

using Peer = GYRXlatorTestPeer;

// A file channel in a temporary folder; Text() reads back what reached the file.
class FileChannel {
public:
  // The trace folder variable must be set before the trace is constructed. Members are initialised
  // in declaration order, so the folder, the variable and the trace must stay declared in that
  // order.
  FileChannel() : _env("GYRTraceDir", _dir.str().c_str()), _trace(1, GYRXlatorTraceFile, "report.txt") {}
  const GYRXlatorTrace* operator&() const { return &_trace; }
  const GYRXlatorTrace* get() const { return &_trace; }
  // Reads the file while the trace object is still alive, so the tests also rely on output being
  // in the file when a report call returns.
  std::string Text() const { return gyrtest::ReadFile(_dir.file("report.txt")); }

private:
  // Declared first so that it is destroyed last: the trace goes before the folder that holds its
  // file.
  gyrtest::TempDir _dir;
  gyrtest::ScopedEnv _env;
  GYRXlatorTrace _trace;
};

// --- Registration -------------------------------------------------------------

TEST(XlatorToolsEnvsRegistry, NewRegistryIsEmptyActiveAndHasNoTables) {
  GYRXlatorToolsEnvs envs;
  EXPECT_EQ(Peer::Capacity(envs), 10);
  EXPECT_EQ(Peer::Count(envs), 0);
  EXPECT_EQ(envs.IsActive(), 1);
  EXPECT_FALSE(Peer::HasTable(envs));
  EXPECT_FALSE(Peer::HasWidths(envs));
  EXPECT_EQ(GYRXlatorToolsEnvs::Get_Perform_GYRGetEnv(), 1);
  EXPECT_EQ(GYRXlatorToolsEnvs::NoDefaultDouble(), -999999.0);
}

TEST(XlatorToolsEnvsRegistry, GrowsFromTenToTwentySlotsKeepingRecords) {
  GYRXlatorToolsEnvs envs;
  int values[11] = {};
  EXPECT_EQ(envs.AddInt(100, 0, &values[0], "v0"), 1);
  EXPECT_TRUE(Peer::HasTable(envs));
  EXPECT_EQ(Peer::Capacity(envs), 10);
  for (int i = 1; i < 10; ++i)
    EXPECT_EQ(envs.AddInt(100 + i, 0, &values[i], "v"), i + 1);
  EXPECT_EQ(Peer::Capacity(envs), 10);
  // The first ten records fit the initial table. The eleventh finds it full and doubles the
  // capacity to 20.
  EXPECT_EQ(envs.AddInt(110, 0, &values[10], "last"), 11);
  EXPECT_EQ(Peer::Capacity(envs), 20);
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    const GYRXlatorToolsEnvElem& elem = Peer::Elem(envs, i + 1);
    EXPECT_EQ(elem.kind, 2);
    // The record holds the address of the caller's variable, not a copy of the value, so the
    // variable must outlive later reads of the record.
    EXPECT_EQ(elem.variable, &values[i]);
    EXPECT_EQ(elem.GetStrValue(), GYRUnicodeString(std::to_string(100 + i).c_str()));
  }
  EXPECT_STREQ(Peer::Elem(envs, 1).description, "v0");
}

// Across many doublings: the capacity runs 10, 20, 40, ...; every record keeps
// its value and its place (a record is never moved), and a copy holds them all.
TEST(XlatorToolsEnvsRegistry, ManyDoublingsKeepEveryRecordInPlace) {
  // Just past 1280, which is 10 doubled seven times, so the last growth happens close to the end
  // of the loop.
  constexpr int kRecords = 1300;
  GYRXlatorToolsEnvs envs;
  std::vector<int> values(kRecords);
  std::vector<const GYRXlatorToolsEnvElem*> places;
  int capacity = 10;
  for (int i = 0; i < kRecords; ++i) {
    ASSERT_EQ(envs.AddInt(i, -1, &values[static_cast<std::size_t>(i)], nullptr), i + 1);
    // Index i adds record i + 1, so growth is due when i equals the capacity: at i = 10 the
    // eleventh record takes it to 20, at i = 20 the next takes it to 40.
    if (i == capacity) capacity *= 2;
    ASSERT_EQ(Peer::Capacity(envs), capacity);
    // Addresses are collected while the table is still growing, so the later comparison would
    // expose a record that a doubling had moved.
    places.push_back(&Peer::Elem(envs, i + 1));
  }
  GYRXlatorToolsEnvs copy;
  copy = envs;
  for (int i = 0; i < kRecords; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(&Peer::Elem(envs, i + 1), places[static_cast<std::size_t>(i)]);
    EXPECT_EQ(Peer::Elem(envs, i + 1).variable, &values[static_cast<std::size_t>(i)]);
    EXPECT_EQ(Peer::Elem(copy, i + 1).GetStrValue(), GYRUnicodeString(std::to_string(i).c_str()));
  }
  // Record 1281 doubles 1280 to 2560. The copy has the same capacity as its source, not one
  // trimmed to 1300.
  EXPECT_EQ(Peer::Capacity(copy), 1280 * 2);
  EXPECT_EQ(envs.GetActiveNotStandard(), kRecords); // no value is the default -1
}

TEST(XlatorToolsEnvsRegistry, IntegerConversionFromEnvironment) {
  struct Case {
    const char* env; // null: unset
    int expected;
  };
  // Parsing is decimal: leading blanks and a sign are accepted, and reading stops at the first
  // character that is not a digit, so "12abc" gives 12 and "0x10" gives 0. Text without leading
  // digits, the empty string included, gives 0 and not the default. Values out of range stick at
  // the int limits, as with 2147483648, one above INT_MAX. The default 42 is used just for the
  // unset variable.
  const Case cases[] = {
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"  7", 7},
      {"-5", -5},
      {"+3", 3},
      {"0x10", 0},
      {"99999999999999999999", INT_MAX},
      {"-99999999999999999999", INT_MIN},
      {"2147483648", INT_MAX},
      {nullptr, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env ? c.env : "(unset)");
    gyrtest::ScopedEnv env("XT_TEST_INT", c.env);
    GYRXlatorToolsEnvs envs;
    // No row expects -1, so a call that failed to write the variable would be noticed.
    int value = -1;
    EXPECT_EQ(envs.AddInt("XT_TEST_INT", 42, &value, nullptr), 1);
    EXPECT_EQ(value, c.expected);
    const GYRXlatorToolsEnvElem& elem = Peer::Elem(envs, 1);
    // The record tells an unset variable from an empty one: an empty value still leaves a non-null
    // text pointer.
    EXPECT_EQ(elem.envText == nullptr, c.env == nullptr);
    EXPECT_EQ(GYRXlatorToolsEnvs::IsStandard(&elem), c.expected == 42 ? 1 : 0);
  }
}

TEST(XlatorToolsEnvsRegistry, DoubleConversionFromEnvironment) {
  struct Case {
    const char* env;
    double expected;
    const char* valueText;
  };
  // Text that does not parse gives 0, and trailing characters are ignored, so "1.5e3x" becomes
  // 1500. The call takes no default, so the unset row keeps the 7.0 already in the variable.
  const Case cases[] = {
      {"0.25", 0.25, "0.25"},     {"abc", 0.0, "0"},   {"", 0.0, "0"},
      {"1.5e3x", 1500.0, "1500"}, {nullptr, 7.0, "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env ? c.env : "(unset)");
    gyrtest::ScopedEnv env("XT_TEST_DBL", c.env);
    GYRXlatorToolsEnvs envs;
    double value = 7.0;
    EXPECT_EQ(envs.AddDouble("XT_TEST_DBL", &value, nullptr), 1);
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(Peer::Elem(envs, 1).GetStrValue(), c.valueText);
    // With no default to pass, the record reports the no-default marker -999999 as its default
    // text, whatever the environment held.
    EXPECT_EQ(Peer::Elem(envs, 1).GetStrDefault(), "-999999");
  }
}

TEST(XlatorToolsEnvsRegistry, TextWithDefault) {
  static const char kDefault[] = "fast";
  {
    gyrtest::ScopedEnv env("XT_TEST_CHR", nullptr);
    GYRXlatorToolsEnvs envs;
    char* mode = nullptr;
    EXPECT_EQ(envs.AddChr("XT_TEST_CHR", kDefault, &mode, "Mode"), 1);
    EXPECT_EQ(mode, kDefault); // the default's own text, not a copy
    EXPECT_EQ(GYRXlatorToolsEnvs::IsStandard(&Peer::Elem(envs, 1)), 1);
    // Starts non-null, so the next call shows that a null default is really written and does not
    // leave the old pointer in place.
    char* none = mode;
    EXPECT_EQ(envs.AddChr("XT_TEST_CHR", nullptr, &none, "Mode"), 2);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(GYRXlatorToolsEnvs::IsStandard(&Peer::Elem(envs, 2)), 1);
  }
  {
    gyrtest::ScopedEnv env("XT_TEST_CHR", "slow");
    GYRXlatorToolsEnvs envs;
    char* mode = nullptr;
    envs.AddChr("XT_TEST_CHR", kDefault, &mode, "Mode");
    ASSERT_NE(mode, nullptr);
    EXPECT_STREQ(mode, "slow");
    // The variable shares the record's text pointer and gets no copy of its own, so the text must
    // not be used beyond the life of that storage.
    EXPECT_EQ(mode, Peer::Elem(envs, 1).envText);
    EXPECT_EQ(Peer::Elem(envs, 1).GetDefaultText(), kDefault);
    EXPECT_EQ(GYRXlatorToolsEnvs::IsStandard(&Peer::Elem(envs, 1)), 0);
  }
}

// The three-argument form has no default: an unset variable leaves the caller's pointer untouched,
// whereas the four-argument form overwrites it even with null.
TEST(XlatorToolsEnvsRegistry, TextWithoutDefault) {
  char kept[] = "kept";
  {
    gyrtest::ScopedEnv env("XT_TEST_CHR", nullptr);
    GYRXlatorToolsEnvs envs;
    char* log = kept;
    EXPECT_EQ(envs.AddChr("XT_TEST_CHR", &log, nullptr), 1);
    EXPECT_EQ(log, kept);
    // Standard exactly when the value is empty: "kept" is not.
    EXPECT_EQ(GYRXlatorToolsEnvs::IsStandard(&Peer::Elem(envs, 1)), 0);
    char* unset = nullptr;
    envs.AddChr("XT_TEST_CHR", &unset, nullptr);
    EXPECT_EQ(GYRXlatorToolsEnvs::IsStandard(&Peer::Elem(envs, 2)), 1);
  }
  {
    gyrtest::ScopedEnv env("XT_TEST_CHR", "");
    GYRXlatorToolsEnvs envs;
    char* log = kept;
    envs.AddChr("XT_TEST_CHR", &log, nullptr);
    ASSERT_NE(log, nullptr);
    EXPECT_STREQ(log, ""); // an empty value counts as set
    EXPECT_EQ(GYRXlatorToolsEnvs::IsStandard(&Peer::Elem(envs, 1)), 1);
  }
}

// The overload that takes a number first stores it directly in the variable: 5 is the value and 3
// the default, so the record is not standard.
TEST(XlatorToolsEnvsRegistry, NamelessIntegerMakesNoLookup) {
  GYRXlatorToolsEnvs envs;
  int value = 0;
  EXPECT_EQ(envs.AddInt(5, 3, &value, nullptr), 1);
  EXPECT_EQ(value, 5);
  const GYRXlatorToolsEnvElem& elem = Peer::Elem(envs, 1);
  EXPECT_TRUE(elem.name.IsEmpty());
  EXPECT_EQ(elem.envText, nullptr);
  EXPECT_EQ(elem.GetLabel(), "none");
  EXPECT_EQ(elem.GetStrValue(), "5");
  EXPECT_EQ(elem.GetStrDefault(), "3");
  EXPECT_EQ(GYRXlatorToolsEnvs::IsStandard(&elem), 0);
}

TEST(XlatorToolsEnvsRegistry, NullNameAndNullVariable) {
  GYRXlatorToolsEnvs envs;
  EXPECT_EQ(envs.AddInt(static_cast<const char*>(nullptr), 4, nullptr, nullptr), 1);
  EXPECT_EQ(envs.AddChr(nullptr, "d", nullptr, nullptr), 2);
  EXPECT_EQ(envs.AddChr(nullptr, nullptr, nullptr), 3);
  EXPECT_EQ(envs.AddDouble(nullptr, nullptr, nullptr), 4);
  // Without a variable the value text falls back to "0", not to the default 4 passed above.
  EXPECT_EQ(Peer::Elem(envs, 1).GetStrValue(), "0"); // no variable
  EXPECT_EQ(Peer::Elem(envs, 4).GetStrValue(), "0");
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Peer::Elem(envs, i).envText, nullptr);
    EXPECT_EQ(Peer::Elem(envs, i).GetLabel(), "none");
  }
}

TEST(XlatorToolsEnvsRegistry, LabelPrefersDescriptionThenName) {
  GYRXlatorToolsEnvs envs;
  int v = 0;
  envs.AddInt("XT_NAME", 0, &v, "Described");
  envs.AddInt("XT_NAME", 0, &v, nullptr);
  // An empty description counts as given and yields an empty label. Just a null description falls
  // back to the name, and "none" appears when both are missing.
  envs.AddInt("XT_NAME", 0, &v, "");
  EXPECT_EQ(Peer::Elem(envs, 1).GetLabel(), "Described");
  EXPECT_EQ(Peer::Elem(envs, 2).GetLabel(), "XT_NAME");
  EXPECT_EQ(Peer::Elem(envs, 3).GetLabel(), "");
}

TEST(XlatorToolsEnvsRegistry, LookupSwitchOffRegistersKindAndNameOnly) {
  gyrtest::ScopedEnv env("XT_TEST_SW", "9");
  GYRXlatorToolsEnvs envs;
  // Must follow the construction of the registry, because the constructor turns the switch back
  // on.
  Peer::SetPerform(0);
  char kept[] = "kept";
  char* text = kept;
  int number = -1;
  double real = 1.0;
  envs.AddChr("XT_TEST_SW", "dflt", &text, "with default");
  envs.AddChr("XT_TEST_SW", &text, "without default");
  envs.AddInt("XT_TEST_SW", 3, &number, "int");
  // The switch also stops this form, although it has no name to look up: the variable keeps -1
  // instead of becoming 5.
  envs.AddInt(5, 3, &number, "nameless");
  envs.AddDouble("XT_TEST_SW", &real, "double"); // does not consult the switch
  // Turned on again before the checks. The switch is shared, and no checks below depend on it
  // being off.
  Peer::SetPerform(1);
  EXPECT_EQ(text, kept);
  EXPECT_EQ(number, -1);
  EXPECT_EQ(real, 9.0);
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    const GYRXlatorToolsEnvElem& elem = Peer::Elem(envs, i);
    EXPECT_EQ(elem.envText, nullptr);
    EXPECT_EQ(elem.variable, nullptr);
    EXPECT_EQ(elem.description, nullptr);
    EXPECT_EQ(elem.defaultSlot, 0);
  }
  EXPECT_EQ(Peer::Elem(envs, 1).kind, 1);
  EXPECT_EQ(Peer::Elem(envs, 1).name, "XT_TEST_SW");
  EXPECT_EQ(Peer::Elem(envs, 4).kind, 2);
  EXPECT_STREQ(Peer::Elem(envs, 5).description, "double");
  GYRXlatorToolsEnvs another; // every constructor switches lookups on again
  Peer::SetPerform(0);
  // Construction alone resets the switch that was just cleared, which also leaves it on for the
  // tests that follow.
  GYRXlatorToolsEnvs third;
  EXPECT_EQ(GYRXlatorToolsEnvs::Get_Perform_GYRGetEnv(), 1);
}

TEST(XlatorToolsEnvsRegistry, ActiveAndPassiveRecords) {
  GYRXlatorToolsEnvs envs;
  int a = 0, p = 0;
  envs.AddInt(1, 0, &a, "active");
  // Affects the records added from here on. Each record stores the state at its own registration,
  // so the first one stays active.
  envs.Active(0);
  EXPECT_EQ(envs.IsActive(), 0);
  envs.AddInt(1, 0, &p, "passive");
  // A nonzero argument is stored as 1, so IsActive returns 1 and not 7.
  envs.Active(7);
  EXPECT_EQ(envs.IsActive(), 1);
  EXPECT_EQ(Peer::Elem(envs, 1).active, 1);
  EXPECT_EQ(Peer::Elem(envs, 2).active, 0);
  EXPECT_EQ(envs.GetActiveNotStandard(), 1);
  EXPECT_EQ(Peer::CountFct(envs, GYRXlatorToolsEnvs::IsPassiveNotStandard), 1);
  EXPECT_EQ(Peer::CountFct(envs, GYRXlatorToolsEnvs::IsStandard), 0);
  // A null selection counts nothing here, while the listing call TraceStrFct treats null as a
  // request for all records.
  EXPECT_EQ(Peer::CountFct(envs, nullptr), 0);
  // The test reads the caller's variables as they are now.
  a = 0;
  EXPECT_EQ(envs.GetActiveNotStandard(), 0);
  EXPECT_EQ(Peer::CountFct(envs, GYRXlatorToolsEnvs::IsPassiveNotStandard), 1);
}

TEST(XlatorToolsEnvsRegistry, SelectionTestsRefuseNullRecord) {
  // A null record gives 0 here too, so a 0 from this test does not by itself mean that a record
  // differs from its default.
  EXPECT_EQ(GYRXlatorToolsEnvs::IsStandard(nullptr), 0);
  EXPECT_EQ(GYRXlatorToolsEnvs::IsActiveNotStandard(nullptr), 0);
  EXPECT_EQ(GYRXlatorToolsEnvs::IsPassiveNotStandard(nullptr), 0);
}

TEST(XlatorToolsEnvsRegistry, DoubleIsStandardWhilePrintingAsNoDefault) {
  struct Case {
    double value;
    unsigned char standard;
  };
  // The match with the marker is not exact. -999999.4 counts as standard because it prints as
  // -999999, while -999998.0 prints differently and does not.
  const Case cases[] = {{-999999.0, 1}, {-999999.4, 1}, {0.0, 0}, {-999998.0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    gyrtest::ScopedEnv env("XT_TEST_DBL", nullptr);
    GYRXlatorToolsEnvs envs;
    double value = c.value;
    envs.AddDouble("XT_TEST_DBL", &value, nullptr);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(GYRXlatorToolsEnvs::IsStandard(&Peer::Elem(envs, 1)), c.standard);
  }
}

TEST(XlatorToolsEnvsRegistry, AssignmentCopiesTables) {
  // Held on the heap so that it can be destroyed before the target is examined.
  auto source = std::make_unique<GYRXlatorToolsEnvs>();
  int v = 5;
  source->AddInt(5, 3, &v, "first");
  source->Active(0);
  GYRXlatorToolsEnvs target;
  target = *source;
  source.reset(); // the copy owns tables of its own
  EXPECT_EQ(Peer::Count(target), 1);
  EXPECT_EQ(target.IsActive(), 0);
  EXPECT_EQ(Peer::Elem(target, 1).GetLabel(), "first");
  // The width table is copied along with the records: "first" has five characters.
  EXPECT_EQ(Peer::GetLMaxAP(target, 0, 1), 5);
  EXPECT_EQ(target.AddInt(6, 3, &v, "second"), 2);
  GYRXlatorToolsEnvs& alias = target;
  // Self-assignment must keep both records. Freeing the target's tables before copying would
  // destroy the source as well.
  target = alias;
  EXPECT_EQ(Peer::Count(target), 2);
  EXPECT_EQ(Peer::Elem(target, 2).GetLabel(), "second");
  GYRXlatorToolsEnvs empty;
  // Assigning an empty registry removes the old tables as well as setting the count to zero.
  target = empty;
  EXPECT_EQ(Peer::Count(target), 0);
  EXPECT_FALSE(Peer::HasTable(target));
}

// --- Width table -------------------------------------------------------------

TEST(XlatorToolsEnvsWidths, GetLMaxAPRangesAndModes) {
  GYRXlatorToolsEnvs envs;
  EXPECT_EQ(Peer::GetLMaxAP(envs, 0, 1), -1); // allocates, all -1
  EXPECT_TRUE(Peer::HasWidths(envs));
  int a = 0, p = 0;
  envs.AddInt(12345, 0, &a, "act");
  envs.Active(0);
  envs.AddInt(1, 0, &p, "passive label");
  struct Case {
    int column, mode, expected;
  };
  // Columns 0, 1 and 2 hold the widths of label, value and default. In column 0, "act" gives 3,
  // "passive label" gives 13, and mode 3 takes the larger, 13. Registration leaves columns 3 to 5
  // at -1. Columns outside 0 to 5 and modes outside 1 to 3 also return -1, so that result can mean
  // either no width yet or an invalid request.
  const Case cases[] = {
      {0, 1, 3},  {0, 2, 13}, {0, 3, 13}, {1, 1, 5},  {1, 2, 1},  {1, 3, 5},   {2, 1, 1},  {2, 2, 1},
      {3, 1, -1}, {3, 3, -1}, {4, 3, -1}, {5, 3, -1}, {6, 1, -1}, {-1, 1, -1}, {0, 0, -1}, {0, 4, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "column " << c.column << " mode " << c.mode);
    EXPECT_EQ(Peer::GetLMaxAP(envs, c.column, c.mode), c.expected);
  }
}

TEST(XlatorToolsEnvsWidths, UpdLMaxRaisesOnlyInTheRecordsHalf) {
  GYRXlatorToolsEnvs envs;
  GYRXlatorToolsEnvElem passive;
  passive.active = 0;
  Peer::UpdLMax(envs, 3, "(P)", passive);
  // A shorter text must not lower the width: "(P)" set it to 3 and it stays there.
  Peer::UpdLMax(envs, 3, "x", passive);
  Peer::UpdLMax(envs, 6, "ignored", passive);
  Peer::UpdLMax(envs, -1, "ignored", passive);
  EXPECT_EQ(Peer::GetLMaxAP(envs, 3, 2), 3);
  EXPECT_EQ(Peer::GetLMaxAP(envs, 3, 1), -1);
  // A default-constructed record is active, so the width lands in the active half. The text takes
  // five bytes in UTF-8 but has three characters.
  Peer::UpdLMax(envs, 5, "\xc3\xa9t\xc3\xa9", GYRXlatorToolsEnvElem()); // characters, not bytes
  EXPECT_EQ(Peer::GetLMaxAP(envs, 5, 1), 3);
}

TEST(XlatorToolsEnvsWidths, WidthsCountCharacters) {
  GYRXlatorToolsEnvs envs;
  char* text = nullptr;
  // Label and default each take five bytes for three characters. With no name there is no lookup,
  // so the value is the default text and has the same width.
  envs.AddChr(nullptr, "d\xc3\xa9\xc3\xa9", &text, "\xc3\xa9t\xc3\xa9");
  EXPECT_EQ(Peer::GetLMaxAP(envs, 0, 1), 3);
  EXPECT_EQ(Peer::GetLMaxAP(envs, 1, 1), 3);
  EXPECT_EQ(Peer::GetLMaxAP(envs, 2, 1), 3);
}

// --- Report ------------------------------------------------------------------

TEST(XlatorToolsEnvsReport, FillStr) {
  struct Case {
    const char* text;
    int width, alignment;
    const char* expected;
  };
  // A negative width leaves the text as it is, zero empties it, and a smaller width cuts it from
  // the right. Alignment 1 pads on the right, and the other values used here, 0 and 2, pad on the
  // left. Cutting and padding count characters, so a two-byte letter is not split.
  const Case cases[] = {
      {"abc", -1, 1, "abc"},
      {"abc", 2, 1, "ab"},
      {"abc", 3, 1, "abc"},
      {"abc", 5, 1, "abc  "},
      {"abc", 5, 0, "  abc"},
      {"abc", 5, 2, "  abc"},
      {"", 2, 1, "  "},
      {"abc", 0, 1, ""},
      {"\xc3\xa9t\xc3\xa9", 4, 1, "\xc3\xa9t\xc3\xa9 "},
      {"\xc3\xa9t\xc3\xa9", 1, 1, "\xc3\xa9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.text << "\" " << c.width << ' ' << c.alignment);
    EXPECT_EQ(Peer::Fill(c.text, c.width, c.alignment), c.expected);
  }
}

// The worked example: two active and two passive variables, one of each kind.
class XlatorToolsEnvsExample : public ::testing::Test {
protected:
  // Runs after the fixture's members are constructed, so the environment is already prepared when
  // the Add calls read it.
  void SetUp() override {
    envs.AddInt("XT_LEVEL", 2, &level, "Trace level");
    envs.AddChr("XT_MODE", "fast", &mode, nullptr);
    envs.Active(0);
    envs.AddChr("XT_LOG", &log, "Log file");
    envs.AddDouble("XT_TOL", &tol, nullptr);
    // Restores the registry's state for later additions; the two passive records keep their mark.
    envs.Active(1);
  }

  gyrtest::ScopedEnv levelEnv{"XT_LEVEL", "5"};
  gyrtest::ScopedEnv modeEnv{"XT_MODE", nullptr};
  gyrtest::ScopedEnv logEnv{"XT_LOG", "run.txt"};
  gyrtest::ScopedEnv tolEnv{"XT_TOL", nullptr};
  int level = 0;
  char* mode = nullptr;
  char* log = nullptr;
  // Its variable is unset, so this value survives registration. It differs from the no-default
  // marker, so the record counts as not standard.
  double tol = 0.001;
  GYRXlatorToolsEnvs envs;
};

TEST_F(XlatorToolsEnvsExample, VariablesAndWidths) {
  EXPECT_EQ(level, 5);
  EXPECT_STREQ(mode, "fast");
  EXPECT_STREQ(log, "run.txt");
  EXPECT_EQ(tol, 0.001);
  struct Case {
    int column, mode, expected;
  };
  // Label widths are 11 from "Trace level" and 8 from "Log file". Active values and defaults both
  // reach 4 through "fast". On the passive side "run.txt" gives a value width of 7, and the marker
  // -999999 gives a default width of 7 even though the report prints that default as empty.
  const Case cases[] = {{0, 1, 11}, {0, 2, 8}, {0, 3, 11}, {1, 1, 4}, {1, 2, 7}, {2, 1, 4}, {2, 2, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "column " << c.column << " mode " << c.mode);
    EXPECT_EQ(Peer::GetLMaxAP(envs, c.column, c.mode), c.expected);
  }
}

TEST_F(XlatorToolsEnvsExample, TitledReportThroughFileChannel) {
  FileChannel channel;
  // Passive records come first, then active ones, each group followed by its count. XT_MODE is
  // left out because it equals its default. Labels are padded to 11, the larger of both halves,
  // but values and defaults use the width of their own half: 7 for passive and 4 for active. So
  // "5" is followed by three padding blanks before " [=2]". The *NOT STANDARD* mark appears on
  // active lines, not on passive ones.
  envs.TraceEnvs_CStr(channel.get(), "Example");
  EXPECT_EQ(channel.Text(), "Example {\n"
                            "Log file   =run.txt            (P) \n"
                            "XT_TOL     =0.001   [=]        (P) \n"
                            "Passive variables (P) not_standard : 2\n"
                            "Trace level=5    [=2]    (A) *NOT STANDARD*\n"
                            "Active variables (A) not_standard : 1\n"
                            "Example }\n");
  EXPECT_EQ(envs.GetActiveNotStandard(), 1);
}

TEST_F(XlatorToolsEnvsExample, NullSelectionListsEveryRecord) {
  FileChannel channel;
  // The null selection lists records in table order, standard ones included, and prints no count
  // line.
  envs.TraceStrFct(channel.get(), nullptr);
  EXPECT_EQ(channel.Text(), "Trace level=5    [=2]    (A) *NOT STANDARD*\n"
                            "XT_MODE    =fast [=fast] (A) \n"
                            "Log file   =run.txt            (P) \n"
                            "XT_TOL     =0.001   [=]        (P) \n");
}

TEST_F(XlatorToolsEnvsExample, LineIsAppendedToOutput) {
  EXPECT_EQ(Peer::Line(envs, 2), "prefix|XT_MODE    =fast [=fast] (A) \n");
}

TEST_F(XlatorToolsEnvsExample, UntitledAndFramedForms) {
  const char* body = "Log file   =run.txt            (P) \n"
                     "XT_TOL     =0.001   [=]        (P) \n"
                     "Passive variables (P) not_standard : 2\n"
                     "Trace level=5    [=2]    (A) *NOT STANDARD*\n"
                     "Active variables (A) not_standard : 1\n";
  {
    FileChannel channel;
    envs.TraceEnvs(channel.get());
    EXPECT_EQ(channel.Text(), body);
  }
  {
    FileChannel channel;
    envs.TraceEnvs_CStr(channel.get(), nullptr);
    EXPECT_EQ(channel.Text(), body);
  }
  {
    FileChannel channel;
    // The opening text is printed as given, line break included, and a null closing text adds
    // nothing.
    Peer::PrefPost(envs, channel.get(), "<<\n", nullptr);
    EXPECT_EQ(channel.Text(), std::string("<<\n") + body);
  }
}

TEST_F(XlatorToolsEnvsExample, NullTraceAndNullTitlePrintNothing) {
  FileChannel channel;
  envs.TraceEnvs(nullptr);
  envs.TraceEnvs_CStr(nullptr, "Example");
  envs.TraceStrFct(nullptr, nullptr);
  envs.TraceCountFct(nullptr, nullptr, "title");
  // A null title suppresses the line even with a valid channel and selection.
  envs.TraceCountFct(channel.get(), GYRXlatorToolsEnvs::IsActiveNotStandard, nullptr);
  EXPECT_EQ(channel.Text(), "");
  // A null selection counts zero, and a zero count is worded "all_standard", even though this
  // registry holds records that differ from their defaults.
  envs.TraceCountFct(channel.get(), nullptr, "No function");
  EXPECT_EQ(channel.Text(), "No function all_standard : 0\n");
}

TEST(XlatorToolsEnvsReport, AllStandardPrintsOnlyCountLines) {
  gyrtest::ScopedEnv env("XT_UNSET", nullptr);
  GYRXlatorToolsEnvs envs;
  int v = 0;
  char* t = nullptr;
  // The unset variable makes v equal to the default 3, so its initial 0 does not make the record
  // count as changed.
  envs.AddInt("XT_UNSET", 3, &v, nullptr);
  envs.AddChr("XT_UNSET", &t, nullptr);
  FileChannel channel;
  envs.TraceEnvs_CStr(channel.get(), "T");
  EXPECT_EQ(channel.Text(), "T {\n"
                            "Passive variables (P) all_standard : 0\n"
                            "Active variables (A) all_standard : 0\n"
                            "T }\n");
}

TEST(XlatorToolsEnvsReport, EmptyRegistry) {
  GYRXlatorToolsEnvs envs;
  FileChannel channel;
  // Listing an empty registry writes nothing, so the expected text comes entirely from the next
  // call, which prints its count lines even without a table.
  envs.TraceStrFct(channel.get(), nullptr);
  envs.TraceEnvs(channel.get());
  EXPECT_EQ(channel.Text(), "Passive variables (P) all_standard : 0\n"
                            "Active variables (A) all_standard : 0\n");
}

TEST(XlatorToolsEnvsReport, GrownValueIsCutToItsWidth) {
  GYRXlatorToolsEnvs envs;
  int v = 0;
  envs.AddInt(5, 3, &v, "n");
  // Widths are fixed at registration, when the value "5" took one character. The report reads the
  // variable as it is now, so 100 is cut to "1".
  v = 100;
  FileChannel channel;
  envs.TraceStrFct(channel.get(), nullptr);
  EXPECT_EQ(channel.Text(), "n=1 [=3] (A) *NOT STANDARD*\n");
}

TEST(XlatorToolsEnvsReport, ActiveTextWithoutDefaultShowsBlanks) {
  gyrtest::ScopedEnv env("XT_PATH", "/data");
  GYRXlatorToolsEnvs envs;
  char* path = nullptr;
  // This form has no default, so a non-empty text is not standard. The report pads the missing
  // default and mark with blanks, which keeps the line aligned with others.
  envs.AddChr("XT_PATH", &path, nullptr);
  FileChannel channel;
  envs.TraceEnvs(channel.get());
  // Four blanks for " [=]", fifteen for " *NOT STANDARD*".
  EXPECT_EQ(channel.Text(), "Passive variables (P) all_standard : 0\n"
                            "XT_PATH=/data" +
                                std::string(4, ' ') + " (A)" + std::string(15, ' ') +
                                "\n"
                                "Active variables (A) not_standard : 1\n");
}

TEST(XlatorToolsEnvsReport, SameLabelsKeepTableOrder) {
  GYRXlatorToolsEnvs envs;
  int a = 1, b = 2;
  // Labels are not keys: the second registration adds a separate record and does not replace the
  // first, and the listing follows registration order.
  envs.AddInt(1, 0, &a, "same");
  envs.AddInt(2, 0, &b, "same");
  FileChannel channel;
  envs.TraceStrFct(channel.get(), GYRXlatorToolsEnvs::IsActiveNotStandard);
  EXPECT_EQ(channel.Text(), "same=1 [=0] (A) *NOT STANDARD*\n"
                            "same=2 [=0] (A) *NOT STANDARD*\n");
}

} // namespace
