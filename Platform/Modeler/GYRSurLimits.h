// GYRSurLimits.h - the parameter box of a surface or face, a plain value record.
#pragma once

class GYRSurLimits {
public:
  GYRSurLimits() = default;
  GYRSurLimits(double uMin, double uMax, double vMin, double vMax)
      : _uMin(uMin), _uMax(uMax), _vMin(vMin), _vMax(vMax) {}

  double GetUMin() const noexcept { return _uMin; }
  double GetUMax() const noexcept { return _uMax; }
  double GetVMin() const noexcept { return _vMin; }
  double GetVMax() const noexcept { return _vMax; }

private:
  double _uMin = 0.0;
  double _uMax = 1.0;
  double _vMin = 0.0;
  double _vMax = 1.0;
};
