// DxfWriter.h - what xlator_demo translated, written back as a DXF drawing with dxflib's writer.
//
// A DxfWriter takes each translated entity as it is translated and writes it
// from the modeler's geometry, placed (blocks expanded, world coordinates, the
// object coordinate system of its placed normal where DXF has one), as the kind
// it came as: LINE, ARC, CIRCLE, ELLIPSE, LWPOLYLINE, POLYLINE, SPLINE, POINT,
// HATCH, SOLID, TRACE, 3DFACE, on its layer. So reading the file back gives
// the same counts, lengths and areas per kind. What a kind cannot hold is
// written as what it became: a circle, arc or bulge that a block's non-uniform
// scale made elliptic is an ELLIPSE (a polyline holding one is written segment
// by segment, as LINE, ARC and ELLIPSE). A spline is written by its control
// points and knots (one given by fit points, by those of its fitted curve); a
// hatch by edge paths (lines, arcs, elliptic arcs, splines) of the loops of its
// faces with the normal style, solid or with its pattern's name (the pattern's
// lines are not kept). Numbers are written as the shortest text that reads back
// as the same double (dxflib's own writes sixteen decimals into 256 bytes).
//
// The drawing is written under "<path>.part" and takes its own name when
// Finish succeeds; a writer destroyed before that removes what it wrote. Its
// head (the layer table) is written with the first entity, when the reader has
// read the drawing's tables.
#pragma once
#include <memory>
#include <string>

namespace xlator_demo {

struct DxfDrawing;
struct DxfEntity;
struct DxfModelerGeometry;

class DxfWriter {
public:
  // Writes to path; drawing gives the layer table (read before the entities).
  DxfWriter(std::string path, const DxfDrawing& drawing);
  ~DxfWriter();
  DxfWriter(const DxfWriter&) = delete;
  DxfWriter& operator=(const DxfWriter&) = delete;

  // entity as translated into geometry (a wire, a point or a region).
  void Write(const DxfEntity& entity, const DxfModelerGeometry& geometry);
  // Ends the drawing and gives it its name. False, with the reason in error,
  // when it could not be written (the partial file is removed).
  bool Finish(std::string& error);
  const std::string& Path() const;

private:
  class Impl;
  std::unique_ptr<Impl> _impl;
};

// xlator_demo_<name>.dxf in directory, as the other files of an input are named.
std::string DxfWriterPath(const std::string& directory, const std::string& name);

} // namespace xlator_demo
