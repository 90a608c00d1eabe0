// GYRMathPoint.h - a point of 3D space, a plain value record.
#pragma once

class GYRMathPoint {
public:
  GYRMathPoint() = default;
  GYRMathPoint(double x, double y, double z) : _x(x), _y(y), _z(z) {}

  double GetX() const noexcept { return _x; }
  double GetY() const noexcept { return _y; }
  double GetZ() const noexcept { return _z; }
  void SetCoord(double x, double y, double z) noexcept {
    _x = x;
    _y = y;
    _z = z;
  }
  // Euclidean distance to another point.
  double DistanceTo(const GYRMathPoint& other) const noexcept;

private:
  double _x = 0.0;
  double _y = 0.0;
  double _z = 0.0;
};
