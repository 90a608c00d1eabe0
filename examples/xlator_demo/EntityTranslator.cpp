// EntityTranslator.cpp - modeler bodies of xlator_demo's placed entities, traced.
#include "EntityTranslator.h"

#include <charconv>
#include <cstdio>

#include "DemoFiles.h"
#include "DemoGuard.h"
#include "DxfGeometry.h"
#include "DxfWriter.h"
#include "GYRCrvEvalCommand.h"
#include "GYRCrvLimits.h"
#include "GYRCrvParam.h"

namespace xlator_demo {
namespace {

// The trace text gathered before it is printed: the same bytes, far fewer writes.
constexpr std::size_t kTraceBatch = 1 << 16;

GYRUINTPTR Handle(const DxfEntity& entity) {
  return static_cast<GYRUINTPTR>(HandleNumber(entity.handle));
}

const char* Plural(int count) {
  return count == 1 ? "" : "s";
}

GYRMathPoint PointAt(const GYRCurve& curve, const GYRCrvParam& param) {
  GYRMathPoint point(0.0, 0.0, 0.0);
  curve.Eval(param, GYRCrvEvalCommand::EvalPoint, &point, nullptr, nullptr, nullptr);
  return point;
}

// " L : " and the length as "%f" writes it: six decimals, correctly rounded
// (std::to_chars rounds as printf does, without its format parsing).
void AppendLength(double length, GYRUnicodeString& line) {
  char text[400] = " L : ";
  const auto written = std::to_chars(text + 5, text + sizeof text, length, std::chars_format::fixed, 6);
  line.Append(text, static_cast<std::size_t>(written.ptr - text));
}

// The curve's identity, its length and its start, middle and end points, as
// XlatorDumpCurve writes them, with the length measured once by the caller;
// with the full dump also its limits and address; then the line end.
void DumpCurve(GYRCurve* curve, double length, bool full, GYRUnicodeString& line, const char* prefix) {
  line.Append(prefix);
  AddStrTypTag(curve, line);
  GYRCrvLimits limits;
  curve->GetLimits(limits);
  GYRCrvParam start, middle, end;
  limits.GetStartParam(start);
  limits.GetEndParam(end);
  middle.SetParam(0.5, start, end);
  AppendLength(length, line);
  AddStrPoint(PointAt(*curve, start), line, " : S");
  AddStrPoint(PointAt(*curve, middle), line, " : M");
  AddStrPoint(PointAt(*curve, end), line, " : E");
  if (full) {
    AddStrGYRCrvLimits(limits, 1, line, " limits ", nullptr, nullptr);
    AddStrTagAddress(curve, line, " ", nullptr);
  }
  line.Append("\n");
}

// The curve's length within limits (null: the whole curve); 0 when the modeler fails to measure it.
double LengthOf(GYRCurve* curve, const GYRCrvLimits* limits = nullptr) {
  return Guarded([=] { return GYRXlatorLengthGeomTool::GetCurveLength(curve, limits); },
                 [](const std::string&) {});
}

// The face's area; 0 when the modeler fails to measure it.
double AreaOf(const GYRFace* face) {
  return Guarded([face] { return face->GetArea(); }, [](const std::string&) {});
}

// The summary's entry of the kind in totals, found through entry once.
template <class T>
T& Tally(T*& entry, std::map<std::string, T>& totals, const std::string& kind) {
  if (!entry) entry = &totals[kind];
  return *entry;
}

} // namespace

EntityTranslator::EntityTranslator(const DemoOptions& options, GYRXlatorTrace& trace, DemoSummary& summary,
                                   DxfWriter* writer)
    : _options(options), _trace(trace), _summary(summary), _writer(writer) {
  _topData.SetRelativeTolerance(options.tolerance);
  Init_XlatorDecodeData(_decode);
  _out.Reserve(kTraceBatch + 4096);
  _line.Reserve(256);
}

EntityTranslator::~EntityTranslator() {
  FlushTrace();
}

void EntityTranslator::Print(const GYRUnicodeString& lines) {
  _out.Append(lines);
  if (_out.GetLengthInByte() >= static_cast<int>(kTraceBatch)) FlushTrace();
}

void EntityTranslator::FlushTrace() {
  if (_out.IsEmpty()) return;
  _trace.PrintCUS(_out);
  _out.Clear();
}

// "(i<ordinal>)(k<handle>) KIND layer L" on the line, which it empties
// first; the kind's totals become the entity's.
void EntityTranslator::Head(const DxfEntity& entity, GYRUnicodeString& line) {
  ++_ordinal;
  _kind = &_kinds.try_emplace(entity.kind).first->second;
  ++Tally(_kind->read, _summary.read, entity.kind);
  line.Clear();
  AddStrImplemId(static_cast<GYRUINTPTR>(_ordinal), line);
  AddStrObjectId(Handle(entity), line);
  // A file's texts hold no NUL byte (the reader refuses one): their sizes are their lengths.
  line.Append(" ", 1).Append(entity.kind.data(), entity.kind.size());
  _headChars = line.GetLengthInChar();
  line.Append(" layer ", 7).Append(entity.layer.data(), entity.layer.size());
}

void EntityTranslator::Placed(const DxfEntity& entity, const DxfTransform& t) {
  GYRUnicodeString& line = _line;
  Head(entity, line);
  _transform = &t;
  DxfModelerGeometry& geometry = _geometry;
  MakeGeometry(_factory, _topData, _options.budgets, entity, t, geometry);
  if (geometry.form == DxfGeometryForm::None) {
    ++Tally(_kind->skipped, _summary.skipped, entity.kind);
    line.Append(" : not translated\n");
    Print(line);
    return;
  }
  line.Append(geometry.refusals.c_str());
  if (geometry.form == DxfGeometryForm::Point)
    TranslatePoint(entity, geometry, line);
  else if (geometry.form == DxfGeometryForm::Region)
    TranslateRegion(entity, geometry, line);
  else
    TranslateCurves(entity, geometry, line);
}

void EntityTranslator::Refused(const DxfEntity& insert, const std::string& reason) {
  GYRUnicodeString& line = _line;
  Head(insert, line);
  ++Tally(_kind->refused, _summary.refused, insert.kind);
  AddStr(line, " : refused, %s\n", reason.c_str());
  Print(line);
  AddStr(_refusedText, "%s handle %s layer %s: %s\n", insert.kind.c_str(), HandleText(insert.handle).c_str(),
         insert.layer.c_str(), reason.c_str());
}

bool EntityTranslator::Selected(const DxfEntity& entity) {
  if (_options.selector.empty()) return false;
  const GYRUINTPTR handle = Handle(entity);
  const int k = handle > 0x7fffffffu ? 0 : static_cast<int>(handle);
  const char* selector = _options.selector.c_str();
  return GYRXlatorDecodeTool::CStrFind_I(selector, _ordinal, _decode) != 0 ||
         (k != 0 && GYRXlatorDecodeTool::CStrFind_K(selector, k, _decode) != 0);
}

void EntityTranslator::TranslateCurves(const DxfEntity& entity, DxfModelerGeometry& geometry,
                                       GYRUnicodeString& line) {
  const std::vector<GYRCurve*>& curves = geometry.curves;
  _curveList.RemoveAll(GYRCollec::KeepMemory);
  for (GYRCurve* curve : curves)
    _curveList.Append(curve);
  // The hook line of the body factory belongs to the full dump of a selected
  // entity, after the lines before it.
  const bool full = Selected(entity);
  if (full) FlushTrace();
  GYRBody* body = nullptr;
  if (!curves.empty())
    XlatorCreateBody(&_factory, &_topData, _curveList, body, full ? &_trace : nullptr,
                     full ? HeadText().ConvertToChar() : nullptr);
  if (!body) {
    Refuse(entity, curves, line);
    Done(nullptr, geometry);
    return;
  }
  std::vector<double>& lengths = _lengths;
  lengths.clear();
  double length = 0;
  for (GYRCurve* curve : curves)
    length += lengths.emplace_back(LengthOf(curve));
  Tally(_kind->length, _summary.length, entity.kind) += length;
  Made(entity, body, line, length);
  // One curve is dumped on the entity's own line, several on a line each.
  if (curves.size() == 1) {
    DumpCurve(curves[0], length, full, line, " ");
    Print(line);
    if (_writer) _writer->Write(entity, geometry);
    Done(body, geometry);
    return;
  }
  AddStr(line, " %d curves L %.6f\n", static_cast<int>(curves.size()), length);
  // The entity's lines go out in one print.
  for (std::size_t i = 0; i < curves.size(); ++i) {
    line.Append("   ");
    AddStrArr(static_cast<int>(i + 1), line);
    DumpCurve(curves[i], lengths[i], full, line, " ");
  }
  Print(line);
  if (_writer) _writer->Write(entity, geometry);
  Done(body, geometry);
}

void EntityTranslator::TranslatePoint(const DxfEntity& entity, DxfModelerGeometry& geometry,
                                      GYRUnicodeString& line) {
  GYRPoint* point = geometry.point;
  GYRBody* body = nullptr;
  const bool full = Selected(entity);
  if (full) FlushTrace();
  if (point)
    XlatorCreateBody(&_factory, &_topData, point, body, full ? &_trace : nullptr,
                     full ? HeadText().ConvertToChar() : nullptr);
  if (!body) {
    Refuse(entity, {}, line);
    Done(nullptr, geometry);
    return;
  }
  Made(entity, body, line);
  AddStrPoint(point->GetPoint(), line, " at ", nullptr, nullptr);
  line.Append("\n");
  Print(line);
  if (_writer) _writer->Write(entity, geometry);
  Done(body, geometry);
}

void EntityTranslator::TranslateRegion(const DxfEntity& entity, DxfModelerGeometry& geometry,
                                       GYRUnicodeString& line) {
  const bool full = Selected(entity);
  if (full) FlushTrace();
  GYRBody* body = geometry.faces.empty() ? nullptr : FaceBody(geometry, full, line);
  if (!body) {
    Refuse(entity, geometry.curves, line);
    Done(nullptr, geometry);
    return;
  }
  // Each piece of each loop measured once, within the limits its face takes it.
  std::vector<double>& lengths = _lengths;
  lengths.clear();
  double length = 0, area = 0;
  for (const GYRFace* face : geometry.faces) {
    area += AreaOf(face);
    for (int l = 1; l <= face->GetLoopCount(); ++l) {
      const GYRFaceLoop& loop = *face->GetLoop(l);
      for (int k = 1; k <= loop.Size(); ++k) {
        const GYRCrvLimits limits = loop.GetLimits(k);
        length += lengths.emplace_back(LengthOf(loop.GetPCurve(k), &limits));
      }
    }
  }
  Tally(_kind->length, _summary.length, entity.kind) += length;
  Tally(_kind->area, _summary.area, entity.kind) += area;
  Made(entity, body, line, length);
  const int faces = static_cast<int>(geometry.faces.size());
  AddStr(line, " %d face%s A %.6f L %.6f\n", faces, Plural(faces), area, length);
  DumpRegion(geometry, full, line);
  Print(line);
  if (_writer) _writer->Write(entity, geometry);
  Done(body, geometry);
}

// The faces in one body: the library's face body of the first, the others
// added to its domain, the body finished. On a modeler error nothing is left:
// what the body holds goes with it, the other faces alone.
GYRBody* EntityTranslator::FaceBody(DxfModelerGeometry& geometry, bool full, GYRUnicodeString& line) {
  GYRBody* body = nullptr;
  std::vector<GYRFace*>& faces = geometry.faces;
  const bool made = Guarded(
      [&] {
        GYRFace* first = faces.front();
        XlatorCreateBody(&_factory, first, body, full ? &_trace : nullptr,
                         full ? HeadText().ConvertToChar() : nullptr);
        GYRDomain* domain = first->GetDomain();
        if (!body || !domain) return false;
        for (std::size_t i = 1; i < faces.size(); ++i)
          domain->AddCell(faces[i], 1);
        body->AddDomain(domain, 3);
        body->Completed(true, "", nullptr);
        return true;
      },
      [&](const std::string& text) { AddStr(line, " [body refused: %s]", text.c_str()); });
  if (made) return body;
  if (body) body->GetContainer(true, 8)->Remove(body, 1);
  // Holds only compares addresses: nothing is made between the removal and here.
  for (GYRFace* face : faces)
    if (_factory.Holds(face)) _factory.Remove(face, 1);
  faces.clear();
  return nullptr;
}

// A line per face, then each piece of its loops as XlatorStrPCurve writes it,
// its name the p-curve's identity and length (with the full dump also its
// limits and address), headed "[face.loop]".
void EntityTranslator::DumpRegion(DxfModelerGeometry& geometry, bool full, GYRUnicodeString& line) {
  const std::vector<double>& lengths = _lengths;
  std::size_t piece = 0;
  for (std::size_t f = 0; f < geometry.faces.size(); ++f) {
    const GYRFace* face = geometry.faces[f];
    const int loops = face->GetLoopCount();
    AddStr(line, "   face %d ", static_cast<int>(f + 1));
    AddStrTypTag(face, line);
    AddStr(line, " %d loop%s A %.6f\n", loops, Plural(loops), AreaOf(face));
    for (int l = 1; l <= loops; ++l) {
      const GYRFaceLoop& loop = *face->GetLoop(l);
      char prefix[64];
      std::snprintf(prefix, sizeof prefix, "   [%d.%d]", static_cast<int>(f + 1), l);
      for (int k = 1; k <= loop.Size(); ++k) {
        GYRPCurve* pcurve = loop.GetPCurve(k);
        GYRUnicodeString& name = _pieceName;
        name.Clear();
        AddStrTypTag(pcurve, name);
        AppendLength(lengths[piece++], name);
        if (loop.GetOrientation(k) < 0) name.Append(" reversed");
        if (full) {
          AddStrGYRCrvLimits(loop.GetLimits(k), 1, name, " limits ", nullptr, nullptr);
          AddStrTagAddress(pcurve, name, " ", nullptr);
        }
        XlatorStrPCurve(line, k, pcurve, name, prefix, "\n");
      }
    }
  }
}

void EntityTranslator::Made(const DxfEntity& entity, GYRBody* body, GYRUnicodeString& line, double length) {
  ++Tally(_kind->translated, _summary.translated, entity.kind);
  ++_summary.bodies;
  if (_drawing) _drawing->Body(entity, body, length);
  if (_options.save) _bodies.AppendGeom(body);
  AddStrTypTag(body, line, " body ", nullptr);
}

// What nothing will save leaves the factory at once, so that memory does not
// grow with the drawing; the tags of later objects are the same either way.
// A region's faces go with its body.
void EntityTranslator::Done(GYRBody* body, const DxfModelerGeometry& geometry) {
  if (_options.save) return;
  if (body) _factory.Remove(body, 1);
  for (GYRCurve* curve : geometry.curves)
    if (curve) _factory.Remove(curve, 1);
  for (GYRPlane* plane : geometry.planes)
    _factory.Remove(plane, 1);
  if (geometry.point) _factory.Remove(geometry.point, 1);
}

void EntityTranslator::Refuse(const DxfEntity& entity, const std::vector<GYRCurve*>& curves,
                              GYRUnicodeString& line) {
  ++Tally(_kind->refused, _summary.refused, entity.kind);
  const int count = static_cast<int>(curves.size());
  AddStr(line, " : refused by the modeler, %d segment%s kept for inspection\n", count, Plural(count));
  Print(line);
  if (_drawing && _transform) _drawing->Refused(entity, *_transform, curves);
  const std::string handle = HandleText(entity.handle);
  AddStr(_refusedText, "%s handle %s layer %s: %d segment%s\n", entity.kind.c_str(), handle.c_str(),
         entity.layer.c_str(), count, Plural(count));
  for (int i = 0; i < count; ++i) {
    GYRCurve* curve = curves[static_cast<std::size_t>(i)];
    if (_options.save) {
      GYRXlatorSaveQ7Elem* elem = _refused.Append(static_cast<GYRGeometry*>(curve));
      elem->AppendField("entity", entity.kind.c_str());
      elem->AppendField("handle", handle.c_str());
      elem->AppendField("layer", entity.layer.c_str());
      elem->AppendLong("segment", i + 1);
    }
    GYRUnicodeString text("  segment ");
    AddStrArr(i + 1, text);
    if (curve)
      XlatorDumpCurve(curve, text, " ", nullptr);
    else
      text.Append(" refused");
    text.Append("\n");
    _refusedText += text;
  }
}

} // namespace xlator_demo
