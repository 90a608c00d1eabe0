// GYRFaceLoop.h - one boundary loop of a planar face: p-curves end to end, a plain value record.
//
// A caller lists the p-curves of a loop in the order they are run through, each
// in its own direction (orientation 1) or against it (-1), within limits (unset:
// the p-curve's own when the face is made). The record only stores what it is
// given and holds no reference: GYRGeoFactory::CreatePlanarFace checks the
// loops, and the face then holds the p-curves. A face answers its loops with
// every piece's limits set.
#pragma once
#include "GYRContainerAllocator.h"
#include "GYRCrvLimits.h"

class GYRPCurve;

class GYRFaceLoop {
public:
  GYRFaceLoop() = default;

  void Append(GYRPCurve* pcurve, int orientation = 1, const GYRCrvLimits& limits = GYRCrvLimits()) {
    _pieces.push_back({pcurve, orientation, limits});
  }
  int Size() const noexcept { return static_cast<int>(_pieces.size()); }
  // The p-curve at index (from 1); null outside 1..Size().
  GYRPCurve* GetPCurve(int index) const noexcept { return Valid(index) ? At(index).pcurve : nullptr; }
  // The orientation at index (from 1); 0 outside 1..Size().
  int GetOrientation(int index) const noexcept { return Valid(index) ? At(index).orientation : 0; }
  // The limits at index (from 1); an unset record outside 1..Size().
  GYRCrvLimits GetLimits(int index) const noexcept {
    return Valid(index) ? At(index).limits : GYRCrvLimits();
  }

private:
  struct Piece {
    GYRPCurve* pcurve;
    int orientation;
    GYRCrvLimits limits;
  };
  bool Valid(int index) const noexcept { return index >= 1 && index <= Size(); }
  const Piece& At(int index) const noexcept { return _pieces[static_cast<std::size_t>(index - 1)]; }

  GYRVector<Piece> _pieces;
};
