// EntityTranslator.h - one placed entity at a time: geometry, body, trace line, collectors.
//
// Every placed entity gets an ordinal and one trace line headed
// "(i<ordinal>)(k<handle>) KIND layer L" (a selector names entities by both):
// a translated one its body and the dump of each curve with its length, each
// curve measured once; a kind the demo does not translate "not translated"; a
// refused one the modeler's reason, its curves kept for inspection. Curves
// become one wire body per entity (XlatorCreateBody), points point bodies, the
// faces of a region one face body (the library's face overload, the other
// faces added to its domain, the body finished here), all in the translator's
// own factory, which lives as long as the translator. A region's line gives
// its faces, area and boundary length, then a line per face and the dump of
// each p-curve of its loops (XlatorStrPCurve: its name with its length, its 3D
// and its 2D points), headed "[face.loop]". With a writer, each translated
// entity is also written back to DXF.
#pragma once
#include <limits>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "DemoOptions.h"
#include "DemoReport.h"
#include "DemoSummary.h"
#include "DxfGeometry.h"
#include "DxfPlacement.h"
#include "GYRGeoFactory.h"
#include "GYRListPtrGYRCurve.h"
#include "GYRTopData.h"
#include "GYRXlatorTools.h"

namespace xlator_demo {

class DxfWriter;

class EntityTranslator : public DxfPlacementSink {
public:
  // writer: where translated entities are written back, or null.
  EntityTranslator(const DemoOptions& options, GYRXlatorTrace& trace, DemoSummary& summary,
                   DxfWriter* writer = nullptr);
  // Prints what is still gathered.
  ~EntityTranslator();
  EntityTranslator(const EntityTranslator&) = delete;
  EntityTranslator& operator=(const EntityTranslator&) = delete;

  void Placed(const DxfEntity& entity, const DxfTransform& t) override;
  void Refused(const DxfEntity& insert, const std::string& reason) override;

  // The bodies made, and the curves of refused entities, for the native files.
  const GYRXlatorSaveQ7Collector& Bodies() const { return _bodies; }
  const GYRXlatorSaveQ7Collector& RefusedCurves() const { return _refused; }
  // One paragraph per refused entity, for the text file.
  const GYRUnicodeString& RefusedText() const { return _refusedText; }
  // Each body made and each refused entity is also drawn into drawing (null: none), for the report.
  void RecordInto(DemoDrawing* drawing) { _drawing = drawing; }
  // The entities' trace lines are gathered and printed in large pieces: this
  // prints what is gathered, before anything else goes into the trace.
  void FlushTrace();

private:
  // The summary's entries of one kind, each found once: made in the summary
  // where it is first counted, as a lookup by name would make it.
  struct KindTotals {
    long* read = nullptr;
    long* translated = nullptr;
    long* refused = nullptr;
    long* skipped = nullptr;
    double* length = nullptr;
    double* area = nullptr;
  };

  void Head(const DxfEntity& entity, GYRUnicodeString& line);
  // "(i<n>)(k<handle>) KIND" of the entity being translated, for the body factory's hook line.
  GYRUnicodeString HeadText() const { return GYRUnicodeString(_line, _headChars); }
  bool Selected(const DxfEntity& entity);
  void TranslateCurves(const DxfEntity& entity, DxfModelerGeometry& geometry, GYRUnicodeString& line);
  void TranslatePoint(const DxfEntity& entity, DxfModelerGeometry& geometry, GYRUnicodeString& line);
  void TranslateRegion(const DxfEntity& entity, DxfModelerGeometry& geometry, GYRUnicodeString& line);
  GYRBody* FaceBody(DxfModelerGeometry& geometry, bool full, GYRUnicodeString& line);
  void DumpRegion(DxfModelerGeometry& geometry, bool full, GYRUnicodeString& line);
  void Refuse(const DxfEntity& entity, const std::vector<GYRCurve*>& curves, GYRUnicodeString& line);
  // length: the body's translated length, NaN for none.
  void Made(const DxfEntity& entity, GYRBody* body, GYRUnicodeString& line,
            double length = std::numeric_limits<double>::quiet_NaN());
  void Print(const GYRUnicodeString& lines);
  void Done(GYRBody* body, const DxfModelerGeometry& geometry);

  const DemoOptions& _options;
  GYRXlatorTrace& _trace;
  DemoSummary& _summary;
  GYRGeoFactory _factory;
  GYRTopData _topData;
  XlatorDecodeData _decode;
  int _ordinal = 0;
  // What one entity needs, kept from entity to entity so that translating one
  // allocates nothing of the translator's own once they have grown.
  GYRUnicodeString _line;        // the trace text of the entity being translated
  int _headChars = 0;            // the characters of its "(i<n>)(k<handle>) KIND"
  DxfModelerGeometry _geometry;  // its geometry
  GYRListPtrGYRCurve _curveList; // its curves as the body factory takes them
  std::vector<double> _lengths;  // the length of each curve or piece
  GYRUnicodeString _pieceName;   // a region piece's name
  std::unordered_map<std::string, KindTotals> _kinds;
  KindTotals* _kind = nullptr; // of the entity being translated
  GYRXlatorSaveQ7Collector _bodies;
  GYRXlatorSaveQ7Collector _refused;
  GYRUnicodeString _refusedText;
  GYRUnicodeString _out; // trace lines not yet printed
  DemoDrawing* _drawing = nullptr;
  const DxfTransform* _transform = nullptr; // of the entity being translated
  DxfWriter* _writer;
};

} // namespace xlator_demo
