// The HTML report of xlator_demo: what it draws is what the modeler holds
// (blocks placed, curves evaluated, refused geometry in red), every text from
// a file is escaped, each input has its row, link and drawing, and a report
// that cannot be written is an error.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "GYRTestSupport.h"
#include "XlatorDemoTestSupport.h"

namespace {

using namespace demotest;

std::string Entity(const std::string& kind, const std::string& handle, const std::string& layer,
                   const std::string& pairs) {
  return "0\n" + kind + "\n5\n" + handle + "\n8\n" + layer + "\n" + pairs;
}

const std::string kUnitLine = "10\n0.0\n20\n0.0\n30\n0.0\n11\n1.0\n21\n0.0\n31\n0.0\n";

struct Report {
  DemoRun run;
  std::string page;
};

Report Make(const gyrtest::TempDir& dir, const std::string& inputs) {
  Report r;
  r.run = RunDemo("--report " + Quoted(dir.file("report")) + " " + inputs, dir.str());
  r.page = gyrtest::ReadFile(dir.file("report/index.html"));
  return r;
}

// Each element as the report writes it: read back from the bodies, in the
// world (y running down), with the entity's kind, handle, layer and length.
TEST(XlatorDemoReport, TheDrawingIsWhatTheModelerHolds) {
  gyrtest::TempDir dir;
  const std::string drawing = Dxf(
      Entity("INSERT", "10", "0", "2\nB\n10\n5.0\n20\n5.0\n30\n0.0\n41\n2.0\n42\n2.0\n43\n2.0\n50\n90.0\n") +
          Entity("POINT", "11", "Marks", "10\n3.0\n20\n4.0\n30\n0.0\n") +
          Entity("LINE", "12", "Broken", "10\n7.0\n20\n7.0\n30\n0.0\n11\n7.0\n21\n7.0\n31\n0.0\n") +
          Entity("LWPOLYLINE", "2C", "P",
                 "90\n3\n70\n0\n10\n0.0\n20\n0.0\n42\n1e-300\n10\n1.0\n20\n0.0\n10\n2.0\n20\n0.0\n") +
          Entity("CIRCLE", "13", "C", "10\n0.0\n20\n0.0\n30\n0.0\n40\n1.0\n") +
          Entity("TEXT", "14", "Notes", "10\n0.0\n20\n0.0\n30\n0.0\n40\n1.0\n1\nskipped\n"),
      Block("B", Entity("LINE", "20", "0", kUnitLine)));
  std::ofstream(dir.file("d.dxf")) << drawing;
  const Report r = Make(dir, Quoted(dir.file("d.dxf")));
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  EXPECT_EQ(r.run.lines.at(0).files.size(), 4u) << "the page is no file of the input";
  const char* const elements[] = {
      // The block's unit line, scaled by 2, turned a quarter and moved to (5, 5).
      "<g class=\"t\"><title>LINE k32 layer 0, length 2.000000</title><path d=\"M5 -5L5 -7\"/></g>\n",
      "<g class=\"t\"><title>POINT k17 layer Marks</title><path class=\"p\" d=\"M3 -4h0\"/></g>\n",
      // Nothing the modeler would make: a mark where the file puts it.
      "<g class=\"r\"><title>LINE k18 layer Broken, refused by the modeler</title><path class=\"m\" d=\"M7 "
      "-7h0\"/></g>\n",
      // The segment the modeler made of the refused polyline.
      "<g class=\"r\"><title>LWPOLYLINE k44 layer P, refused by the modeler</title><path d=\"M1 0L2 "
      "0\"/></g>\n",
      "<g class=\"t\"><title>CIRCLE k19 layer C, length 6.283185</title><path d=\"M1 0L",
  };
  for (const char* element : elements)
    EXPECT_NE(r.page.find(element), std::string::npos) << element << "\n" << r.page;
  EXPECT_EQ(r.page.find("TEXT k20"), std::string::npos) << "skipped entities are not drawn";
  // The circle closes where it began, in enough chords to look round.
  const std::size_t circle = r.page.find("CIRCLE k19");
  const std::string path = r.page.substr(circle, r.page.find("\"/>", circle) - circle);
  double x = 0, y = 1;
  ASSERT_EQ(std::sscanf(path.c_str() + path.rfind('L'), "L%lf %lf", &x, &y), 2) << path;
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 0, 1e-12);
  EXPECT_GT(std::count(path.begin(), path.end(), 'L'), 40);
}

// Texts from the file and its name are escaped; the page runs nothing and
// loads nothing (its policy forbids both), and is valid UTF-8.
TEST(XlatorDemoReport, TextsFromOutsideAreEscaped) {
  gyrtest::TempDir dir;
  const std::string name = dir.file("<b>&\"'\xe9.dxf");
  std::ofstream(name) << Dxf(Entity("LINE", "1", "<script>alert(1)</script>", kUnitLine) +
                             Entity("LINE", "2", "\" onmouseover=\"x", kUnitLine) +
                             Entity("LINE", "3", "a&b\x01\xff", kUnitLine) + "0\n<img src=x>\n8\n0\n");
  const Report r = Make(dir, Quoted(name));
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  EXPECT_TRUE(IsUtf8(r.page));
  for (const char* text : {"<title>LINE k1 layer &lt;script&gt;alert(1)&lt;/script&gt;, length",
                           "layer &quot; onmouseover=&quot;x,", "layer a&amp;b\xef\xbf\xbd\xc3\xbf,",
                           "&lt;b&gt;&amp;&quot;&#39;\xc3\xa9.dxf</a>", "<td>&lt;img src=x&gt;</td>",
                           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                           "style-src 'unsafe-inline'\">"})
    EXPECT_NE(r.page.find(text), std::string::npos) << text;
  for (const char* forbidden : {"<script", "<img", "onmouseover=\"", "<b>"})
    EXPECT_EQ(r.page.find(forbidden), std::string::npos) << forbidden;
}

// The table of kinds gives each kind's length and, for a face kind, its area
// ("-" where a kind has none).
TEST(XlatorDemoReport, TheTableOfKindsHasLengthsAndAreas) {
  gyrtest::TempDir dir;
  std::ofstream(dir.file("a.dxf")) << Dxf(
      Entity("SOLID", "1", "0",
             "10\n0.0\n20\n0.0\n30\n0.0\n11\n4.0\n21\n0.0\n31\n0.0\n12\n0.0\n22\n3.0\n32\n0.0\n"
             "13\n0.0\n23\n3.0\n33\n0.0\n") +
      Entity("POINT", "2", "0", "10\n1.0\n20\n1.0\n30\n0.0\n"));
  const Report r = Make(dir, Quoted(dir.file("a.dxf")));
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  for (const char* row :
       {"<tr><td>POINT</td><td>1</td><td>1</td><td>0</td><td>0</td><td>-</td><td>-</td></tr>",
        "<tr><td>SOLID</td><td>1</td><td>1</td><td>0</td><td>0</td><td>12.000000</td>"
        "<td>6.000000</td></tr>"})
    EXPECT_NE(r.page.find(row), std::string::npos) << row << "\n" << r.page;
}

// Each input has its row linking to its section; an input in error has its
// error in both, and the table of kinds sums the inputs.
TEST(XlatorDemoReport, EachInputHasItsRowAndItsDrawing) {
  gyrtest::TempDir dir;
  std::ofstream(dir.file("a.dxf")) << Dxf(Entity("LINE", "1", "0", kUnitLine));
  std::ofstream(dir.file("b.dxf")) << "0\nSECTION\n";
  const Report r = Make(dir, Quoted(dir.file("a.dxf")) + " " + Quoted(dir.file("b.dxf")) + " " +
                                 Quoted(dir.file("a.dxf")));
  EXPECT_EQ(r.run.status, 1);
  EXPECT_NE(r.page.find("<p>3 inputs, read 2, translated 2, refused 0, skipped 0, bodies 2</p>"),
            std::string::npos);
  EXPECT_NE(r.page.find(
                "<tr><td>LINE</td><td>2</td><td>2</td><td>0</td><td>0</td><td>2.000000</td><td>-</td></tr>"),
            std::string::npos);
  const std::string a =
      "<tr><td><a href=\"#d1\">" + dir.file("a.dxf") +
      "</a></td><td>1</td><td>1</td><td>0</td><td>0</td><td>1</td><td class=\"err\"></td></tr>";
  EXPECT_NE(r.page.find(a), std::string::npos) << r.page;
  const std::string error = r.run.lines.at(1).strings.at("error");
  EXPECT_NE(r.page.find("<a href=\"#d2\">" + dir.file("b.dxf") +
                        "</a></td><td>0</td><td>0</td><td>0</td><td>0</td>"
                        "<td>0</td><td class=\"err\">" +
                        error + "</td></tr>"),
            std::string::npos)
      << r.page;
  for (const char* section :
       {"<section id=\"d1\"><h2>1. ", "<section id=\"d2\"><h2>2. ", "<section id=\"d3\"><h2>3. "})
    EXPECT_NE(r.page.find(section), std::string::npos) << section;
  EXPECT_NE(r.page.find("<p class=\"err\">" + error + "</p>\n<p>nothing drawn</p>"), std::string::npos);
  EXPECT_EQ(r.page.substr(r.page.size() - 15), "</body></html>\n");
  // Nothing of the report's own work is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("report")),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(XlatorDemoReport, AReportThatCannotBeWrittenIsAnError) {
  gyrtest::TempDir dir;
  std::ofstream(dir.file("taken")) << "a file, not a folder";
  const DemoRun run = RunDemo(
      "--report " + Quoted(dir.file("taken")) + " " + Quoted(XLATOR_DEMO_DATA "/sample.dxf"), dir.str());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "xlator_demo: cannot write the report in \"" + dir.file("taken") + "\": it is not a folder\n");
}

} // namespace
