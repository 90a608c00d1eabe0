// DemoReport.h - the HTML report of a run: the summary, and per input a drawing of what the modeler holds.
//
// DemoDrawing runs beside one input's translation, in its worker: each body
// made is read back through the modeler (the curves of its edges and the
// p-curves bounding its faces evaluated along their limits, the points of its
// vertices) and drawn in plan (x, y), each entity with its kind, handle, layer
// and length in a <title> that a browser shows on hover. The curves the
// modeler made for a refused entity are drawn in red; a refused entity of
// which it kept no curve at all is marked by a red dot where the file places
// it. Svg gives the drawing as one <svg> element.
//
// DemoReport, in the coordinator, writes DIR/index.html: one page holding
// everything it shows (styles inline, no script, no outside resource, a
// policy that forbids both), the table of kinds, a row per input linking to
// its drawing, then the drawings in input order. Every text from outside
// (names, kinds, layers, errors) is escaped; bytes that are not UTF-8 read as
// Latin-1. The page holds no time, so that two runs of the same inputs write
// the same bytes.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "DemoMath.h"
#include "DemoSummary.h"

class GYRBody;
class GYRCurve;

namespace xlator_demo {

struct DxfEntity;
struct DxfTransform;

class DemoDrawing {
public:
  // Draws what body holds for entity; length: its translated length, NaN for none.
  void Body(const DxfEntity& entity, const GYRBody* body, double length);
  // Draws in red the curves kept (non-null) of a refused entity placed by t,
  // or marks where the file places it when the modeler kept none.
  void Refused(const DxfEntity& entity, const DxfTransform& t, const std::vector<GYRCurve*>& curves);
  // The <svg> element of everything drawn; an empty string when nothing was.
  std::string Svg() const;

private:
  void Open(const char* kind, const DxfEntity& entity, const std::string& note);
  void Move(Vec3 p);
  void Line(Vec3 p);
  // Draws the curve's points from low to high, the first a move unless join; false when none.
  bool Curve(const GYRCurve& curve, double low, double high, bool join);
  void Dot(Vec3 p);

  std::string _elements;         // in world units, y running down
  double _box[4] = {0, 0, 0, 0}; // x min, x max, y min, y max of what is drawn
  bool _empty = true;
};

class DemoReport {
public:
  DemoReport() = default;
  ~DemoReport();
  DemoReport(const DemoReport&) = delete;
  DemoReport& operator=(const DemoReport&) = delete;

  // Makes the folder when missing and opens the report's working file in it;
  // false with error when either cannot be done.
  bool Open(const std::string& directory, std::string& error);
  // One input: its row, and its drawing (svg, empty for none).
  void Add(const DemoSummary& summary, const std::string& svg);
  // Writes index.html (replacing one there, never writing through a link) and
  // gives its path; false with error when it cannot be written.
  bool Finish(const DemoSummary& total, std::string& path, std::string& error);

private:
  std::string _directory;
  std::string _drawingsPath; // the drawings, in order, until Finish puts them in the page
  std::FILE* _drawings = nullptr;
  std::string _rows;
  long _inputs = 0;
};

// text as XML/HTML character data or attribute value: & < > " ' escaped,
// bytes that are not UTF-8 as the Latin-1 character of the same number,
// control characters XML does not take as U+FFFD.
std::string XmlText(const std::string& text);

} // namespace xlator_demo
