// GYRCreateTopWire.h - the wire operator: a body of edges on curves joined end to end.
//
// The operator makes one domain (dimension 1) with an edge per curve, in the
// given order, each within its limits and orientation (1: along the curve, -1:
// reversed), and a vertex with its own point at each junction; a wire whose
// last end meets its first start is closed (its first vertex is shared).
// Consecutive edges must meet within the tolerance of GYRTopData.h. The edges
// use the curves, never own them.
#pragma once
#include "GYRContainerAllocator.h"

#include "GYRCrvLimits.h"
#include "GYRCurve.h"
#include "GYRTopOperator.h"

class GYRTopWire : public GYRTopOperator {
public:
  ~GYRTopWire() override;

private:
  friend GYRTopWire* GYRCreateTopWire(GYRGeoFactory*, GYRTopData*, int, GYRCurve**, GYRCrvLimits*, short*);
  struct Piece;
  GYRTopWire(GYRGeoFactory* factory, GYRTopData* topData, GYRVector<Piece> pieces);
  void Build() override;

  GYRVector<Piece> _pieces;
};

// Fault point, operator creation. The curves (count entries) are copied with
// their limits (an unset or null limits entry: the curve's own limits) and
// orientations (null: all 1). Raises GYRModelerErrNullArgument for a null
// factory, curve array or curve, GYRModelerErrBadInput for count < 1, an
// orientation other than 1 and -1, a curve of another factory, limits the curve
// cannot take. Gives null when FailNextOperatorCreation is on. Run refuses
// (GYRModelerErrBadInput) a wire whose consecutive curves do not meet.
GYRTopWire* GYRCreateTopWire(GYRGeoFactory* factory, GYRTopData* topData, int count, GYRCurve** curves,
                             GYRCrvLimits* limits, short* orientations);
