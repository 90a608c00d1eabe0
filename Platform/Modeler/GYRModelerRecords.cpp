// GYRModelerRecords.cpp - the plain records: points, vectors, parameters, limits, commands, context.
#include <cmath>

#include "GYRCrvEvalCommand.h"
#include "GYRCrvLimits.h"
#include "GYRCrvParam.h"
#include "GYRMathPoint.h"
#include "GYRMathVector.h"
#include "GYRModelerBuilder.h"
#include "GYRSurParam.h"
#include "GYRTopData.h"

// Implements the small value records for evaluation commands, parameters, limits and tolerances,
// plus the vector length that stays accurate at extreme sizes. The setters store what they get
// without raising errors. The command constants are single bits, and EvalAll is their union: 1 + 2
// + 4 + 8 = 15.
const GYRCrvEvalCommand GYRCrvEvalCommand::EvalPoint(1u);
const GYRCrvEvalCommand GYRCrvEvalCommand::EvalFirstDeriv(2u);
const GYRCrvEvalCommand GYRCrvEvalCommand::EvalSecondDeriv(4u);
const GYRCrvEvalCommand GYRCrvEvalCommand::EvalThirdDeriv(8u);
const GYRCrvEvalCommand GYRCrvEvalCommand::EvalAll(15u);

double gyrmodeler::ScaledNorm(V3 a) {
  const double largest = std::fmax(std::fabs(a.x), std::fmax(std::fabs(a.y), std::fabs(a.z)));
  // fmax drops a NaN when the other operand is a number, so largest alone would not reveal one.
  if (largest == 0.0 || !Finite(a)) return std::sqrt(Dot(a, a)); // 0, infinity or NaN
  const int exponent = std::ilogb(largest);
  // Scaling by a power of two brings the largest component into [1, 2), so its square cannot
  // overflow or vanish. For (3e200, 4e200, 0) the plain squares overflow, while this way gives
  // 5e200.
  const V3 scaled{std::scalbn(a.x, -exponent), std::scalbn(a.y, -exponent), std::scalbn(a.z, -exponent)};
  return std::scalbn(std::sqrt(Dot(scaled, scaled)), exponent);
}

double GYRMathPoint::DistanceTo(const GYRMathPoint& other) const noexcept {
  return gyrmodeler::Norm(gyrmodeler::ToV3(*this) - gyrmodeler::ToV3(other));
}

double GYRMathVector::Norm() const noexcept {
  return gyrmodeler::Norm(gyrmodeler::ToV3(*this));
}

void GYRCrvParam::SetParam(double global) noexcept {
  _global = global;
  _local = global;
  _index = 1;
}

void GYRCrvParam::SetParam(double global, double local, int index) noexcept {
  _global = global;
  _local = local;
  _index = index;
}

void GYRCrvParam::SetParam(double ratio, const GYRCrvParam& a, const GYRCrvParam& b) noexcept {
  double global = a._global + ratio * (b._global - a._global);
  // Local values can be blended only within one piece. With globals 2 and 4, locals 0 and 1 and
  // ratio 0.25, the result is global 2.5, local 0.25. Across pieces the global value also serves
  // as the local one, under a's index.
  if (a._index == b._index)
    SetParam(global, a._local + ratio * (b._local - a._local), a._index);
  else
    SetParam(global, global, a._index);
}

void GYRCrvLimits::SetLimits(const GYRCrvParam& low, const GYRCrvParam& high) noexcept {
  _low = low;
  _high = high;
  _set = true;
}

void GYRSurParam::SetParam(double u, double v) noexcept {
  _u = _localU = u;
  _v = _localV = v;
  _indexU = _indexV = 1;
}

// Leaves the global u and v untouched. Call it after SetParam, which resets the local values and
// indices.
void GYRSurParam::SetLocal(double localU, int indexU, double localV, int indexV) noexcept {
  _localU = localU;
  _indexU = indexU;
  _localV = localV;
  _indexV = indexV;
}

void GYRTopData::SetRelativeTolerance(double tolerance) noexcept {
  // Zero, negative, infinite and NaN values are ignored, and the previous tolerance stays.
  if (tolerance > 0.0 && std::isfinite(tolerance)) _tolerance = tolerance;
}
