// GYRCrvLimits.h - the limits of a curve, a plain value record.
//
// Low and high are the two ends in increasing parameter; start and end are the
// ends in the curve's own direction, which for every curve of this modeler are
// low and high. A default-constructed record is unset (IsSet 0): the wire
// operator then takes the curve's own limits.
#pragma once
#include "GYRCrvParam.h"

class GYRCrvLimits {
public:
  GYRCrvLimits() = default;
  GYRCrvLimits(const GYRCrvParam& low, const GYRCrvParam& high) : _low(low), _high(high), _set(true) {}
  GYRCrvLimits(double low, double high) : _low(low), _high(high), _set(true) {}

  void GetLow(GYRCrvParam& out) const noexcept { out = _low; }
  void GetHigh(GYRCrvParam& out) const noexcept { out = _high; }
  void GetStartParam(GYRCrvParam& out) const noexcept { out = _low; }
  void GetEndParam(GYRCrvParam& out) const noexcept { out = _high; }
  const GYRCrvParam& GetLow() const noexcept { return _low; }
  const GYRCrvParam& GetHigh() const noexcept { return _high; }

  void SetLimits(const GYRCrvParam& low, const GYRCrvParam& high) noexcept;
  int IsSet() const noexcept { return _set ? 1 : 0; }

private:
  GYRCrvParam _low;
  GYRCrvParam _high;
  bool _set = false;
};
