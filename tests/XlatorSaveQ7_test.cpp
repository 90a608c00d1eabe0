// Save elements, the save collector and the two file savers.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <new>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "GYRCX_NRVD.h"
#include "GYRGeoFactory.h"
#include "GYRMathDebug.h"
#include "GYRModelerFaults.h"
#include "GYRNRVDReader.h"
#include "GYRTestSupport.h"
#include "GYRTrace.h"
#include "GYRXlatorSaveQ7.h"
#include "GYRXlatorTrace.h"
#include "ModelerTestSupport.h"
#include "XlatorStrToolsTestObjects.h"

// Tests the text built up in save elements, the ownership and growth of the collector, and the
// files and trace lines the two savers produce. The peer reads the capacity of the collector's
// private array, because the growth rule cannot be seen through Size(). A global environment makes
// the first named save with tracing on, and the native-file tests rely on that when they compare
// printed lines. Both savers write into temporary folders chosen by arguments or environment
// variables, and the tests then read the files back or list the folder.
struct GYRXlatorTestPeer {
  static int Capacity(const GYRXlatorSaveQ7Collector& collector) {
    return static_cast<int>(collector._elements.capacity());
  }
  static bool HasArray(const GYRXlatorSaveQ7Collector& collector) {
    // A capacity of zero stands for a collector that has not allocated its array yet.
    return collector._elements.capacity() != 0;
  }
};

namespace {

using Peer = GYRXlatorTestPeer;
namespace fs = std::filesystem;

// The save trace switch is decided at the first named save of the process: this
// makes it with an active standard-output channel, so that the switch is on in
// every test of this suite whatever runs first.
class SaveTraceOnEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    // The debug object stays on after this, but the channel ends with SetUp; tests that expect
    // trace lines need a channel of their own.
    GYRMathDebug::SetDebugForTests(true);
    const GYRXlatorTrace channel(1, GYRXlatorTraceStdout, "STDOUT");
    XlatorSaveQ7NRVD("SaveTraceOn", nullptr, GYRXlatorSaveQ7Collector()); // no geometry: no file
  }
};
// The initializer of this namespace-scope variable registers the environment before main starts
// running tests. GoogleTest takes ownership of the object, so it is not deleted here.
const ::testing::Environment* const saveTraceOn =
    ::testing::AddGlobalTestEnvironment(new SaveTraceOnEnvironment);

// What a call printed on standard output. Asserting comes after the capture has ended.
std::string StdoutOf(const std::function<void()>& call) {
  gyrtest::CapturedStream out(stdout);
  call();
  return out.Text();
}

// The order of a directory listing is unspecified, so callers test for emptiness, compare a single
// name, or go through a set or a pattern.
std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  return names;
}

// ------------------------------------------------------------------ elements

TEST(SaveQ7Elem, WorkedExampleInfoText) {
  GYRXlatorSaveQ7Elem elem;
  elem.AppendString("Face 3\n");
  elem.AppendField("kind", "seam");
  elem.AppendLong("count", -12);
  elem.AppendDouble("tol", 0.001);
  // Six significant digits are kept: 1234567 becomes 1.23457e+06.
  elem.AppendDouble("len", 1234567.0);
  // Above 4 GB on purpose: only the low 32 bits appear.
  elem.AppendPtr("adr", reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x1245678abcULL)));
  EXPECT_STREQ(elem.GetInfo().ConvertToChar(),
               "Face 3\nkind : seam\ncount : -12\ntol : 0.001\nlen : 1.23457e+06\nadr : 45678abc\n");
}

TEST(SaveQ7Elem, FieldRenderings) {
  struct Case {
    const char* label;
    std::function<void(GYRXlatorSaveQ7Elem&)> append;
    const char* expected;
  };
  // A null name or value counts as empty text, which leaves just the separator and the line end.
  // Names and values are copied as they are, never used as a format.
  const Case cases[] = {
      {"null name and value", [](GYRXlatorSaveQ7Elem& e) { e.AppendField(nullptr, nullptr); }, " : \n"},
      {"null address", [](GYRXlatorSaveQ7Elem& e) { e.AppendPtr("p", nullptr); }, "p : 0\n"},
      {"int extremes",
       [](GYRXlatorSaveQ7Elem& e) {
         e.AppendLong("min", INT_MIN);
         e.AppendLong("max", INT_MAX);
       },
       "min : -2147483648\nmax : 2147483647\n"},
      {"doubles",
       [](GYRXlatorSaveQ7Elem& e) {
         // 0.0001 is still written plainly, while 0.00001 changes to exponent form, as with
         // printf's %g.
         e.AppendDouble("d", 0.0001);
         e.AppendDouble("e", 0.00001);
       },
       "d : 0.0001\ne : 1e-05\n"},
      {"null string", [](GYRXlatorSaveQ7Elem& e) { e.AppendString(nullptr); }, ""},
      {"string then field",
       [](GYRXlatorSaveQ7Elem& e) {
         // AppendString adds no line end of its own, so the field that follows continues the same
         // line.
         e.AppendString("ab");
         e.AppendField("n", "v");
       },
       "abn : v\n"},
      {"percent signs kept", [](GYRXlatorSaveQ7Elem& e) { e.AppendField("50%d", "%s%n"); }, "50%d : %s%n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    GYRXlatorSaveQ7Elem elem;
    c.append(elem);
    EXPECT_STREQ(elem.GetInfo().ConvertToChar(), c.expected);
    EXPECT_EQ(elem.GetGeometry(), nullptr);
  }
}

// A caller that names a field after what the info already holds passes the
// info's own characters; they must be read before the info grows.
TEST(SaveQ7Elem, FieldTakenFromItsOwnInfo) {
  // One short and one long text, so that growth is tried on different amounts of stored
  // characters.
  for (const std::size_t length : {3u, 3000u}) {
    SCOPED_TRACE(length);
    GYRXlatorSaveQ7Elem elem;
    elem.AppendString(std::string(length, 'x').c_str());
    const std::string before = elem.GetInfo().ConvertToChar();
    const char* own = elem.GetInfo().ConvertToChar();
    // Both arguments point into the element's own text, the second one character further on. With
    // "xxx" stored, the result is "xxx" + "xxx" + " : " + "xx" and a line end. The expected value
    // is built from the copy in before, because own may dangle once the text has grown.
    elem.AppendField(own, own + 1);
    EXPECT_EQ(elem.GetInfo().ConvertToChar(), before + before + " : " + before.substr(1) + "\n");
  }
}

TEST(SaveQ7Elem, CopiesShareTheGeometryAndCopyTheText) {
  gyrtest::XlatorStrToolsTestObjects objects;
  GYRXlatorSaveQ7Elem elem;
  elem.AppendField("a", "1");
  elem.SetGeometry(objects.TestCurve());

  GYRXlatorSaveQ7Elem copy(elem);
  GYRXlatorSaveQ7Elem assigned;
  // Text already present in the target must be replaced by the assignment, not extended.
  assigned.AppendField("old", "x");
  EXPECT_EQ(&(assigned = elem), &assigned);
  // The original changes after both copies were made; neither its new field nor its new geometry
  // may show up in them.
  elem.AppendField("b", "2");
  elem.SetGeometry(objects.OfType3410004());

  for (const GYRXlatorSaveQ7Elem* e : {&copy, &assigned}) {
    EXPECT_STREQ(e->GetInfo().ConvertToChar(), "a : 1\n");
    EXPECT_EQ(e->GetGeometry(), objects.TestCurve());
  }
  GYRXlatorSaveQ7Elem& self = assigned;
  // Target and source are the same object here, so clearing the target before reading the source
  // would lose the text.
  assigned = self;
  EXPECT_STREQ(assigned.GetInfo().ConvertToChar(), "a : 1\n");
}

// ------------------------------------------------------------------ collector

TEST(SaveQ7Collector, DefaultCapacityTwentyThenDoubling) {
  GYRXlatorSaveQ7Collector collector;
  EXPECT_EQ(Peer::Capacity(collector), 20);
  // The cast selects the overload, since a bare nullptr would fit both the element and the
  // geometry version. A null element still takes a place, so these 20 appends fill the array
  // exactly and the next one doubles it to 40.
  for (int i = 0; i < 20; ++i)
    collector.Append(static_cast<GYRXlatorSaveQ7Elem*>(nullptr));
  EXPECT_EQ(Peer::Capacity(collector), 20);
  collector.Append(static_cast<GYRXlatorSaveQ7Elem*>(nullptr));
  EXPECT_EQ(Peer::Capacity(collector), 40);
  EXPECT_EQ(collector.Size(), 21);
}

TEST(SaveQ7Collector, GrowthFromSmallCapacities) {
  struct Case {
    int capacity;
    std::vector<int> capacities; // after the 1st, 2nd, ... append
  };
  // Capacity 0 starts without an array and gets the default 20 at the first append. From 1, the
  // second append finds the array full and makes it 2, the third makes it 4, the fourth fits and
  // the fifth makes it 8. From 3, the fourth append leads to 6.
  const Case cases[] = {
      {0, {20, 20, 20}},
      {1, {1, 2, 4, 4, 8}},
      {3, {3, 3, 3, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    GYRXlatorSaveQ7Collector collector(c.capacity);
    EXPECT_EQ(Peer::HasArray(collector), c.capacity != 0);
    for (std::size_t i = 0; i < c.capacities.size(); ++i) {
      collector.Append(static_cast<GYRGeometry*>(nullptr));
      EXPECT_EQ(Peer::Capacity(collector), c.capacities[i]) << "after append " << i + 1;
    }
    EXPECT_EQ(collector.Size(), static_cast<int>(c.capacities.size()));
  }
}

TEST(SaveQ7Collector, NegativeCapacityIsAnAllocationFailure) {
  for (int capacity : {-1, -20, INT_MIN}) {
    SCOPED_TRACE(capacity);
    // The exception type is part of the rule: std::length_error, which standard containers throw
    // for an impossible size, does not derive from std::bad_alloc and would fail this check.
    EXPECT_THROW(GYRXlatorSaveQ7Collector collector(capacity), std::bad_alloc);
  }
}

TEST(SaveQ7Collector, ElementsStayAtTheirIndexAcrossGrowth) {
  gyrtest::XlatorStrToolsTestObjects objects;
  // Four elements go into a capacity of 2, so the array grows once while earlier pointers are
  // still held.
  GYRXlatorSaveQ7Collector collector(2);
  auto* own = new GYRXlatorSaveQ7Elem();
  own->AppendField("own", "yes");
  // The collector stores this very object and takes it over; the test must not delete it.
  EXPECT_EQ(collector.Append(own), own);
  GYRXlatorSaveQ7Elem* empty = collector.Append(static_cast<GYRXlatorSaveQ7Elem*>(nullptr));
  GYRXlatorSaveQ7Elem* noGeometry = collector.Append(static_cast<GYRGeometry*>(nullptr));
  GYRXlatorSaveQ7Elem* curve = collector.AppendGeom(objects.TestCurve());
  // Unlike Append with a null geometry, which adds an element without geometry, AppendGeom with
  // null adds nothing and returns null. That is why the size below is 4 and not 5.
  EXPECT_EQ(collector.AppendGeom(nullptr), nullptr);

  ASSERT_EQ(collector.Size(), 4);
  const GYRXlatorSaveQ7Elem* expected[] = {own, empty, noGeometry, curve};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(collector.GetElem(i), expected[i]) << i;
  EXPECT_STREQ(own->GetInfo().ConvertToChar(), "own : yes\n");
  EXPECT_TRUE(empty->GetInfo().IsEmpty());
  EXPECT_EQ(empty->GetGeometry(), nullptr);
  EXPECT_EQ(collector.GetGeometry(2), nullptr);
  EXPECT_EQ(collector.GetGeometry(3), objects.TestCurve());
  // Indexes start at 0, so 4 is the first one past the end. An index out of range gives null
  // instead of an error.
  for (int index : {-1, 4, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(collector.GetElem(index), nullptr);
    EXPECT_EQ(collector.GetGeometry(index), nullptr);
  }
}

TEST(SaveQ7Collector, DestructionLeavesTheGeometryAlone) {
  GYRGeoFactory factory;
  GYRLine* line = factory.CreateLine(GYRMathPoint(0, 0, 0), GYRMathPoint(1, 0, 0));
  const int references = line->GetReferenceValue(GYRReferenceValueUsers);
  {
    GYRXlatorSaveQ7Collector collector;
    collector.Append(line);
    collector.AppendGeom(line);
    // With the copy, four elements in two collectors point at the line when the scope ends. The
    // geometry belongs to the factory, so neither its reference count nor the number of live
    // objects may change.
    GYRXlatorSaveQ7Collector copy(collector);
  }
  EXPECT_EQ(factory.LiveObjectCount(), 1);
  EXPECT_EQ(line->GetReferenceValue(GYRReferenceValueUsers), references);
}

// Each collector holds elements of its own: destroying or changing one never
// reaches the other (ASan and LeakSanitizer see double or missing destructions).
TEST(SaveQ7Collector, AssignmentCopiesTheElements) {
  gyrtest::XlatorStrToolsTestObjects objects;
  GYRXlatorSaveQ7Collector target(1);
  // The target starts with two elements of its own, which the assignment has to destroy and
  // replace.
  target.Append(objects.OfType3410004())->AppendField("earlier", "1");
  target.Append(objects.OfType3410004());
  {
    GYRXlatorSaveQ7Collector source(5);
    source.AppendGeom(objects.TestCurve())->AppendField("k", "v");
    source.Append(static_cast<GYRGeometry*>(nullptr));
    source.AppendGeom(objects.OfType3420004());

    EXPECT_EQ(&(target = source), &target);
    ASSERT_EQ(target.Size(), 3);
    // The capacity comes from the source: 5, not the 3 that the elements need.
    EXPECT_EQ(Peer::Capacity(target), 5);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      // The elements are different objects with equal text, while the geometry they point to is
      // shared.
      EXPECT_NE(target.GetElem(i), source.GetElem(i));
      EXPECT_EQ(target.GetGeometry(i), source.GetGeometry(i));
      EXPECT_EQ(target.GetElem(i)->GetInfo(), source.GetElem(i)->GetInfo());
    }
    // A change to the source after the assignment must not reach the target. The checks after this
    // scope also run once the source has been destroyed.
    source.GetElem(0)->AppendField("later", "x");
  }
  EXPECT_STREQ(target.GetElem(0)->GetInfo().ConvertToChar(), "k : v\n");
  EXPECT_EQ(target.GetGeometry(2), objects.OfType3420004());
  target.AppendGeom(objects.TestCurve());
  EXPECT_EQ(target.Size(), 4);
}

// A copy keeps the capacity, not only the elements, so it grows by the same rule.
TEST(SaveQ7Collector, CopyKeepsTheCapacity) {
  gyrtest::XlatorStrToolsTestObjects objects;
  GYRXlatorSaveQ7Collector source(3);
  for (int i = 0; i < 4; ++i)
    source.AppendGeom(objects.TestCurve());
  // The fourth append to a capacity of 3 has doubled it to 6.
  ASSERT_EQ(Peer::Capacity(source), 6);

  GYRXlatorSaveQ7Collector copy(source);
  EXPECT_EQ(Peer::Capacity(copy), 6);
  ASSERT_EQ(copy.Size(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(copy.GetElem(i), source.GetElem(i));
    EXPECT_EQ(copy.GetGeometry(i), objects.TestCurve());
  }
  // Four elements in a capacity of 6 leave room for two more; the third append is the one that
  // doubles to 12.
  copy.Append(static_cast<GYRGeometry*>(nullptr));
  copy.Append(static_cast<GYRGeometry*>(nullptr));
  EXPECT_EQ(Peer::Capacity(copy), 6);
  copy.Append(static_cast<GYRGeometry*>(nullptr));
  EXPECT_EQ(Peer::Capacity(copy), 12);
  EXPECT_EQ(source.Size(), 4);
}

TEST(SaveQ7Collector, SelfAssignmentChangesNothing) {
  gyrtest::XlatorStrToolsTestObjects objects;
  GYRXlatorSaveQ7Collector collector(2);
  GYRXlatorSaveQ7Elem* first = collector.AppendGeom(objects.TestCurve());
  collector.Append(static_cast<GYRGeometry*>(nullptr));
  GYRXlatorSaveQ7Collector& self = collector;
  collector = self;
  ASSERT_EQ(collector.Size(), 2);
  // The same element object must still be there: pointers handed out by earlier appends survive a
  // self-assignment.
  EXPECT_EQ(collector.GetElem(0), first);
  EXPECT_EQ(collector.GetGeometry(0), objects.TestCurve());
}

TEST(SaveQ7Collector, AssigningAnEmptyCollectorEmpties) {
  GYRXlatorSaveQ7Collector target;
  target.Append(static_cast<GYRGeometry*>(nullptr));
  const GYRXlatorSaveQ7Collector empty(0);
  target = empty;
  EXPECT_EQ(target.Size(), 0);
  // The default array of 20 is given up, because the capacity of 0 is copied too. The append that
  // follows must be able to start from no array.
  EXPECT_FALSE(Peer::HasArray(target));
  EXPECT_NE(target.Append(static_cast<GYRGeometry*>(nullptr)), nullptr);
  EXPECT_EQ(target.Size(), 1);
}

// ------------------------------------------------------------------ native-file saver

// Files go to a folder of the test; the record directory and the saver's switch
// are cleared; an active standard-output channel receives the trace lines.
class SaveQ7NRVD : public gyrtest::ModelerFaultsReset {
protected:
  void SetUp() override {
    ModelerFaultsReset::SetUp();
    GYRMathDebug::SetDebugForTests(true);
    // With these settings a geometry prints as TestCurve(T57): the tag mark is shown and the
    // reference mark, such as (#2), is left out. The expected lines in this suite depend on it.
    GYRXlatorTraceModeNOTAGset(0);
    GYRXlatorTraceModeNOREFset(1);
    channel = std::make_unique<GYRXlatorTrace>(1, GYRXlatorTraceStdout, "STDOUT");
  }

  // An error raised by the saver passes through this call, and the text captured up to then is
  // lost with it.
  std::string Save(const char* name, const char* prefix, const GYRXlatorSaveQ7Collector& collector) {
    return StdoutOf([&] { XlatorSaveQ7NRVD(name, prefix, collector); });
  }

  // The saved file holds exactly the collected geometries, in order.
  void ExpectSaved(const std::string& base, const std::vector<GYRGeometry*>& geometries) {
    GYRNRVDReader reader;
    // A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_TRUE(reader.Load(dir.file(base + ".NRVD").c_str())) << base;
    EXPECT_EQ(reader.GetBaseName(), base);
    EXPECT_EQ(reader.GetText(), "");
    ASSERT_EQ(reader.Size(), static_cast<int>(geometries.size()));
    // The reader counts its objects from 1, while the vector of expected geometries starts at 0.
    for (int i = 1; i <= reader.Size(); ++i) {
      SCOPED_TRACE(i);
      const GYRGeometry* geometry = geometries[static_cast<std::size_t>(i - 1)];
      EXPECT_FALSE(reader[i].isNull);
      EXPECT_EQ(reader[i].tag, geometry->GetTag());
      EXPECT_EQ(reader[i].typeName, geometry->GetTypeName());
    }
  }

  // Must stay ahead of nrvdDir: members are initialized in the order of their declaration, and
  // nrvdDir reads the folder's path from dir.
  gyrtest::TempDir dir;
  gyrtest::ScopedEnv nrvdDir{"GYRNRVDDir", dir.str().c_str()};
  gyrtest::ScopedEnv recordDir{"GYRRecordDir", nullptr};
  gyrtest::ScopedEnv disable{"GYRNRVDDisable", nullptr};
  gyrtest::XlatorStrToolsTestObjects objects; // TestCurve T57, ellipse "CMC" T58, circle "CIC" T59
  std::unique_ptr<GYRXlatorTrace> channel;
};

TEST_F(SaveQ7NRVD, WorkedExampleLinesAndFile) {
  GYRXlatorSaveQ7Collector collector;
  collector.AppendGeom(objects.OfType3420004());
  collector.AppendGeom(objects.TestCurve())->AppendField("edge", "7");
  // An element without geometry is passed over but keeps its number, so the lines read 1/4, 2/4
  // and 4/4 and the file holds three objects. The info text, such as the field "edge", appears
  // neither in the lines nor in the file.
  collector.Append(static_cast<GYRGeometry*>(nullptr));
  collector.AppendGeom(objects.OfType3410004());

  const std::string out = Save("model", "P", collector);
  EXPECT_EQ(out, "XlatorSaveQ7NRVD : _save_geom_ : 1/4 : CMC(T58)\n"
                 "XlatorSaveQ7NRVD : _save_geom_ : 2/4 : TestCurve(T57)\n"
                 "XlatorSaveQ7NRVD : _save_geom_ : 4/4 : CIC(T59)\n"
                 "XlatorSaveQ7NRVD : create_NRVD_file P_model.NRVD\n");
  ExpectSaved("P_model", {objects.OfType3420004(), objects.TestCurve(), objects.OfType3410004()});
  EXPECT_EQ(collector.Size(), 4);
}

TEST_F(SaveQ7NRVD, ManyGeometriesSavedInOrder) {
  GYRGeoFactory factory;
  GYRXlatorSaveQ7Collector collector(1);
  std::vector<GYRGeometry*> saved;
  for (int i = 0; i < 45; ++i) {
    GYRGeometry* point = factory.CreatePoint(GYRMathPoint(i, 2.0 * i, -i));
    // Fifteen elements without geometry are mixed in, one before every third point, which makes 60
    // elements for 45 saved points.
    if (i % 3 == 0) collector.Append(static_cast<GYRGeometry*>(nullptr));
    collector.AppendGeom(point);
    saved.push_back(point);
  }
  const std::string out = Save("points", "", collector);
  // An empty prefix still leaves the underscore that joins it to the name.
  EXPECT_NE(out.find("XlatorSaveQ7NRVD : create_NRVD_file _points.NRVD\n"), std::string::npos);
  ExpectSaved("_points", saved);
  GYRNRVDReader reader;
  ASSERT_TRUE(reader.Load(dir.file("_points.NRVD").c_str()));
  // The last object is the point made with i = 44, hence 44, 88 and -44.
  EXPECT_EQ(reader[45].values, (std::vector<double>{44, 88, -44}));
}

TEST_F(SaveQ7NRVD, NullPrefixCountsAsEmpty) {
  GYRXlatorSaveQ7Collector collector;
  collector.AppendGeom(objects.TestCurve());
  EXPECT_EQ(Save("model", nullptr, collector), "XlatorSaveQ7NRVD : _save_geom_ : 1/1 : TestCurve(T57)\n"
                                               "XlatorSaveQ7NRVD : create_NRVD_file _model.NRVD\n");
  ExpectSaved("_model", {objects.TestCurve()});
}

// Nothing is asked of the modeler: no fault point is passed.
TEST_F(SaveQ7NRVD, NothingToSaveAsksForNoFile) {
  // This collector has something to save, so in its case the null name alone must stop the saver.
  GYRXlatorSaveQ7Collector withGeometry;
  withGeometry.AppendGeom(objects.TestCurve());
  const GYRXlatorSaveQ7Collector empty(0);
  GYRXlatorSaveQ7Collector withoutGeometry;
  for (int i = 0; i < 3; ++i)
    withoutGeometry.Append(static_cast<GYRGeometry*>(nullptr))->AppendField("i", "x");
  struct Case {
    const char* label;
    const char* name;
    const GYRXlatorSaveQ7Collector& collector;
  };
  const Case cases[] = {
      {"null name", nullptr, withGeometry},
      {"elements without geometry", "none", withoutGeometry},
      {"empty collector", "empty", empty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The count starts again for each case, so fault points passed earlier cannot be mistaken for
    // its own.
    GYRModelerFaults::Reset();
    GYRModelerFaults::SetCounting(true);
    EXPECT_EQ(Save(c.name, "P", c.collector), "");
    EXPECT_EQ(GYRModelerFaults::FaultPointsPassed(), 0);
    EXPECT_TRUE(FilesIn(dir.path()).empty());
  }
}

TEST_F(SaveQ7NRVD, NoSaverGivesNoFileAfterTheFileLine) {
  // Replaces the fixture's cleared setting until the end of this test.
  gyrtest::ScopedEnv off("GYRNRVDDisable", "1");
  GYRXlatorSaveQ7Collector collector;
  collector.AppendGeom(objects.TestCurve());
  // The file line is printed before it is known whether a saver exists, so it does not prove that
  // a file was written.
  EXPECT_EQ(Save("model", "P", collector), "XlatorSaveQ7NRVD : _save_geom_ : 1/1 : TestCurve(T57)\n"
                                           "XlatorSaveQ7NRVD : create_NRVD_file P_model.NRVD\n");
  EXPECT_TRUE(FilesIn(dir.path()).empty());
  EXPECT_EQ(collector.GetGeometry(0), objects.TestCurve());
}

TEST_F(SaveQ7NRVD, UnusableDirectoryRaisesTheSaversError) {
  // The temporary stream is closed at the end of this statement, so the regular file exists before
  // its path is used as a folder.
  std::ofstream(dir.file("plain")) << "a regular file";
  const std::string missing = dir.file("missing/deeper");
  const std::string belowFile = dir.file("plain/sub");
  GYRXlatorSaveQ7Collector collector;
  collector.AppendGeom(objects.TestCurve());
  for (const std::string& folder : {missing, belowFile}) {
    SCOPED_TRACE(folder);
    gyrtest::ScopedEnv to("GYRNRVDDir", folder.c_str());
    gyrtest::ModelerFailure failure;
    // The error is caught inside the captured call. Caught outside, it would take away the lines
    // printed before it, which are compared below.
    const std::string out = StdoutOf(
        [&] { failure = gyrtest::CatchModelerError([&] { XlatorSaveQ7NRVD("model", "P", collector); }); });
    EXPECT_TRUE(failure.raised);
    EXPECT_EQ(failure.id, static_cast<unsigned int>(GYRModelerErrWrite)) << failure.text;
    EXPECT_EQ(out, "XlatorSaveQ7NRVD : _save_geom_ : 1/1 : TestCurve(T57)\n"
                   "XlatorSaveQ7NRVD : create_NRVD_file P_model.NRVD\n");
  }
  // The saver creates no missing folders, so the regular file remains the sole entry.
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"plain"});
  EXPECT_EQ(collector.Size(), 1);
}

TEST_F(SaveQ7NRVD, FailingSaverCallsPassTheirErrorOn) {
  GYRXlatorSaveQ7Collector collector;
  collector.AppendGeom(objects.TestCurve());
  for (int call : {1, 2}) { // GetDebug, then SaveObjects
    SCOPED_TRACE(call);
    GYRModelerFaults::FailCallAfter(call);
    EXPECT_MODELER_ERROR(Save("model", "P", collector), GYRModelerErrInjectedFault, "GYRCX_NRVD::");
    // Disarms the fault before the next round and before the folder is examined.
    GYRModelerFaults::Reset();
  }
  EXPECT_TRUE(FilesIn(dir.path()).empty());
}

// The line is printed cut to its first 1999 characters (so without its line
// end); the file still records the whole type name.
TEST_F(SaveQ7NRVD, LongTraceLineIsCut) {
  const std::string typeName(2500, 'n');
  objects.TestCurve()->SetTypeName(typeName.c_str());
  GYRXlatorSaveQ7Collector collector;
  collector.AppendGeom(objects.TestCurve());
  const std::string line = "XlatorSaveQ7NRVD : _save_geom_ : 1/1 : " + typeName + "(T57)";
  // The text before the type name takes 39 characters, so 1960 of the 2500 letters remain. The tag
  // and the line end are cut off, and the file line follows directly on the same line.
  EXPECT_EQ(Save("long", "P", collector),
            line.substr(0, 1999) + "XlatorSaveQ7NRVD : create_NRVD_file P_long.NRVD\n");
  ExpectSaved("P_long", {objects.TestCurve()});
}

// The switch is on; the channel is looked up on every print.
TEST_F(SaveQ7NRVD, ChannelOfTheMomentDecidesThePrint) {
  GYRXlatorSaveQ7Collector collector;
  collector.AppendGeom(objects.TestCurve());

  channel->GetSysTrace()->Activity() = 0;
  EXPECT_EQ(Save("inactive", "P", collector), "");
  channel.reset();
  EXPECT_EQ(Save("gone", "P", collector), "");
  const GYRXlatorTrace later(1, GYRXlatorTraceStdout, "STDOUT");
  EXPECT_EQ(Save("later", "P", collector), "XlatorSaveQ7NRVD : _save_geom_ : 1/1 : TestCurve(T57)\n"
                                           "XlatorSaveQ7NRVD : create_NRVD_file P_later.NRVD\n");
  // Printing and saving are independent: the two silent saves wrote their files as well.
  for (const char* base : {"P_inactive", "P_gone", "P_later"})
    ExpectSaved(base, {objects.TestCurve()});
}

TEST_F(SaveQ7NRVD, TraceModesShapeTheGeometryMarks) {
  GYRXlatorSaveQ7Collector collector;
  collector.AppendGeom(objects.TestCurve());
  GYRXlatorTraceModeNOREFset(0);
  const std::string withRef = Save("modes", "P", collector);
  GYRXlatorTraceModeNOTAGset(1);
  GYRXlatorTraceModeNOREFset(1);
  const std::string bare = Save("modes", "P", collector);
  // Shows tags again once both saves are done; the comparisons below work on the captured strings.
  GYRXlatorTraceModeNOTAGset(0);
  // Just the first line is compared, as the modes affect the geometry marks and not the file line.
  EXPECT_EQ(withRef.substr(0, withRef.find('\n')),
            "XlatorSaveQ7NRVD : _save_geom_ : 1/1 : TestCurve(T57)(#2)");
  EXPECT_EQ(bare.substr(0, bare.find('\n')), "XlatorSaveQ7NRVD : _save_geom_ : 1/1 : TestCurve");
}

// ------------------------------------------------------------------ text-file saver

// The number of the single file matching "<stem>_<n>.txt" in dir; -1 when there is not exactly one.
int NumberOf(const fs::path& dir, const std::string& stem) {
  // Puts a backslash before characters with a special meaning in a pattern, so that a stem such as
  // a.b matches literally. The whole file name has to match, so PCount_3.txt does not count for
  // the stem Count.
  const std::regex pattern(std::regex_replace(stem, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                           R"(_([0-9]+)\.txt)");
  int number = -1, found = 0;
  for (const std::string& name : FilesIn(dir)) {
    std::smatch match;
    if (!std::regex_match(name, match, pattern)) continue;
    number = std::stoi(match[1]);
    ++found;
  }
  // Several matches are as useless as none: the caller could not tell which number belongs to its
  // save.
  return found == 1 ? number : -1;
}

class SaveQ7Text : public ::testing::Test {
protected:
  gyrtest::TempDir dir;
  gyrtest::ScopedEnv recordDir{"GYRRecordDir", nullptr};
};

TEST_F(SaveQ7Text, PathPartsAndText) {
  const GYRUnicodeString text("first line\nsecond \xc3\xa9 line");
  // A null name is replaced by ErrorModel, and the prefix is put in front without a separator.
  XlatorSaveQ7Text(nullptr, "Dbg", dir.str().c_str(), text);
  const int n = NumberOf(dir.path(), "DbgErrorModel");
  ASSERT_GT(n, 0);
  EXPECT_EQ(gyrtest::ReadFile(dir.file("DbgErrorModel_" + std::to_string(n) + ".txt")),
            "first line\nsecond \xc3\xa9 line");

  XlatorSaveQ7Text("Name", nullptr, dir.str().c_str(), GYRUnicodeString());
  // The number runs on from one save to the next even though the name differs. This holds as long
  // as no other text save comes between the two.
  EXPECT_EQ(NumberOf(dir.path(), "Name"), n + 1);
  EXPECT_EQ(gyrtest::ReadFile(dir.file("Name_" + std::to_string(n + 1) + ".txt")), "");
}

TEST_F(SaveQ7Text, RecordDirectoryWinsOverTheCallersDirectory) {
  gyrtest::TempDir record;
  gyrtest::ScopedEnv to("GYRRecordDir", record.str().c_str());
  XlatorSaveQ7Text("Rec", "P", dir.str().c_str(), GYRUnicodeString("r"));
  // The caller's folder stays empty: the record directory replaces it, and no second copy is
  // written.
  EXPECT_TRUE(FilesIn(dir.path()).empty());
  EXPECT_GT(NumberOf(record.path(), "PRec"), 0);
}

// The file is named through a prefix that leaves /tmp again, so that it lands
// in the test's own folder.
TEST_F(SaveQ7Text, NoDirectoryGivesTmp) {
  // The prefix is joined to the name unchanged, so the slash at its end makes the name a file
  // inside the folder.
  const std::string prefix = gyrtest::DetourInto("/tmp", dir.path()) + "/";
  XlatorSaveQ7Text("Tmp", prefix.c_str(), nullptr, GYRUnicodeString("t"));
  const int n = NumberOf(dir.path(), "Tmp");
  ASSERT_GT(n, 0);
  EXPECT_EQ(gyrtest::ReadFile(dir.file("Tmp_" + std::to_string(n) + ".txt")), "t");
}

// An empty directory text is used as it is: the path then starts with "/".
TEST_F(SaveQ7Text, EmptyDirectoryStartsThePathAtTheRoot) {
  // relative_path() drops the leading slash, which the saver adds again after the empty directory
  // text. The absolute path of the test folder results.
  const std::string relative = dir.path().relative_path().generic_u8string() + "/";
  XlatorSaveQ7Text("Root", relative.c_str(), "", GYRUnicodeString("x"));
  EXPECT_GT(NumberOf(dir.path(), "Root"), 0);
}

// Far beyond any fixed path buffer: nothing overflows and the file is written.
TEST_F(SaveQ7Text, LongDirectoryAndName) {
  fs::path deep = dir.path();
  // Twelve folders of 200 characters with their separators add 2412 characters to the path, while
  // a single folder or file name stays below the usual limit of 255.
  for (int i = 0; i < 12; ++i)
    deep /= std::string(200, static_cast<char>('a' + i));
  fs::create_directories(deep);
  const std::string name(200, 'N');
  XlatorSaveQ7Text(name.c_str(), "P", deep.string().c_str(), GYRUnicodeString("deep"));
  const int n = NumberOf(deep, "P" + name);
  ASSERT_GT(n, 0);
  EXPECT_EQ(gyrtest::ReadFile((deep / ("P" + name + "_" + std::to_string(n) + ".txt")).string()), "deep");
}

// A file that cannot be made is silently skipped; its number is used up all the same.
TEST_F(SaveQ7Text, UnusableDirectoryStillCounts) {
  std::ofstream(dir.file("plain")) << "a regular file";
  XlatorSaveQ7Text("Count", nullptr, dir.str().c_str(), GYRUnicodeString("1"));
  const int n = NumberOf(dir.path(), "Count");
  ASSERT_GT(n, 0);
  // These two saves and the one with the overlong name fail and use up n + 1 to n + 3, so the next
  // good file gets n + 4.
  for (const std::string& folder : {dir.file("plain"), dir.file("missing")}) {
    SCOPED_TRACE(folder);
    XlatorSaveQ7Text("Count", nullptr, folder.c_str(), GYRUnicodeString("lost"));
  }
  const std::string longName(300, 'L'); // beyond a file name's limit
  XlatorSaveQ7Text(longName.c_str(), nullptr, dir.str().c_str(), GYRUnicodeString("lost"));
  // NumberOf needs exactly one match, so the first file has to go before the last one is looked
  // up.
  fs::remove(dir.file("Count_" + std::to_string(n) + ".txt"));
  XlatorSaveQ7Text("Count", nullptr, dir.str().c_str(), GYRUnicodeString("2"));
  EXPECT_EQ(NumberOf(dir.path(), "Count"), n + 4);
  const std::vector<std::string> files = FilesIn(dir.path());
  // Sets make the comparison independent of the listing order, and they show that the failed saves
  // left nothing behind.
  EXPECT_EQ((std::set<std::string>{"plain", "Count_" + std::to_string(n + 4) + ".txt"}),
            (std::set<std::string>(files.begin(), files.end())));
}

} // namespace
