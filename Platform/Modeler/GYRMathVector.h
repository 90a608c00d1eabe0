// GYRMathVector.h - a vector of 3D space (derivatives, directions), a plain value record.
#pragma once

class GYRMathVector {
public:
  GYRMathVector() = default;
  GYRMathVector(double x, double y, double z) : _x(x), _y(y), _z(z) {}

  double GetX() const noexcept { return _x; }
  double GetY() const noexcept { return _y; }
  double GetZ() const noexcept { return _z; }
  void SetCoord(double x, double y, double z) noexcept {
    _x = x;
    _y = y;
    _z = z;
  }
  double Norm() const noexcept;

private:
  double _x = 0.0;
  double _y = 0.0;
  double _z = 0.0;
};
