// GYREdge.h - an edge: a 1-dimensional cell on a curve between two vertices.
//
// Made by the wire operator. The edge uses its curve (holds a reference, never
// removes it) within its limits, in the curve's direction (orientation 1) or
// against it (-1).
#pragma once
#include "GYRCell.h"
#include "GYRCrvLimits.h"
#include "GYRCurve.h"
#include "GYRVertex.h"

class GYREdge : public GYRCell {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;
  void GetRecordData(std::string& kind, std::vector<double>& values) const override;
  int GetDimension() const noexcept override { return 1; }

  GYRCurve* GetCurve() const noexcept { return _curve.Get(); }
  GYRCrvLimits GetCurveLimits() const noexcept { return GYRCrvLimits(_low, _high); }
  int GetOrientation() const noexcept { return _orientation; }
  // The vertices at the edge's start and end in its own direction (the same one for a closed edge).
  GYRVertex* GetStartVertex() const noexcept { return _start.Get(); }
  GYRVertex* GetEndVertex() const noexcept { return _end.Get(); }

private:
  friend class GYRGeoFactory;
  friend class GYRModelerBuilder;
  GYREdge(GYRCurve* curve, const GYRCrvLimits& limits, int orientation, GYRVertex* start, GYRVertex* end);
  ~GYREdge() override;
  const char* KindName() const noexcept override { return "GYREdge"; }

  GYRGeometryRef<GYRCurve> _curve;
  // The limits as parameters: the wire operator makes every edge's limits from two numbers.
  double _low;
  double _high;
  GYRGeometryRef<GYRVertex> _start;
  GYRGeometryRef<GYRVertex> _end;
  int _orientation;
};
