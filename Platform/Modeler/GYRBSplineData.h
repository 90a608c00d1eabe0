// GYRBSplineData.h - the defining data of a B-spline, a plain value record.
//
// A B-spline of degree p has control points (each with a weight when it is
// rational) and a knot vector. GYRBSplineCurve (a curve of space, dimension 3)
// and GYRPBSplineCurve (a p-curve, dimension 2) keep theirs as the factory was
// given it and answer it with GetData. The record itself checks nothing: the
// factory does (GYRGeoFactory::CreateBSplineCurve).
//
// Two forms of knot vector:
//   - not periodic: count + p + 1 knots t[1..]; the curve runs over
//     [t[p + 1], t[count + 1]] (clamped when the first and last p + 1 knots are
//     equal, the curve then starting and ending at the first and last point);
//   - periodic: count + 1 knots, one period [t[1], t[count + 1]]; the control
//     points are taken round and round (the point after the last is the first)
//     and the knot spacing repeats from period to period, so the curve closes on
//     itself with its p - 1 derivatives.
// A closed or periodic spline of a drawing whose control points already wrap
// round (count + p + 1 knots) is of the first form: it closes by its data.
#pragma once
#include <cstddef>
#include <utility>
#include <vector>

// The highest degree the modeler takes.
constexpr int GYRBSplineMaxDegree = 25;

class GYRBSplineData {
public:
  GYRBSplineData() = default;
  // dimension coordinates per control point in coordinates; weights empty for
  // a non-rational spline, else one per control point.
  GYRBSplineData(int dimension, int degree, int periodic, std::vector<double> knots,
                 std::vector<double> coordinates, std::vector<double> weights)
      : _dimension(dimension), _degree(degree), _periodic(periodic != 0), _knots(std::move(knots)),
        _coordinates(std::move(coordinates)), _weights(std::move(weights)) {}

  // 3 for a curve of space, 2 for a p-curve (u, v).
  int GetDimension() const noexcept { return _dimension; }
  int GetDegree() const noexcept { return _degree; }
  int IsPeriodic() const noexcept { return _periodic ? 1 : 0; }
  // 1 when weights were given (even when they are all equal).
  int IsRational() const noexcept { return _weights.empty() ? 0 : 1; }
  int GetControlPointCount() const noexcept {
    return _dimension > 0 ? static_cast<int>(_coordinates.size()) / _dimension : 0;
  }
  // Coordinate axis (0 to dimension - 1) of the control point index (from 1); 0 outside.
  double GetCoordinate(int index, int axis) const noexcept {
    if (index < 1 || index > GetControlPointCount() || axis < 0 || axis >= _dimension) return 0.0;
    return _coordinates[static_cast<std::size_t>(index - 1) * static_cast<std::size_t>(_dimension) +
                        static_cast<std::size_t>(axis)];
  }
  // The weight of the control point index (from 1): 1 for a non-rational spline; 0 outside.
  double GetWeight(int index) const noexcept {
    if (index < 1 || index > GetControlPointCount()) return 0.0;
    return _weights.empty() ? 1.0 : _weights[static_cast<std::size_t>(index - 1)];
  }
  int GetKnotCount() const noexcept { return static_cast<int>(_knots.size()); }
  // The knot index (from 1); 0 outside 1..GetKnotCount().
  double GetKnot(int index) const noexcept {
    if (index < 1 || index > GetKnotCount()) return 0.0;
    return _knots[static_cast<std::size_t>(index - 1)];
  }

  // The stored numbers, for the modeler's own evaluation.
  const std::vector<double>& Knots() const noexcept { return _knots; }
  const std::vector<double>& Coordinates() const noexcept { return _coordinates; }
  const std::vector<double>& Weights() const noexcept { return _weights; }

private:
  int _dimension = 0;
  int _degree = 0;
  bool _periodic = false;
  std::vector<double> _knots;
  std::vector<double> _coordinates;
  std::vector<double> _weights;
};
