// GYRMathVector2D.h - a vector of a surface's parameter space, a plain value record.
#pragma once

class GYRMathVector2D {
public:
  GYRMathVector2D() = default;
  GYRMathVector2D(double x, double y) : _x(x), _y(y) {}

  double GetX() const noexcept { return _x; }
  double GetY() const noexcept { return _y; }
  void SetCoord(double x, double y) noexcept {
    _x = x;
    _y = y;
  }

private:
  double _x = 0.0;
  double _y = 0.0;
};
