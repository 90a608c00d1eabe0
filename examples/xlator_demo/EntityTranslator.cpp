// EntityTranslator.cpp - modeler bodies of xlator_demo's placed entities, traced.
#include "EntityTranslator.h"

#include <charconv>

#include "DemoFiles.h"
#include "DemoGuard.h"
#include "DxfGeometry.h"
#include "GYRCrvEvalCommand.h"
#include "GYRCrvLimits.h"
#include "GYRCrvParam.h"
#include "GYRListPtrGYRCurve.h"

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

// The whole curve's length; 0 when the modeler fails to measure it.
double LengthOf(GYRCurve* curve) {
  return Guarded([curve] { return GYRXlatorLengthGeomTool::GetCurveLength(curve, nullptr); },
                 [](const std::string&) {});
}

} // namespace

EntityTranslator::EntityTranslator(const DemoOptions& options, GYRXlatorTrace& trace, DemoSummary& summary)
    : _options(options), _trace(trace), _summary(summary) {
  _topData.SetRelativeTolerance(options.tolerance);
  Init_XlatorDecodeData(_decode);
  _out.Reserve(kTraceBatch + 4096);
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

// "(i<ordinal>)(k<handle>) KIND" into _head, then " layer L" on the line.
void EntityTranslator::Head(const DxfEntity& entity, GYRUnicodeString& line) {
  ++_ordinal;
  ++_summary.read[entity.kind];
  line.Reserve(256);
  AddStrImplemId(static_cast<GYRUINTPTR>(_ordinal), line);
  AddStrObjectId(Handle(entity), line);
  line.Append(" ").Append(entity.kind.c_str());
  _head = line;
  line.Append(" layer ").Append(entity.layer.c_str());
}

void EntityTranslator::Placed(const DxfEntity& entity, const DxfTransform& t) {
  GYRUnicodeString line;
  Head(entity, line);
  _transform = &t;
  DxfModelerGeometry geometry = MakeGeometry(_factory, entity, t);
  if (!geometry.translatable) {
    ++_summary.skipped[entity.kind];
    line.Append(" : not translated\n");
    Print(line);
    return;
  }
  line.Append(geometry.refusals.c_str());
  if (std::holds_alternative<DxfPoint>(entity.shape))
    TranslatePoint(entity, geometry.point, line);
  else
    TranslateCurves(entity, geometry, line);
}

void EntityTranslator::Refused(const DxfEntity& insert, const std::string& reason) {
  GYRUnicodeString line;
  Head(insert, line);
  ++_summary.refused[insert.kind];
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
  GYRListPtrGYRCurve list;
  for (GYRCurve* curve : curves)
    list.Append(curve);
  // The hook line of the body factory belongs to the full dump of a selected
  // entity, after the lines before it.
  const bool full = Selected(entity);
  if (full) FlushTrace();
  GYRBody* body = nullptr;
  if (!curves.empty())
    XlatorCreateBody(&_factory, &_topData, list, body, full ? &_trace : nullptr, _head.ConvertToChar());
  if (!body) {
    Refuse(entity, curves, line);
    Done(nullptr, curves, nullptr);
    return;
  }
  std::vector<double> lengths;
  lengths.reserve(curves.size());
  double length = 0;
  for (GYRCurve* curve : curves)
    length += lengths.emplace_back(LengthOf(curve));
  _summary.length[entity.kind] += length;
  Made(entity, body, line, length);
  // One curve is dumped on the entity's own line, several on a line each.
  if (curves.size() == 1) {
    DumpCurve(curves[0], length, full, line, " ");
    Print(line);
    Done(body, curves, nullptr);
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
  Done(body, curves, nullptr);
}

void EntityTranslator::TranslatePoint(const DxfEntity& entity, GYRPoint* point, GYRUnicodeString& line) {
  GYRBody* body = nullptr;
  const bool full = Selected(entity);
  if (full) FlushTrace();
  if (point)
    XlatorCreateBody(&_factory, &_topData, point, body, full ? &_trace : nullptr, _head.ConvertToChar());
  if (!body) {
    Refuse(entity, {}, line);
    Done(nullptr, {}, point);
    return;
  }
  Made(entity, body, line);
  AddStrPoint(point->GetPoint(), line, " at ", nullptr, nullptr);
  line.Append("\n");
  Print(line);
  Done(body, {}, point);
}

void EntityTranslator::Made(const DxfEntity& entity, GYRBody* body, GYRUnicodeString& line, double length) {
  ++_summary.translated[entity.kind];
  ++_summary.bodies;
  if (_drawing) _drawing->Body(entity, body, length);
  if (_options.save) _bodies.AppendGeom(body);
  AddStrTypTag(body, line, " body ", nullptr);
}

// What nothing will save leaves the factory at once, so that memory does not
// grow with the drawing; the tags of later objects are the same either way.
void EntityTranslator::Done(GYRBody* body, const std::vector<GYRCurve*>& curves, GYRPoint* point) {
  if (_options.save) return;
  if (body) _factory.Remove(body, 1);
  for (GYRCurve* curve : curves)
    if (curve) _factory.Remove(curve, 1);
  if (point) _factory.Remove(point, 1);
}

void EntityTranslator::Refuse(const DxfEntity& entity, const std::vector<GYRCurve*>& curves,
                              GYRUnicodeString& line) {
  ++_summary.refused[entity.kind];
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
