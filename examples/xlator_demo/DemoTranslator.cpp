// DemoTranslator.cpp - from DXF entities to modeler bodies, traced.
#include "DemoTranslator.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "DxfDrawing.h"
#include "GYRCX_NRVD.h"
#include "GYRGeoFactory.h"
#include "GYRListPtrGYRCurve.h"
#include "GYRTopData.h"
#include "GYRXlatorTools.h"
#include "RVDTkCompatCtx.h"

namespace xlator_demo {
namespace {

constexpr double kPi = 3.14159265358979323846;
const char* const kCatalog = "XlatorDemoMessages";

struct Vec {
  double x = 0, y = 0, z = 0;
};
Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(double k, Vec a) {
  return {k * a.x, k * a.y, k * a.z};
}
double Dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec Cross(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Norm(Vec a) {
  return std::sqrt(Dot(a, a));
}
Vec FromArray(const double p[3]) {
  return {p[0], p[1], p[2]};
}

Vec Place(const DxfTransform& t, Vec p) {
  const double in[3] = {p.x, p.y, p.z};
  double out[3];
  t.Apply(in, out);
  return FromArray(out);
}
Vec PlaceLinear(const DxfTransform& t, Vec v) {
  const double in[3] = {v.x, v.y, v.z};
  double out[3];
  t.ApplyLinear(in, out);
  return FromArray(out);
}
GYRMathPoint Point(Vec p) {
  return GYRMathPoint(p.x, p.y, p.z);
}
GYRMathVector Vector(Vec v) {
  return GYRMathVector(v.x, v.y, v.z);
}

// c + u cos t + v sin t for t from t0 to t1 > t0: circles, arcs, bulges and
// ellipses alike, so that any placement (a non-uniform or mirroring scale of a
// block included) maps them exactly.
struct Conic {
  Vec c, u, v;
  double t0 = 0, t1 = 0;
};

// The placed conic on its principal axes: a circle arc when both radii agree,
// else an ellipse arc. The modeler refuses a flattened one.
GYRCurve* MakeConic(GYRGeoFactory& factory, const Conic& local, const DxfTransform& placement) {
  const Vec c = Place(placement, local.c);
  const Vec u = PlaceLinear(placement, local.u), v = PlaceLinear(placement, local.v);
  const double phi = 0.5 * std::atan2(2 * Dot(u, v), Dot(u, u) - Dot(v, v));
  Vec major = std::cos(phi) * u + std::sin(phi) * v;
  Vec minor = std::cos(phi) * v - std::sin(phi) * u;
  double s0 = local.t0 - phi, s1 = local.t1 - phi;
  if (Norm(minor) > Norm(major)) {
    const Vec was = major;
    major = minor;
    minor = -1.0 * was;
    s0 -= kPi / 2;
    s1 -= kPi / 2;
  }
  const double turns = std::floor((s0 + kPi) / (2 * kPi));
  s0 -= turns * 2 * kPi;
  s1 -= turns * 2 * kPi;
  const Vec normal = Cross(major, minor);
  const double a = Norm(major), b = Norm(minor);
  if (std::fabs(a - b) <= 1e-12 * a)
    return factory.CreateCircle(Point(c), Vector(normal), Vector(major), a, s0, s1);
  return factory.CreateEllipse(Point(c), Vector(normal), Vector(major), a, b, s0, s1);
}

GYRCurve* MakeLine(GYRGeoFactory& factory, Vec a, Vec b, const DxfTransform& placement) {
  return factory.CreateLine(Point(Place(placement, a)), Point(Place(placement, b)));
}

// The arc of a polyline segment with a bulge (tan of a quarter of its signed
// included angle), in the polyline's own plane.
Conic BulgeArc(Vec a, Vec b, double bulge) {
  const double theta = 4 * std::atan(bulge);
  const Vec chord = b - a;
  const double half = Norm(chord) / 2;
  const Vec left = (1.0 / (2 * half)) * Vec{-chord.y, chord.x, 0};
  Conic arc;
  arc.c = 0.5 * (a + b) + (half / std::tan(theta / 2)) * left;
  arc.u = a - arc.c;
  arc.v = (theta > 0 ? 1.0 : -1.0) * Cross(Vec{0, 0, 1}, arc.u);
  arc.t1 = std::fabs(theta);
  return arc;
}

// Why an entity gave no body, for its trace line and the saved text.
struct Refusal {
  std::string reason;
};

class EntityTranslator {
public:
  EntityTranslator(const DemoOptions& options, GYRXlatorTrace& trace, DemoSummary& summary)
      : _options(options), _trace(trace), _summary(summary) {
    _topData.SetRelativeTolerance(options.tolerance);
    Init_XlatorDecodeData(_decode);
  }

  void Translate(const DxfEntity& e, const DxfTransform& placement) {
    ++_ordinal;
    ++_summary.read[e.kind];
    // "(i<ordinal>)(k<handle>) KIND": the head of the entity's trace lines, the
    // body factory's hook line included, and what a selector names.
    GYRUnicodeString line;
    line.Reserve(256);
    AddStrImplemId(static_cast<GYRUINTPTR>(_ordinal), line);
    AddStrObjectId(Handle(e), line);
    AddStr(line, " %s", e.kind.c_str());
    _head = line;
    AddStr(line, " layer %s", e.layer.c_str());
    if (!Translatable(e)) {
      ++_summary.skipped[e.kind];
      AddStr(line, " : not translated\n");
      _trace.PrintCUS(line);
      return;
    }
    const DxfTransform full = DxfTransform::FromExtrusion(e.extrusion).Then(placement);
    if (e.geometry == DxfGeometry::Point)
      TranslatePoint(e, placement, line);
    else
      TranslateCurves(e, full, placement, line);
  }

  GYRXlatorSaveQ7Collector& Bodies() { return _bodies; }
  GYRXlatorSaveQ7Collector& Refused() { return _refused; }
  const GYRUnicodeString& RefusedText() const { return _refusedText; }

private:
  static bool Translatable(const DxfEntity& e) {
    if (e.geometry == DxfGeometry::None || e.geometry == DxfGeometry::Insert) return false;
    // Polygon meshes and polyface meshes are surfaces, not wires.
    return e.geometry != DxfGeometry::Polyline || (e.flags & (16 | 64)) == 0;
  }

  static GYRUINTPTR Handle(const DxfEntity& e) { return std::strtoull(e.handle.c_str(), nullptr, 16); }

  bool Selected(const DxfEntity& e) {
    if (!_options.selector[0]) return false;
    const GYRUINTPTR handle = Handle(e);
    const int k = handle > 0x7fffffffu ? 0 : static_cast<int>(handle);
    return GYRXlatorDecodeTool::CStrFind_I(_options.selector, _ordinal, _decode) != 0 ||
           (k != 0 && GYRXlatorDecodeTool::CStrFind_K(_options.selector, k, _decode) != 0);
  }

  // Makes one curve under the modeler's error guard: null when the modeler
  // refuses it, with the reason appended to the entity's line.
  template <class Make>
  GYRCurve* Guarded(Make make, GYRUnicodeString& line) {
    try {
      RVDTkCompatCtx guard;
      return make();
    } catch (GYRError::ThrowSmartPtr& handle) {
      GYRError* error = GYRXHContextCxx::CatchBlockProlog(nullptr, 0, handle);
      AddStr(line, " [segment refused: %s]", error->GetText().c_str());
      Flush(error);
      return nullptr;
    }
  }

  // t places the entity's own coordinates (its object coordinate system, then
  // the block placement); placement alone applies to world coordinates.
  void Segments(const DxfEntity& e, const DxfTransform& t, const DxfTransform& placement,
                std::vector<GYRCurve*>& curves, GYRUnicodeString& line) {
    switch (e.geometry) {
    case DxfGeometry::Line:
      curves.push_back(
          Guarded([&] { return MakeLine(_factory, FromArray(e.p[0]), FromArray(e.p[1]), t); }, line));
      break;
    case DxfGeometry::Arc:
    case DxfGeometry::Circle: {
      Conic arc;
      arc.c = FromArray(e.p[0]);
      arc.u = {e.radius, 0, 0};
      arc.v = {0, e.radius, 0};
      if (e.geometry == DxfGeometry::Arc) {
        arc.t0 = e.angle1 * kPi / 180;
        arc.t1 = e.angle2 * kPi / 180;
        while (arc.t1 <= arc.t0)
          arc.t1 += 2 * kPi;
      } else {
        arc.t1 = 2 * kPi;
      }
      curves.push_back(Guarded([&] { return MakeConic(_factory, arc, t); }, line));
      break;
    }
    case DxfGeometry::Ellipse: {
      // Centre and major axis are world coordinates; the minor axis turns
      // from the major one around the extrusion.
      Conic ellipse;
      ellipse.c = FromArray(e.p[0]);
      ellipse.u = FromArray(e.p[1]);
      const Vec n = FromArray(e.extrusion);
      ellipse.v = (e.ratio / Norm(n)) * Cross(n, ellipse.u);
      ellipse.t0 = e.angle1;
      ellipse.t1 = e.angle2;
      while (ellipse.t1 <= ellipse.t0)
        ellipse.t1 += 2 * kPi;
      curves.push_back(Guarded([&] { return MakeConic(_factory, ellipse, placement); }, line));
      break;
    }
    case DxfGeometry::Polyline: {
      const std::size_t n = e.vertices.size();
      const std::size_t segments = e.closed ? n : (n ? n - 1 : 0);
      for (std::size_t i = 0; i < segments; ++i) {
        const DxfVertex& a = e.vertices[i];
        const DxfVertex& b = e.vertices[(i + 1) % n];
        const Vec pa{a.x, a.y, a.z}, pb{b.x, b.y, b.z};
        if (a.bulge == 0 || Norm(pb - pa) == 0)
          curves.push_back(Guarded([&] { return MakeLine(_factory, pa, pb, t); }, line));
        else
          curves.push_back(Guarded([&] { return MakeConic(_factory, BulgeArc(pa, pb, a.bulge), t); }, line));
      }
      break;
    }
    default:
      break;
    }
  }

  void TranslateCurves(const DxfEntity& e, const DxfTransform& t, const DxfTransform& placement,
                       GYRUnicodeString& line) {
    std::vector<GYRCurve*> curves;
    Segments(e, t, placement, curves, line);
    GYRListPtrGYRCurve list;
    for (GYRCurve* curve : curves)
      list.Append(curve);

    // The hook line of the body factory belongs to the full dump of a selected entity.
    const bool full = Selected(e);
    GYRBody* body = nullptr;
    if (!curves.empty())
      XlatorCreateBody(&_factory, &_topData, list, body, full ? &_trace : nullptr, _head.ConvertToChar());
    if (!body) {
      Refuse(e, curves, line);
      return;
    }
    ++_summary.translated[e.kind];
    ++_summary.bodies;
    _bodies.AppendGeom(body);
    double length = 0;
    for (GYRCurve* curve : curves)
      length += GYRXlatorLengthGeomTool::GetCurveLength(curve, nullptr);
    _summary.length[e.kind] += length;
    AddStrTypTag(body, line, " body ", nullptr);
    // One curve is dumped on the entity's own line, several on a line each.
    if (curves.size() == 1) {
      DumpCurve(curves[0], full, line, " ");
      _trace.PrintCUS(line);
      return;
    }
    AddStr(line, " %d curves L %.6f\n", static_cast<int>(curves.size()), length);
    _trace.PrintCUS(line);
    for (std::size_t i = 0; i < curves.size(); ++i) {
      GYRUnicodeString dump("   ");
      AddStrArr(static_cast<int>(i + 1), dump);
      DumpCurve(curves[i], full, dump, " ");
      _trace.PrintCUS(dump);
    }
  }

  // The curve's identity, length and points; with the full dump also its
  // limits and its address; then the line end.
  static void DumpCurve(GYRCurve* curve, bool full, GYRUnicodeString& line, const char* prefix) {
    XlatorDumpCurve(curve, line, prefix, nullptr);
    if (full) {
      GYRCrvLimits limits;
      curve->GetLimits(limits);
      AddStrGYRCrvLimits(limits, 1, line, " limits ", nullptr, nullptr);
      AddStrTagAddress(curve, line, " ", nullptr);
    }
    AddStr(line, "\n");
  }

  void Refuse(const DxfEntity& e, const std::vector<GYRCurve*>& curves, GYRUnicodeString& line) {
    ++_summary.refused[e.kind];
    AddStr(line, " : refused by the modeler, %d segment%s kept for inspection\n",
           static_cast<int>(curves.size()), curves.size() == 1 ? "" : "s");
    _trace.PrintCUS(line);
    AddStr(_refusedText, "%s handle %s layer %s: %d segments\n", e.kind.c_str(), e.handle.c_str(),
           e.layer.c_str(), static_cast<int>(curves.size()));
    for (std::size_t i = 0; i < curves.size(); ++i) {
      GYRXlatorSaveQ7Elem* elem = _refused.Append(static_cast<GYRGeometry*>(curves[i]));
      elem->AppendField("entity", e.kind.c_str());
      elem->AppendField("handle", e.handle.c_str());
      elem->AppendField("layer", e.layer.c_str());
      const int segment = static_cast<int>(i + 1);
      elem->AppendLong("segment", segment);
      GYRUnicodeString text("  segment ");
      AddStrArr(segment, text);
      if (curves[i])
        XlatorDumpCurve(curves[i], text, " ", nullptr);
      else
        AddStr(text, " refused");
      AddStr(text, "\n");
      _refusedText += text;
    }
  }

  void TranslatePoint(const DxfEntity& e, const DxfTransform& placement, GYRUnicodeString& line) {
    GYRPoint* point = nullptr;
    try {
      RVDTkCompatCtx guard;
      point = _factory.CreatePoint(Point(Place(placement, FromArray(e.p[0]))));
    } catch (GYRError::ThrowSmartPtr& handle) {
      Flush(GYRXHContextCxx::CatchBlockProlog(nullptr, 0, handle));
    }
    GYRBody* body = nullptr;
    if (point)
      XlatorCreateBody(&_factory, &_topData, point, body, Selected(e) ? &_trace : nullptr,
                       _head.ConvertToChar());
    if (!body) {
      Refuse(e, {}, line);
      return;
    }
    ++_summary.translated[e.kind];
    ++_summary.bodies;
    _bodies.AppendGeom(body);
    AddStrTypTag(body, line, " body ", nullptr);
    AddStrPoint(point->GetPoint(), line, " at ", nullptr, nullptr);
    AddStr(line, "\n");
    _trace.PrintCUS(line);
  }

  const DemoOptions& _options;
  GYRXlatorTrace& _trace;
  DemoSummary& _summary;
  GYRGeoFactory _factory;
  GYRTopData _topData;
  XlatorDecodeData _decode;
  GYRUnicodeString _head;
  int _ordinal = 0;
  GYRXlatorSaveQ7Collector _bodies;
  GYRXlatorSaveQ7Collector _refused;
  GYRUnicodeString _refusedText;
};

[[noreturn]] void RaiseInput(const std::string& message) {
  GYRXlatorInputError* error = new GYRXlatorInputError("BadInput", kCatalog);
  error->SetMessageText(message.c_str());
  error->Throw(__FILE__, __LINE__);
}

[[noreturn]] void RaiseInternal(const std::string& message) {
  GYRXlatorInternalError* error = new GYRXlatorInternalError("Inconsistent", kCatalog);
  error->SetMessageText(message.c_str());
  error->Throw(__FILE__, __LINE__);
}

// The name of an input's files: its path relative to the folder it was found
// in, or the file's own name, without ".dxf", every other character than
// letters, digits, '-' and '.' made '_'.
std::string Stem(const std::string& input, bool inFolder) {
  std::string stem = inFolder ? input : std::filesystem::path(input).filename().string();
  const std::string ext = ".dxf";
  if (stem.size() > ext.size()) {
    std::string tail = stem.substr(stem.size() - ext.size());
    for (char& c : tail)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail == ext) stem.resize(stem.size() - ext.size());
  }
  for (char& c : stem)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') c = '_';
  return stem;
}

// Saves the text with XlatorSaveQ7Text and gives the path it was written to:
// the record directory, else the directory given, then prefix, name, "_", the
// number of the save in the process and ".txt".
std::string SaveText(const std::string& name, const std::string& directory, const GYRUnicodeString& text) {
  static int saves = 0;
  const char* const prefix = "xlator_demo_";
  XlatorSaveQ7Text(name.c_str(), prefix, directory.c_str(), text);
  const char* record = GYRCX_NRVD::GetRecordDirectory();
  return std::string(record ? record : directory.c_str()) + "/" + prefix + name + "_" +
         std::to_string(++saves) + ".txt";
}

bool HasGeometry(const GYRXlatorSaveQ7Collector& collector) {
  for (int i = 0; i < collector.Size(); ++i)
    if (collector.GetGeometry(i)) return true;
  return false;
}

// Lists a file the run wrote; one that could not be written is not listed.
void Written(DemoSummary& summary, const std::string& path) {
  std::error_code ec;
  if (!path.empty() && std::filesystem::is_regular_file(path, ec)) summary.files.push_back(path);
}

void CheckAccounts(const DemoSummary& s) {
  for (const auto& [kind, read] : s.read) {
    auto count = [&](const std::map<std::string, long>& m) {
      auto found = m.find(kind);
      return found == m.end() ? 0L : found->second;
    };
    if (read != count(s.translated) + count(s.refused) + count(s.skipped))
      RaiseInternal("the counts of " + kind + " do not add up");
  }
}

} // namespace

void Translate(const std::string& path, const DemoOptions& options, GYRXlatorToolsEnvs& variables,
               DemoSummary& summary) {
  const auto start = std::chrono::steady_clock::now();
  const std::string stem = Stem(summary.input, options.inFolder);
  GYRXlatorTrace trace(1, GYRXlatorTraceFile, ("xlator_demo_" + stem + ".trace").c_str());
  Written(summary, trace.GetRefCUSFullConst().ConvertToChar());
  GYRUnicodeString head;
  AddStr(head, "xlator_demo : %s\n", path.c_str());
  trace.PrintCUS(head);
  variables.TraceEnvs_CStr(&trace, "xlator_demo variables");
  if (GYRXlatorVars* libraryVariables = GYRXlatorVars::Get_GYRXlatorVars())
    libraryVariables->XTraceEnvs(&trace);

  DxfDrawing drawing;
  std::string error;
  if (!ReadDxfDrawing(path, drawing, error)) RaiseInput(error);

  EntityTranslator translator(options, trace, summary);
  const bool expanded = ForEachPlaced(
      drawing, [&](const DxfEntity& e, const DxfTransform& t) { translator.Translate(e, t); }, error);

  if (options.save) {
    const std::string name = stem;
    if (translator.Bodies().Size() > 0) {
      XlatorSaveQ7NRVD(name.c_str(), "xlator_demo", translator.Bodies());
      if (GYRCX_NRVD* saver = GYRCX_NRVD::GetDebug(("xlator_demo_" + name).c_str(), "", 0))
        Written(summary, saver->GetFilePath());
    }
    if (translator.Refused().Size() > 0) {
      const std::string refused = name + "_refused";
      XlatorSaveQ7NRVD(refused.c_str(), "xlator_demo", translator.Refused());
      // The native file is written only when a refused entity kept a curve.
      GYRCX_NRVD* saver = GYRCX_NRVD::GetDebug(("xlator_demo_" + refused).c_str(), "", 0);
      if (saver && HasGeometry(translator.Refused())) Written(summary, saver->GetFilePath());
      Written(summary, SaveText(refused, options.outputDirectory, translator.RefusedText()));
    }
  }
  summary.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  GYRUnicodeString tail;
  // No time in the trace: two runs of one drawing give the same file.
  AddStr(tail, "xlator_demo : %ld bodies\n", summary.bodies);
  trace.PrintCUS(tail);
  if (!expanded) RaiseInput(path + ": " + error);
  CheckAccounts(summary);
}

} // namespace xlator_demo
