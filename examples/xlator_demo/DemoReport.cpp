// DemoReport.cpp - the drawings of what the modeler holds, and the page that shows them with the summary.
#include "DemoReport.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>

#include <fcntl.h>
#include <unistd.h>

#include "DemoFiles.h"
#include "DemoGuard.h"
#include "DxfDrawing.h"
#include "DxfPlacement.h"
#include "GYRBody.h"
#include "GYRCrvEvalCommand.h"
#include "GYREdge.h"
#include "GYRFace.h"
#include "GYRPCurve.h"
#include "GYRVertex.h"

namespace xlator_demo {
namespace {

// A curve is evaluated at the ends of kPieces pieces, each halved while its
// middle lies off its chord by more than kFlatness of the piece's first
// chord, at most kHalvings times: lines stay straight, a full circle gets
// about fifty chords, and no curve more than kPieces << kHalvings.
constexpr int kPieces = 8;
// With 8 pieces, 7 halvings allow at most 8 << 7 = 1024 chords for one curve, however sharply it
// bends.
constexpr int kHalvings = 7;
constexpr double kFlatness = 5e-4;

// The classes are the contract with the drawing code: Open writes t or r on the group, and Body
// and Refused write p, f or m on the paths. Since non-scaling-stroke keeps widths in screen
// pixels, a drawing metres or microns across shows the same line weight. Round caps are what makes
// a zero-length path visible as a dot.
const char* const kStyle = "body{font:14px sans-serif;margin:16px;color:#222;background:#fff}"
                           "table{border-collapse:collapse;margin:8px 0 16px}"
                           "td,th{border:1px solid #ccc;padding:2px 8px;text-align:right}"
                           "td:first-child,th:first-child{text-align:left}"
                           ".err{color:#b00000}"
                           ".legend span{margin-right:16px}"
                           "svg.drawing{display:block;width:100%;max-width:900px;height:auto;max-height:85vh;"
                           "border:1px solid #999;background:#fafaf2}"
                           "svg.drawing path{fill:none;stroke-width:1.5px;vector-effect:non-scaling-stroke;"
                           "stroke-linecap:round;stroke-linejoin:round}"
                           ".t path{stroke:#1f4e99}"
                           ".t path.f{fill:#1f4e99;fill-opacity:.15;fill-rule:evenodd}"
                           ".t path.p{stroke:#000;stroke-width:6px}"
                           ".r path{stroke:#e00000;stroke-width:2.5px}"
                           ".r path.m{stroke-width:10px}"
                           "g:hover path{stroke:#f08c00}";

// A value that is not finite would print as text that SVG cannot read, so callers test points with
// Finite before they reach this.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.8g", value);
  return text;
}

// Whatever the evaluation raises passes through here and through Refine, up to the Guarded call in
// Samples.
Vec3 At(const GYRCurve& curve, double t) {
  GYRMathPoint p;
  curve.Eval(GYRCrvParam(t), GYRCrvEvalCommand::EvalPoint, &p);
  return {p.GetX(), p.GetY(), p.GetZ()};
}

// z is left out because the drawing is a plan view: only x and y are ever written.
bool Finite(Vec3 p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

double PlanDistance(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// How far m lies off the chord a-b in plan.
double OffChord(Vec3 a, Vec3 b, Vec3 m) {
  const double chord = PlanDistance(a, b);
  // A piece that closes on itself has no chord direction and would divide by zero below, so the
  // distance from its one end point stands in.
  if (chord == 0) return PlanDistance(a, m);
  // Twice the triangle's area over its base gives the height: for a = (0,0), b = (4,0), m = (2,3)
  // it is |4 * 3 - 0 * 2| / 4 = 3.
  return std::fabs((b.x - a.x) * (m.y - a.y) - (b.y - a.y) * (m.x - a.x)) / chord;
}

// Points of curve strictly after t0 up to t1 (whose point is b), halving [t0, t1] while it is not flat.
void Refine(const GYRCurve& curve, double t0, Vec3 a, double t1, Vec3 b, double tolerance, int halvings,
            std::vector<Vec3>& points) {
  const double tm = 0.5 * (t0 + t1);
  const Vec3 m = At(curve, tm);
  // A NaN distance compares false and ends the halving here; an infinite one goes on only until
  // halvings reaches 0. Samples then tests the collected points.
  if (halvings > 0 && OffChord(a, b, m) > tolerance) {
    // The first half goes before the second, so the points stay in order of parameter. The middle
    // point is added by the first call as its end, and the second call leaves it out as its start.
    Refine(curve, t0, a, tm, m, tolerance, halvings - 1, points);
    Refine(curve, tm, m, t1, b, tolerance, halvings - 1, points);
    return;
  }
  points.push_back(b);
}

// points without those that lie on the chord of their neighbours (within 1e-9 of size): a line keeps its
// ends.
std::vector<Vec3> Straightened(const std::vector<Vec3>& points, double size) {
  // Each point is measured against the last one kept, not the last one seen, so a run of dropped
  // points cannot drift away unnoticed. Nine points on a line come out as two. The test for the
  // last index must stay ahead of the chord test, which reads points[i + 1].
  std::vector<Vec3> kept;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (kept.empty() || i + 1 == points.size() ||
        OffChord(kept.back(), points[i + 1], points[i]) > 1e-9 * size)
      kept.push_back(points[i]);
  return kept;
}

// The curve's points from low to high, as the modeler evaluates them; empty when it raises.
std::vector<Vec3> Samples(const GYRCurve& curve, double low, double high) {
  // The message of a failure is dropped here; the caller learns of it only from the empty result,
  // which Curve turns into false.
  return Guarded(
      [&] {
        // Nine points bound the eight pieces; neighbouring pieces share an end, so the drawn
        // pieces meet exactly.
        std::vector<Vec3> ends;
        for (int i = 0; i <= kPieces; ++i)
          ends.push_back(At(curve, low + (high - low) * i / kPieces));
        // The size is the largest distance from the first point, not the distance from low to
        // high, which is 0 for a closed curve. For a full circle of radius r it is 2r, so the
        // tolerance is 0.001r: each 45 degree piece is halved four times, down to 2.8125 degrees,
        // which gives 128 chords.
        double size = 0;
        for (const Vec3& p : ends)
          size = std::max(size, PlanDistance(ends[0], p));
        // Refine adds only points after the start of its piece, so the very first point has to be
        // put in by hand.
        std::vector<Vec3> points{ends[0]};
        for (int i = 0; i < kPieces; ++i)
          Refine(curve, low + (high - low) * i / kPieces, ends[static_cast<std::size_t>(i)],
                 low + (high - low) * (i + 1) / kPieces, ends[static_cast<std::size_t>(i) + 1],
                 kFlatness * size, kHalvings, points);
        // A drawing holds finite numbers only.
        const bool finite = std::all_of(points.begin(), points.end(), Finite);
        // One point that is not finite discards the whole curve, rather than leaving a gap in it.
        return finite ? Straightened(points, size) : std::vector<Vec3>();
      },
      [](const std::string&) {});
}

// Where the file places an entity: the first point it gives, in the world; false for a kind without one.
struct AnchorOf {
  // The visitor carries t, the placement of the entity in the world, and writes its answer through
  // at. Put assigns at before testing it, so at means something only when the result is true.
  const DxfTransform& t;
  Vec3& at;
  bool operator()(const DxfLine& line) const { return Put(t, line.start); }
  bool operator()(const DxfPoint& point) const { return Put(t, point.position); }
  // DXF gives circles and arcs in the object coordinates set by their extrusion normal, while
  // lines, points and ellipse centres need only t.
  bool operator()(const DxfCircle& circle) const { return Put(Ocs(circle.normal), circle.centre); }
  bool operator()(const DxfArc& arc) const { return Put(Ocs(arc.normal), arc.centre); }
  bool operator()(const DxfEllipse& ellipse) const { return Put(t, ellipse.centre); }
  bool operator()(const DxfPolyline& polyline) const {
    if (polyline.vertices.empty()) return false;
    const DxfVertex& v = polyline.vertices.front();
    // Vertices of this form carry their own z and need no extrusion; the other forms are flat,
    // with x and y in object coordinates and one elevation for all.
    if (polyline.form == DxfPolylineForm::Space) return Put(t, {v.x, v.y, v.z});
    return Put(Ocs(polyline.normal), {v.x, v.y, polyline.elevation});
  }
  // Overload resolution prefers the exact operators above, so this catches the remaining kinds. A
  // new kind compiles without an operator of its own, but then a refused entity of that kind with
  // no drawable curve gets no dot.
  template <class Other>
  bool operator()(const Other&) const {
    return false;
  }
  // The order matters: object coordinates are first turned by the extrusion, and only then placed
  // by t.
  DxfTransform Ocs(Vec3 normal) const { return DxfTransform::FromExtrusion(normal).Then(t); }
  bool Put(const DxfTransform& placement, Vec3 p) const {
    at = placement.Apply(p);
    return Finite(at);
  }
};

bool Anchor(const DxfEntity& entity, const DxfTransform& t, Vec3& at) {
  return std::visit(AnchorOf{t, at}, entity.shape);
}

long Sum(const std::map<std::string, long>& counts) {
  long sum = 0;
  for (const auto& entry : counts)
    sum += entry.second;
  return sum;
}

// A kind missing from the map counts as 0, as when entities of it were read but none was refused.
long Get(const std::map<std::string, long>& map, const std::string& key) {
  const auto found = map.find(key);
  return found == map.end() ? 0 : found->second;
}

std::string Cell(long value) {
  return "<td>" + std::to_string(value) + "</td>";
}

std::string Counts(const DemoSummary& s) {
  return "read " + std::to_string(Sum(s.read)) + ", translated " + std::to_string(Sum(s.translated)) +
         ", refused " + std::to_string(Sum(s.refused)) + ", skipped " + std::to_string(Sum(s.skipped)) +
         ", bodies " + std::to_string(s.bodies);
}

// A total of a kind with six decimals, "-" for a kind that has none.
std::string Total(const std::map<std::string, double>& totals, const std::string& kind) {
  const auto total = totals.find(kind);
  char text[40] = "-";
  if (total != totals.end()) std::snprintf(text, sizeof text, "%.6f", total->second);
  return std::string("<td>") + text + "</td>";
}

std::string KindTable(const DemoSummary& total) {
  std::string html =
      "<table><tr><th>kind</th><th>read</th><th>translated</th><th>refused</th><th>skipped</th>"
      "<th>length</th><th>area</th></tr>\n";
  // Rows follow the kinds in read, in sorted order. A kind found only in another map gets no row,
  // though the total row still counts it.
  std::set<std::string> kinds;
  for (const auto& entry : total.read)
    kinds.insert(entry.first);
  for (const std::string& kind : kinds) {
    html += "<tr><td>" + XmlText(kind) + "</td>" + Cell(Get(total.read, kind)) +
            Cell(Get(total.translated, kind)) + Cell(Get(total.refused, kind)) +
            Cell(Get(total.skipped, kind)) + Total(total.length, kind) + Total(total.area, kind) + "</tr>\n";
  }
  html += "<tr><th>total</th>" + Cell(Sum(total.read)) + Cell(Sum(total.translated)) +
          Cell(Sum(total.refused)) + Cell(Sum(total.skipped)) + "<td></td><td></td></tr>\n</table>\n";
  return html;
}

// A file of the report's own beside where it ends up: made new, never through a link.
std::FILE* CreateNew(const std::string& path) {
  // O_EXCL makes the open fail when the name is already there, even as a dangling link, and errno
  // then tells DemoReport::Open why. O_CLOEXEC keeps the descriptor out of programs started later.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "wb");
  // Once fdopen succeeds the stream owns the descriptor and fclose closes both; when it fails, the
  // descriptor must be closed here.
  if (!file) ::close(fd);
  return file;
}

bool CopyInto(std::FILE* to, const std::string& from) {
  std::FILE* in = std::fopen(from.c_str(), "rb");
  if (!in) return false;
  char buffer[1 << 16];
  bool ok = true;
  // The loop ends on a read of 0 bytes, which means either the end of the file or an error; ferror
  // below tells them apart. After a failed write the rest is still read, but nothing more is
  // written and the result stays false.
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, in))
    ok = ok && std::fwrite(buffer, 1, n, to) == n;
  ok = ok && !std::ferror(in);
  std::fclose(in);
  return ok;
}

} // namespace

// The result fits both element text and quoted attributes, since both kinds of quote are escaped
// too.
std::string XmlText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      // A length of 0 means that no valid UTF-8 sequence starts here. The byte is then read as
      // Latin-1 and written as two bytes: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9, the
      // UTF-8 form of that letter. The output so stays valid UTF-8 whatever the encoding of the
      // input.
      const std::size_t length = Utf8Sequence(text, i);
      if (length) {
        out.append(text, i, length);
      } else {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
      }
      i += length ? length : 1;
      continue;
    }
    ++i;
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\'':
      out += "&#39;";
      break;
    default:
      // XML 1.0 allows no control characters below 0x20 but tab, line feed and carriage return;
      // the others become U+FFFD, the replacement character.
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
        out += "\xef\xbf\xbd";
      else
        out += static_cast<char>(c);
    }
  }
  return out;
}

// Leaves the group open: the caller adds its paths and then the closing tag. The title shows as a
// tooltip in browsers. kind and note go in unescaped, so they must hold no markup characters.
void DemoDrawing::Open(const char* kind, const DxfEntity& entity, const std::string& note) {
  _elements += std::string("<g class=\"") + kind + "\"><title>" + XmlText(entity.kind) + " " +
               HandleText(entity.handle) + " layer " + XmlText(entity.layer) + note + "</title>";
}

void DemoDrawing::Move(Vec3 p) {
  // y runs down in SVG; 0 - y keeps a zero from becoming -0.
  const double x = p.x, y = 0.0 - p.y;
  // The box holds least x, greatest x, least y, greatest y, with y already flipped. The first
  // point sets all four, so that the origin is not drawn into the box of a distant drawing.
  if (_empty) {
    _box[0] = _box[1] = x;
    _box[2] = _box[3] = y;
    _empty = false;
  }
  _box[0] = std::min(_box[0], x);
  _box[1] = std::max(_box[1], x);
  _box[2] = std::min(_box[2], y);
  _box[3] = std::max(_box[3], y);
  _elements += 'M' + Number(x) + ' ' + Number(y);
}

void DemoDrawing::Line(Vec3 p) {
  // Move does the box and the number formatting; only the command letter at the remembered
  // position differs, so "M3 -4" becomes "L3 -4".
  const std::size_t at = _elements.size();
  Move(p);
  _elements[at] = 'L';
}

// Returns whether the curve gave any points. On false neither the path text nor the box has
// changed, which Refused relies on when it takes its opening tag back.
bool DemoDrawing::Curve(const GYRCurve& curve, double low, double high, bool join) {
  const std::vector<Vec3> points = Samples(curve, low, high);
  // A joined piece starts where the one before it ended: that point is drawn once.
  if (!points.empty() && !join) Move(points[0]);
  for (std::size_t i = 1; i < points.size(); ++i)
    Line(points[i]);
  return !points.empty();
}

void DemoDrawing::Dot(Vec3 p) {
  Move(p);
  // A line of zero length shows nothing but its round caps: a disc as wide as the stroke, 6 pixels
  // for a point and 10 for a refused entity.
  _elements += "h0";
}

void DemoDrawing::Body(const DxfEntity& entity, const GYRBody* body, double length) {
  if (!body) return;
  char note[64] = "";
  // A length that is not finite is left out of the tooltip.
  if (std::isfinite(length)) std::snprintf(note, sizeof note, ", length %.6f", length);
  Open("t", entity, note);
  std::string faces;
  // Domains, cells, loops and the curves of a loop are all numbered from 1, so these loops run up
  // to and including the count.
  for (int d = 1; d <= body->GetDomainCount(); ++d) {
    const GYRDomain* domain = body->GetDomain(d);
    for (int c = 1; c <= domain->GetCellCount(); ++c) {
      const GYRCell* cell = domain->GetCell(c);
      GYRMathPoint point;
      // The dimension decides which class the cell is cast to, so it must be tested before the
      // cast. A vertex without a finite position falls through the other branches and draws
      // nothing.
      if (cell->GetDimension() == 0 && static_cast<const GYRVertex*>(cell)->GetPosition(point) &&
          Finite({point.GetX(), point.GetY(), point.GetZ()})) {
        _elements += "<path class=\"p\" d=\"";
        Dot({point.GetX(), point.GetY(), point.GetZ()});
        _elements += "\"/>";
      } else if (cell->GetDimension() == 1) {
        const GYREdge* edge = static_cast<const GYREdge*>(cell);
        _elements += "<path d=\"";
        Curve(*edge->GetCurve(), edge->GetCurveLimits().GetLow().GetParam(),
              edge->GetCurveLimits().GetHigh().GetParam(), false);
        _elements += "\"/>";
      } else if (cell->GetDimension() == 2) {
        const GYRFace* face = static_cast<const GYRFace*>(cell);
        // All loops of a face go into one path, so that the even-odd fill rule leaves inner loops
        // open as holes.
        _elements += "<path class=\"f\" d=\"";
        for (int l = 1; l <= face->GetLoopCount(); ++l) {
          const GYRFaceLoop* loop = face->GetLoop(l);
          // A loop is one closed path: each piece goes on from where the one before it ended.
          bool joined = false;
          // Curve stands left of the || so that it runs for every piece; with joined first, all
          // pieces after the first drawn one would be skipped.
          for (int k = 1; k <= loop->Size(); ++k)
            joined = Curve(*loop->GetPCurve(k), loop->GetLimits(k).GetLow().GetParam(),
                           loop->GetLimits(k).GetHigh().GetParam(), joined) ||
                     joined;
          // Z is written only after a drawn point, since path data may not begin with it.
          if (joined) _elements += 'Z';
        }
        _elements += "\"/>";
      }
    }
  }
  _elements += "</g>\n";
}

void DemoDrawing::Refused(const DxfEntity& entity, const DxfTransform& t,
                          const std::vector<GYRCurve*>& curves) {
  Open("r", entity, ", refused by the modeler");
  bool drawn = false;
  for (const GYRCurve* curve : curves) {
    if (!curve) continue;
    // Marks where the path starts, so that a curve without usable points is cut out again along
    // with its opening tag.
    const std::size_t at = _elements.size();
    _elements += "<path d=\"";
    if (Curve(*curve, curve->GetLowParam(), curve->GetHighParam(), false)) {
      _elements += "\"/>";
      drawn = true;
    } else {
      _elements.resize(at);
    }
  }
  Vec3 at;
  // The dot is the fallback when no curve could be drawn. If the entity has no anchor either, its
  // group holds only the title.
  if (!drawn && Anchor(entity, t, at)) {
    _elements += "<path class=\"m\" d=\"";
    Dot(at);
    _elements += "\"/>";
  }
  _elements += "</g>\n";
}

std::string DemoDrawing::Svg() const {
  if (_empty) return {};
  const double width = _box[1] - _box[0], height = _box[3] - _box[2];
  // The margin is 4% of the longer side: a drawing of 100 by 50 gets 4 on each side and a view box
  // of 108 by 58. A lone dot has no extent and gets a margin of 1, because a view box of zero size
  // would show nothing.
  const double margin = std::max(width, height) > 0 ? 0.04 * std::max(width, height) : 1.0;
  return "<svg class=\"drawing\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + Number(_box[0] - margin) +
         " " + Number(_box[2] - margin) + " " + Number(width + 2 * margin) + " " +
         Number(height + 2 * margin) + "\">\n" + _elements + "</svg>";
}

DemoReport::~DemoReport() {
  // Finish sets _drawings to null, so the clean-up here runs only for a report that was opened and
  // never finished.
  if (!_drawings) return;
  std::fclose(_drawings);
  std::remove(_drawingsPath.c_str());
}

bool DemoReport::Open(const std::string& directory, std::string& error) {
  // The start of the message is set in advance and stays in error even on success, so callers must
  // go by the return value.
  error = "cannot write the report in \"" + directory + "\": ";
  std::error_code ec;
  // The error code is not looked at, since the directory test that follows decides, whether the
  // folder was just made or already there.
  std::filesystem::create_directories(directory, ec);
  if (!std::filesystem::is_directory(directory, ec)) {
    error += "it is not a folder";
    return false;
  }
  _directory = directory;
  // The process number keeps runs that share a folder from taking each other's files.
  _drawingsPath = directory + "/.xlator_demo_report." + std::to_string(::getpid()) + ".part";
  _drawings = CreateNew(_drawingsPath);
  if (!_drawings) error += std::strerror(errno);
  return _drawings != nullptr;
}

void DemoReport::Add(const DemoSummary& summary, const std::string& svg) {
  // The same id, d1 for the first input, links the table row to its section. Rows gather in memory
  // because the table comes before the sections in the page, while the sections go straight to the
  // file made by Open, which must have succeeded.
  const std::string id = "d" + std::to_string(++_inputs);
  const std::string name = XmlText(summary.input);
  _rows += "<tr><td><a href=\"#" + id + "\">" + name + "</a></td>" + Cell(Sum(summary.read)) +
           Cell(Sum(summary.translated)) + Cell(Sum(summary.refused)) + Cell(Sum(summary.skipped)) +
           Cell(summary.bodies) + "<td class=\"err\">" + XmlText(summary.error) + "</td></tr>\n";
  std::string section = "<section id=\"" + id + "\"><h2>" + std::to_string(_inputs) + ". " + name +
                        "</h2>\n<p>" + Counts(summary) + "</p>\n";
  if (!summary.error.empty()) section += "<p class=\"err\">" + XmlText(summary.error) + "</p>\n";
  section += svg.empty() ? "<p>nothing drawn</p>" : svg;
  section += "\n</section>\n";
  // The result is not tested here: a failed write leaves the stream's error flag set, and Finish
  // checks that before it builds the page.
  std::fwrite(section.data(), 1, section.size(), _drawings);
}

bool DemoReport::Finish(const DemoSummary& total, std::string& path, std::string& error) {
  path = _directory + "/index.html";
  // The draft lies in the same folder as the page, so the rename stays within one file system and
  // replaces an earlier index.html in one step; until then the earlier page is left as it was.
  const std::string draft = _directory + "/.xlator_demo_report." + std::to_string(::getpid()) + ".html";
  // The flush has to come before CopyInto, which opens the same file by name and would miss
  // whatever is still in this stream's buffer.
  const bool drawn = std::fflush(_drawings) == 0 && !std::ferror(_drawings);
  std::FILE* page = drawn ? CreateNew(draft) : nullptr;
  bool ok = page != nullptr;
  if (page) {
    const std::string head =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
        "'unsafe-inline'\">"
        "<title>xlator_demo report</title><style>" +
        std::string(kStyle) + "</style></head>\n<body>\n<h1>xlator_demo report</h1>\n<p>" +
        std::to_string(_inputs) + (_inputs == 1 ? " input" : " inputs") + ", " + Counts(total) + "</p>\n" +
        KindTable(total) +
        "<table><tr><th>input</th><th>read</th><th>translated</th><th>refused</th><th>skipped</th>"
        "<th>bodies</th><th>error</th></tr>\n" +
        _rows +
        "</table>\n<p class=\"legend\"><span>blue: translated curves and faces</span><span>black dots: "
        "points</span><span class=\"err\">red: refused by the modeler (a dot where it kept no curve)</span>"
        "</p>\n";
    ok = std::fwrite(head.data(), 1, head.size(), page) == head.size() && CopyInto(page, _drawingsPath) &&
         std::fputs("</body></html>\n", page) >= 0;
    // fclose stands first so that it runs even after a failure; it also reports errors in writing
    // the last buffered bytes, so the rename must wait for it.
    ok = std::fclose(page) == 0 && ok;
    ok = ok && std::rename(draft.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(draft.c_str());
  }
  std::fclose(_drawings);
  // Null tells the destructor that nothing is left to clean up. The sections are gone by now
  // whether or not the page was written, so Finish can be called only once per Open.
  _drawings = nullptr;
  std::remove(_drawingsPath.c_str());
  if (!ok) error = "cannot write the report \"" + path + "\"";
  return ok;
}

} // namespace xlator_demo
