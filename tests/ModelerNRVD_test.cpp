// The native debug file: saver, directories, disabling, and the reader's round trip.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GYRBody.h"
#include "GYRCX_NRVD.h"
#include "GYRCreateTopWire.h"
#include "GYRGeoFactory.h"
#include "GYRNRVDReader.h"
#include "GYRTestSupport.h"
#include "ModelerTestSupport.h"

namespace {

// Needs all 17 significant digits: written with 16 it would read back as 0.3, a different double.
constexpr double kTricky = 0.30000000000000004;

class Lines : public GYRCXDumpOneLine {
public:
  // The text is copied into a string, so the lines can be compared after the save whatever happens
  // to the buffer behind the pointer.
  void DumpLine(const char* line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

class ModelerNRVD : public gyrtest::ModelerFaultsReset {
protected:
  // Must stay declared before toDir, whose initializer reads the path; members are initialized in
  // the order of their declaration.
  gyrtest::TempDir dir;
  gyrtest::ScopedEnv toDir{"GYRNRVDDir", dir.str().c_str()};
  // A null value removes the variable, so a setting in the environment of the test run cannot
  // switch the saver off.
  gyrtest::ScopedEnv enabled{"GYRNRVDDisable", nullptr};
  GYRGeoFactory factory;
};

TEST_F(ModelerNRVD, SavedObjectsLoadBack) {
  // The tag goes to the next object created, so this call has to stand right before the line is
  // made.
  factory.SetNextTag(57);
  GYRLine* line = factory.CreateLine(GYRMathPoint(0, 0, 0), GYRMathPoint(12.5, 0, 0));
  line->SetTypeName("Test Curve");
  // Neither 0.1 nor 1/3 is exact in binary, so a writer that rounds to few digits shows up in the
  // values read below.
  GYRCircle* circle = factory.CreateCircle(GYRMathPoint(1, 2, 3), GYRMathVector(0, 0, 1),
                                           GYRMathVector(1, 0, 0), 0.1, 0.0, 1.0 / 3.0);
  GYRCurve* curves[] = {line};
  GYRTopWire* op = GYRCreateTopWire(&factory, nullptr, 1, curves, nullptr, nullptr);
  op->Run();
  // Fetching the result before deleting the operator is essential: an operator deleted with its
  // result unfetched removes the body.
  GYRBody* body = op->GetResult();
  delete op;
  GYRListPtrGYRIRVDObject objects(0);
  objects.Append(line);
  // A null entry keeps its place: it is written as an object of its own, so the circle stays
  // number 3 and the count is 4.
  objects.Append(nullptr);
  objects.Append(circle);
  objects.Append(body);

  GYRCX_NRVD* saver = GYRCX_NRVD::GetDebug("P_model", "", 0);
  ASSERT_NE(saver, nullptr);
  Lines dump;
  // The line break in the text has to come back as a space, since the file gives the text a single
  // line.
  saver->SaveObjects(objects, "two\nlines", &dump, 0);

  GYRNRVDReader reader;
  ASSERT_TRUE(reader.Load(dir.file("P_model.NRVD").c_str()));
  EXPECT_EQ(reader.GetBaseName(), "P_model");
  EXPECT_EQ(reader.GetText(), "two lines");
  ASSERT_EQ(reader.Size(), 4);
  // The reader counts objects from 1, whereas dump.lines below is an ordinary vector counted from
  // 0.
  EXPECT_EQ(reader[1].tag, 57u);
  EXPECT_EQ(reader[1].typeName, "Test Curve");
  EXPECT_EQ(reader[1].typeId, GYRTypeIdLine);
  EXPECT_EQ(reader[1].kind, "line");
  // The start point, the end point and then the limits 0 and 1.
  EXPECT_EQ(reader[1].values, (std::vector<double>{0, 0, 0, 12.5, 0, 0, 0, 1}));
  EXPECT_TRUE(reader[2].isNull);
  EXPECT_EQ(reader[3].typeId, GYRTypeIdCircle);
  EXPECT_EQ(reader[3].kind, "circle");
  // The radius stands at index 9 and the end angle at 11, the last of the twelve values.
  ASSERT_EQ(reader[3].values.size(), 12u);
  EXPECT_EQ(reader[3].values[9], 0.1) << "numbers come back bit for bit";
  EXPECT_EQ(reader[3].values[11], 1.0 / 3.0);
  EXPECT_EQ(reader[4].tag, body->GetTag());
  EXPECT_EQ(reader[4].kind, "body");
  EXPECT_EQ(reader[4].values, (std::vector<double>{1, 0, 1, 0, 1}));
  ASSERT_EQ(dump.lines.size(), 4u);
  EXPECT_EQ(dump.lines[0], "object 1 57 0x3401004 Test Curve");
  EXPECT_EQ(dump.lines[1], "object 2 null");
}

TEST_F(ModelerNRVD, FileFormatIsAsDocumented) {
  GYRPoint* point = factory.CreatePoint(GYRMathPoint(1, 2.5, -3));
  GYRListPtrGYRIRVDObject objects;
  objects.Append(point);
  GYRCX_NRVD::GetDebug("one", "", 0)->SaveObjects(objects, "", nullptr, 0);
  // The tag comes from the factory, so it is taken from the point. An empty text still leaves the
  // space after its keyword.
  std::string expected = "NRVD 1\nbase one\ntext \ncount 1\nobject 1 " + std::to_string(point->GetTag()) +
                         " 0x3100004 GYRPoint\ndata point 1 2.5 -3\nend\n";
  EXPECT_EQ(gyrtest::ReadFile(dir.file("one.NRVD")), expected);
}

// The numbers are written so that the reader gets the same doubles back, bit
// for bit: extremes, subnormals, a negative zero, values with 17 significant digits.
TEST_F(ModelerNRVD, NumbersComeBackBitForBit) {
  // The literal 9007199254740993 is 2^53 + 1, which no double holds; the array stores
  // 9007199254740992, and that is the value to come back.
  const double values[] = {0.1,
                           1.0 / 3.0,
                           -0.0,
                           DBL_MIN,
                           4.9406564584124654e-324,
                           DBL_MAX,
                           -DBL_MAX,
                           1e-310,
                           2.5e-308,
                           9007199254740993.0,
                           123456789.12345679,
                           -kTricky};
  constexpr std::size_t kCount = sizeof values / sizeof values[0];
  GYRListPtrGYRIRVDObject objects;
  // Three values make one point, so the number of values must stay a multiple of 3; otherwise the
  // last point would read past the array.
  for (std::size_t i = 0; i < kCount; i += 3)
    objects.Append(factory.CreatePoint(GYRMathPoint(values[i], values[i + 1], values[i + 2])));
  GYRCX_NRVD::GetDebug("numbers", "", 0)->SaveObjects(objects, "", nullptr, 0);

  GYRNRVDReader reader;
  ASSERT_TRUE(reader.Load(dir.file("numbers.NRVD").c_str()));
  ASSERT_EQ(reader.Size(), static_cast<int>(kCount / 3));
  for (std::size_t i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    // Value i belongs to object i / 3 + 1 and coordinate i % 3. For i = 7 that is the second
    // coordinate of object 3, 1e-310.
    const std::vector<double>& read = reader[static_cast<int>(i / 3) + 1].values;
    ASSERT_EQ(read.size(), 3u);
    const double back = read[i % 3];
    // The bytes are compared because == takes -0.0 and 0.0 for equal and would miss a lost sign.
    EXPECT_EQ(std::memcmp(&back, &values[i], sizeof back), 0) << back << " for " << values[i];
  }
}

// Lines that reach the caller's dump may throw; the save then stops, the file
// saved before stays as it was, and nothing half-written is left beside it.
TEST_F(ModelerNRVD, FailedSaveKeepsThePreviousFile) {
  GYRListPtrGYRIRVDObject objects;
  objects.Append(factory.CreatePoint(GYRMathPoint(1, 2, 3)));
  objects.Append(factory.CreatePoint(GYRMathPoint(4, 5, 6)));
  GYRCX_NRVD* saver = GYRCX_NRVD::GetDebug("kept", "", 0);
  saver->SaveObjects(objects, "first", nullptr, 0);
  const std::string before = gyrtest::ReadFile(dir.file("kept.NRVD"));

  class Throwing : public GYRCXDumpOneLine {
  public:
    void DumpLine(const char*) override {
      // Throwing at the second line means that one object has already been dumped, so the save
      // breaks off in the middle.
      if (++lines == 2) throw std::runtime_error("dump failed");
    }
    int lines = 0;
  } dump;
  // With a third object and another text the second save would write different content, so an
  // overwritten file cannot pass for the first.
  objects.Append(factory.CreatePoint(GYRMathPoint(7, 8, 9)));
  EXPECT_THROW(saver->SaveObjects(objects, "second", &dump, 0), std::runtime_error);
  EXPECT_EQ(gyrtest::ReadFile(dir.file("kept.NRVD")), before);
  // The folder holds a single entry, the file of the first save; a leftover temporary file would
  // make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.str()), {}), 1);
}

TEST_F(ModelerNRVD, OneSaverPerBaseName) {
  // The base name alone picks the saver: a different second argument still gives the same object.
  EXPECT_EQ(GYRCX_NRVD::GetDebug("a", "", 0), GYRCX_NRVD::GetDebug("a", "x", 0));
  EXPECT_NE(GYRCX_NRVD::GetDebug("a", "", 0), GYRCX_NRVD::GetDebug("b", "", 0));
  EXPECT_EQ(GYRCX_NRVD::GetDebug(nullptr, "", 0), nullptr);
  EXPECT_EQ(GYRCX_NRVD::GetDebug("", "", 0), nullptr);
}

TEST_F(ModelerNRVD, DisableVariableGivesNoSaver) {
  {
    gyrtest::ScopedEnv disabled("GYRNRVDDisable", "1");
    EXPECT_EQ(GYRCX_NRVD::GetDebug("model", "", 0), nullptr);
  }
  gyrtest::ScopedEnv empty("GYRNRVDDisable", "");
  // An empty value does not disable saving; it counts like a variable that is not set.
  EXPECT_NE(GYRCX_NRVD::GetDebug("model", "", 0), nullptr);
}

TEST_F(ModelerNRVD, DirectoryFallsBackToTheRecordDirectoryThenTmp) {
  gyrtest::TempDir record;
  // The saver is fetched once, and its path is worked out anew at each call, so the same object
  // follows the changes of environment below.
  GYRCX_NRVD* saver = GYRCX_NRVD::GetDebug("where", "", 0);
  {
    gyrtest::ScopedEnv recordDir("GYRRecordDir", record.str().c_str());
    EXPECT_STREQ(GYRCX_NRVD::GetRecordDirectory(), record.str().c_str());
    EXPECT_EQ(saver->GetFilePath(), dir.file("where.NRVD")) << "GYRNRVDDir comes first";
    // With the first variable gone the record directory takes over, though the saver was created
    // while the first one was set.
    gyrtest::ScopedEnv noDir("GYRNRVDDir", nullptr);
    EXPECT_EQ(saver->GetFilePath(), record.file("where.NRVD"));
  }
  gyrtest::ScopedEnv noDir("GYRNRVDDir", nullptr);
  gyrtest::ScopedEnv noRecord("GYRRecordDir", nullptr);
  EXPECT_EQ(GYRCX_NRVD::GetRecordDirectory(), nullptr);
  // With neither variable set the path falls back to /tmp.
  EXPECT_EQ(saver->GetFilePath(), "/tmp/where.NRVD");
}

TEST_F(ModelerNRVD, UnwritableFileRaises) {
  // The parent folders do not exist either, and the saver does not create them but raises. The
  // list is empty, so the failure comes from the file and not from an object.
  gyrtest::ScopedEnv missing("GYRNRVDDir", dir.file("no/such/folder").c_str());
  GYRListPtrGYRIRVDObject objects;
  EXPECT_MODELER_ERROR(GYRCX_NRVD::GetDebug("lost", "", 0)->SaveObjects(objects, "", nullptr, 0),
                       GYRModelerErrWrite, "cannot be written");
}

TEST_F(ModelerNRVD, ReaderRefusesWhatIsNotANativeFile) {
  // Each content breaks one rule of the format: the short count promises two objects and holds
  // one, for example, and the last lacks its closing line.
  struct Case {
    const char* name;
    const char* content;
  } cases[] = {
      {"empty", ""},
      {"other header", "NRVD 2\n"},
      {"short count", "NRVD 1\nbase b\ntext \ncount 2\nobject 1 null\nend\n"},
      {"bad number", "NRVD 1\nbase b\ntext \ncount 1\nobject 1 5 0x1 X\ndata point 1 x 3\nend\n"},
      {"no end", "NRVD 1\nbase b\ntext \ncount 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.file("bad.NRVD");
    // The stream is a temporary that closes at the end of this statement, so the content is on
    // disk before the reader opens it.
    std::ofstream(path) << c.content;
    GYRNRVDReader reader;
    EXPECT_FALSE(reader.Load(path.c_str()));
    // A refused file leaves no objects behind, even when, as with the short count, some of them
    // could be read.
    EXPECT_EQ(reader.Size(), 0);
  }
  GYRNRVDReader reader;
  // A file that is not there gives false as well, not an error.
  EXPECT_FALSE(reader.Load(dir.file("missing.NRVD").c_str()));
}

} // namespace
