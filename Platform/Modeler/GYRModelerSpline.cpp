// GYRModelerSpline.cpp - B-spline checks, open form, evaluation (basis derivatives, rational quotient),
// fitting.
#include "GYRModelerSpline.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "GYRModelerBuilder.h"

namespace gyrmodeler {

namespace {

constexpr int kMaxOrder = 3;

// Where index i (never negative here) lies in a vector; item i of items width numbers long, and its number
// offset.
std::size_t Ix(int i) {
  return static_cast<std::size_t>(i);
}
std::size_t Ix(int i, int width, int offset = 0) {
  return static_cast<std::size_t>(i) * static_cast<std::size_t>(width) + static_cast<std::size_t>(offset);
}
constexpr int kSize = GYRBSplineMaxDegree + 1;

// The derivatives 0..order (order <= p) of the p + 1 basis functions that do not vanish on the
// non-empty knot span [K[span], K[span + 1]), at t: ders[k][j] for the function span - p + j.
void BasisDerivatives(const double* K, int span, double t, int p, int order,
                      double ders[kMaxOrder + 1][kSize]) {
  // Upper triangle: the basis functions of each degree; lower triangle: the knot differences.
  double ndu[kSize][kSize];
  double left[kSize], right[kSize];
  ndu[0][0] = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[j] = t - K[span + 1 - j];
    right[j] = K[span + j] - t;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      ndu[j][r] = right[r + 1] + left[j - r];
      double temp = ndu[r][j - 1] / ndu[j][r];
      ndu[r][j] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    ndu[j][j] = saved;
  }
  for (int j = 0; j <= p; ++j)
    ders[0][j] = ndu[j][p];
  double a[2][kSize];
  for (int r = 0; r <= p; ++r) {
    int s1 = 0, s2 = 1;
    a[0][0] = 1.0;
    for (int k = 1; k <= order; ++k) {
      double d = 0.0;
      int rk = r - k, pk = p - k;
      if (r >= k) {
        a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
        d = a[s2][0] * ndu[rk][pk];
      }
      int j1 = rk >= -1 ? 1 : -rk;
      int j2 = r - 1 <= pk ? k - 1 : p - r;
      for (int j = j1; j <= j2; ++j) {
        a[s2][j] = (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
        d += a[s2][j] * ndu[rk + j][pk];
      }
      if (r <= pk) {
        a[s2][k] = -a[s1][k - 1] / ndu[pk + 1][r];
        d += a[s2][k] * ndu[r][pk];
      }
      ders[k][r] = d;
      std::swap(s1, s2);
    }
  }
  double factor = p;
  for (int k = 1; k <= order; ++k) {
    for (int j = 0; j <= p; ++j)
      ders[k][j] *= factor;
    factor *= p - k;
  }
}

constexpr double kBinomial[kMaxOrder + 1][kMaxOrder + 1] = {
    {1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 3, 1}};

bool Finite(const double* values, int count) {
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}

} // namespace

// ------------------------------------------------------------------ Spline

Spline Spline::Make(const char* operation, GYRBSplineData data) {
  Spline spline;
  spline._data = std::move(data);
  const int p = spline.Degree();
  const int count = spline._data.GetControlPointCount();
  if (p < 1 || p > GYRBSplineMaxDegree)
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the degree %d is not within 1..%d", p,
                       GYRBSplineMaxDegree);
  if (count < p + 1)
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "%d control points are too few for degree %d", count,
                       p);
  const long expected = spline.Periodic() ? count + 1L : count + p + 1L;
  if (spline._data.GetKnotCount() != expected)
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation,
                       "%d knots given, %ld expected for %d control points%s", spline._data.GetKnotCount(),
                       expected, count, spline.Periodic() ? " (periodic)" : "");
  const std::vector<double>& weights = spline._data.Weights();
  if (!weights.empty() && static_cast<int>(weights.size()) != count)
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "%d weights given for %d control points",
                       static_cast<int>(weights.size()), count);
  for (int i = 0; i < static_cast<int>(weights.size()); ++i)
    if (!(weights[i] > 0.0) || !std::isfinite(weights[i]))
      GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the weight %d (%g) is not positive and finite",
                         i + 1, weights[i]);
  spline.BuildOpenForm();
  spline.CheckKnots(operation);
  spline.CheckPoles(operation);
  return spline;
}

void Spline::BuildOpenForm() {
  const int p = Degree(), dim = Dimension(), m = _data.GetControlPointCount();
  const std::vector<double>& t = _data.Knots();
  const std::vector<double>& xyz = _data.Coordinates();
  const int poles = Periodic() ? m + p : m;
  if (Periodic()) {
    const double period = t[m] - t[0];
    _knots.resize(Ix(m) + Ix(2 * p + 1));
    for (int i = -p; i <= m + p; ++i) {
      double knot = i < 0 ? t[i + m] - period : i > m ? t[i - m] + period : t[i];
      _knots[Ix(i + p)] = knot;
    }
  } else {
    _knots.assign(t.begin(), t.end());
  }
  _poles.resize(Ix(poles, dim + 1));
  for (int j = 0; j < poles; ++j) {
    int source = j < m ? j : j - m; // the repeated ones: p < m
    double w = _data.GetWeight(source + 1);
    for (int c = 0; c < dim; ++c)
      _poles[Ix(j, dim + 1, c)] = w * xyz[Ix(source, dim, c)];
    _poles[Ix(j, dim + 1, dim)] = w;
  }
  _low = _knots[Ix(p)];
  _high = _knots[Ix(poles)];
}

void Spline::CheckKnots(const char* operation) const {
  const std::vector<double>& given = _data.Knots();
  for (std::size_t i = 0; i < given.size(); ++i) {
    if (!std::isfinite(given[i]))
      GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the knot %zu (%g) is not finite", i + 1,
                         given[i]);
    if (i > 0 && given[i] < given[i - 1])
      GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the knots %zu and %zu decrease (%.17g, %.17g)", i,
                         i + 1, given[i - 1], given[i]);
  }
  if (!(_low < _high) || !std::isfinite(_high - _low))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the knots leave an empty range [%g, %g]", _low,
                       _high);
  // A knot inside the range (for a periodic spline: any knot) repeated more than the degree would cut the
  // curve in two; more than degree + 1 at an end would leave a control point without any effect.
  const int p = Degree();
  for (std::size_t i = 0; i < _knots.size();) {
    std::size_t j = i;
    while (j < _knots.size() && _knots[j] == _knots[i])
      ++j;
    const bool inner = Periodic() || (_knots[i] > _low && _knots[i] < _high);
    const long allowed = inner ? p : p + 1L;
    if (static_cast<long>(j - i) > allowed)
      GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation,
                         "the knot %g is repeated %zu times, more than %ld: %s", _knots[i], j - i, allowed,
                         inner ? "the curve would break" : "a control point would have no effect");
    i = j;
  }
}

void Spline::CheckPoles(const char* operation) const {
  const int p = Degree(), dim = Dimension(), stride = dim + 1;
  const int poles = static_cast<int>(_poles.size()) / stride;
  const std::vector<double>& xyz = _data.Coordinates();
  for (int i = 0; i < _data.GetControlPointCount(); ++i)
    if (!Finite(&xyz[Ix(i, dim)], dim) || !Finite(&_poles[Ix(i, stride)], stride))
      GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation,
                         "the control point %d is not finite (weighted too)", i + 1);
  bool onePlace = true;
  for (std::size_t i = Ix(dim); i < xyz.size() && onePlace; ++i)
    onePlace = xyz[i] == xyz[i % Ix(dim)];
  if (onePlace)
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the control points are all at one place: a point");
  // The first derivative's control points, p (Q[j + 1] - Q[j]) / (K[j + p + 1] - K[j + 1]), must stay finite.
  for (int j = 0; j + 1 < poles; ++j) {
    double step = _knots[Ix(j + p + 1)] - _knots[Ix(j + 1)];
    if (!(step > 0.0)) continue;
    for (int c = 0; c < stride; ++c) {
      double difference = _poles[Ix(j + 1, stride, c)] - _poles[Ix(j, stride, c)];
      if (!std::isfinite(p * difference / step))
        GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation,
                           "the knots %.17g and %.17g are too close for the control points they join",
                           _knots[Ix(j + 1)], _knots[Ix(j + p + 1)]);
    }
  }
}

int Spline::Span(double t) const noexcept {
  const int p = Degree();
  const int n = static_cast<int>(_poles.size()) / (Dimension() + 1) - 1;
  const GYRVector<double>& K = _knots;
  auto at = [&K](int i) { return K[Ix(i)]; };
  if (t >= at(n + 1)) {
    int s = n;
    while (s > p && !(at(s) < at(s + 1)))
      --s;
    return s;
  }
  if (t <= at(p)) {
    int s = p;
    while (s < n && !(at(s) < at(s + 1)))
      ++s;
    return s;
  }
  return static_cast<int>(std::upper_bound(K.begin() + p + 1, K.begin() + n + 1, t) - K.begin()) - 1;
}

void Spline::Eval(double t, int order, double out[4][3]) const noexcept {
  const int p = Degree(), dim = Dimension(), stride = dim + 1;
  if (Periodic()) {
    const double period = _high - _low;
    if (t < _low || t >= _high) t = _low + std::fmod(t - _low, period);
    if (t < _low) t += period;
  } else {
    t = std::fmin(std::fmax(t, _low), _high);
  }
  const int span = Span(t);
  const int q = std::min(order, p);
  double N[kMaxOrder + 1][kSize];
  BasisDerivatives(_knots.data(), span, t, p, q, N);
  double h[kMaxOrder + 1][4] = {};
  for (int k = 0; k <= q; ++k)
    for (int j = 0; j <= p; ++j) {
      const double* pole = &_poles[Ix(span - p + j, stride)];
      for (int c = 0; c < stride; ++c)
        h[k][c] += N[k][j] * pole[c];
    }
  const bool rational = _data.IsRational() != 0;
  for (int k = 0; k <= order; ++k)
    for (int c = 0; c < dim; ++c) {
      double value = h[k][c];
      if (rational) {
        for (int i = 1; i <= k; ++i)
          value -= kBinomial[k][i] * h[i][dim] * out[k - i][c];
        value /= h[0][dim];
      }
      out[k][c] = value;
    }
}

void Spline::AppendKnots(double t0, double t1, std::vector<double>& cuts) const {
  auto add = [&cuts, t0](double knot) {
    if (knot > t0 && (cuts.empty() || knot > cuts.back())) cuts.push_back(knot);
  };
  if (!Periodic()) {
    for (double knot : _knots)
      if (knot < t1) add(knot);
    return;
  }
  const std::vector<double>& t = _data.Knots();
  const double period = _high - _low;
  for (double turn = std::floor((t0 - _low) / period);; turn += 1.0)
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
      double knot = t[i] + turn * period;
      if (knot >= t1) return;
      add(knot);
    }
}

void Spline::WidenBox(double* box) const noexcept {
  const int dim = Dimension();
  for (int i = 1; i <= _data.GetControlPointCount(); ++i)
    for (int c = 0; c < dim; ++c) {
      double x = _data.GetCoordinate(i, c);
      double* range = box + Ix(c, 2);
      range[0] = std::fmin(range[0], x);
      range[1] = std::fmax(range[1], x);
    }
}

// ------------------------------------------------------------------ fitting

namespace {

struct FitPoints {
  int dim;
  const double* q;
  const double* At(int k) const { return q + Ix(k, dim); }
  double Distance(int a, int b) const {
    double gap[3] = {0.0, 0.0, 0.0};
    for (int c = 0; c < dim; ++c)
      gap[c] = At(b)[c] - At(a)[c];
    return NormOf(gap, dim);
  }
};

// Derivative at the middle point b of the parabola through a, b, c, reached at steps h0 (a to b) and h1 (b to
// c).
void ParabolaSlope(int dim, const double* a, const double* b, const double* c, double h0, double h1,
                   double* out) {
  for (int i = 0; i < dim; ++i)
    out[i] = (h1 * (b[i] - a[i]) / h0 + h0 * (c[i] - b[i]) / h1) / (h0 + h1);
}

// Derivative at the end point a of the parabola through a, b, c, reached at steps h1 (a to b) and h2 (b to
// c), pointing from a towards b (Bessel's end condition).
void EndDerivative(int dim, const double* a, const double* b, const double* c, double h1, double h2,
                   double* out) {
  for (int i = 0; i < dim; ++i) {
    double d1 = (b[i] - a[i]) / h1, d2 = (c[i] - b[i]) / h2;
    out[i] = ((2.0 * h1 + h2) * d1 - h1 * d2) / (h1 + h2);
  }
}

void GivenTangent(const char* operation, const char* which, int dim, const double* tangent, double length,
                  double* out) {
  const double norm = NormOf(tangent, dim);
  if (!Finite(tangent, dim) || !(norm > 0.0) || !std::isfinite(norm))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the %s tangent is zero or not finite", which);
  for (int c = 0; c < dim; ++c)
    out[c] = tangent[c] / norm * length;
}

} // namespace

GYRBSplineData FitCubic(const char* operation, int dim, int count, const double* fitPoints,
                        const double* startTangent, const double* endTangent, GYRBSplineFit spacing) {
  if (count < 2)
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "%d fit points are too few (2 at least)", count);
  if (spacing != GYRBSplineFitChord && spacing != GYRBSplineFitSquareRoot && spacing != GYRBSplineFitUniform)
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the spacing %d is none of the GYRBSplineFit values",
                       static_cast<int>(spacing));
  const FitPoints Q{dim, fitPoints};
  const int n = count - 1;
  for (int k = 0; k <= n; ++k)
    if (!Finite(Q.At(k), dim))
      GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the fit point %d is not finite", k + 1);
  // Parameters u[0] = 0 < u[1] < ... < u[n] = 1, and the total chord length.
  std::vector<double> u(Ix(count), 0.0);
  double length = 0.0;
  for (int k = 0; k < n; ++k) {
    double d = Q.Distance(k, k + 1);
    if (!(d > 0.0) || !std::isfinite(d))
      GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the fit points %d and %d are %s", k + 1, k + 2,
                         d > 0.0 ? "too far apart" : "the same point");
    length += d;
    double step = spacing == GYRBSplineFitChord ? d : spacing == GYRBSplineFitSquareRoot ? std::sqrt(d) : 1.0;
    u[Ix(k + 1)] = u[Ix(k)] + step;
  }
  if (!std::isfinite(length))
    GYR_MODELER_RAISEF(GYRModelerErrBadInput, operation, "the fit points lie too far apart");
  for (double& value : u)
    value /= u.back();
  u.back() = 1.0;
  auto step = [&u](int k) { return u[Ix(k + 1)] - u[Ix(k)]; };

  double d0[3] = {}, dn[3] = {};
  if (startTangent) GivenTangent(operation, "start", dim, startTangent, length, d0);
  if (endTangent) GivenTangent(operation, "end", dim, endTangent, length, dn);
  const bool closed = !startTangent && !endTangent && n >= 2 && Q.Distance(0, n) <= 1e-12 * length;
  if (closed) {
    ParabolaSlope(dim, Q.At(n - 1), Q.At(0), Q.At(1), step(n - 1), step(0), d0);
    std::copy(d0, d0 + dim, dn);
  } else {
    // Two points alone: the chord, so that without tangents the curve is the straight segment at even speed.
    if (!startTangent && n == 1) std::transform(Q.At(1), Q.At(1) + dim, Q.At(0), d0, std::minus<double>());
    if (!endTangent && n == 1) std::copy(d0, d0 + dim, dn);
    if (!startTangent && n >= 2) EndDerivative(dim, Q.At(0), Q.At(1), Q.At(2), step(0), step(1), d0);
    if (!endTangent && n >= 2) {
      EndDerivative(dim, Q.At(n), Q.At(n - 1), Q.At(n - 2), step(n - 1), step(n - 2), dn);
      for (int c = 0; c < dim; ++c)
        dn[c] = -dn[c]; // the parabola's slope at the end, taken the curve's way
    }
  }

  // Clamped cubic whose inner knots are the fit parameters: n + 3 control points, P[0] = Q[0], P[n + 2] =
  // Q[n], P[1] and P[n + 1] from the end derivatives, the others from the rows C(u[k]) = Q[k], 0 < k < n.
  std::vector<double> knots(Ix(n) + 7, 0.0);
  for (int k = 1; k < n; ++k)
    knots[Ix(k + 3)] = u[Ix(k)];
  for (int k = n + 3; k <= n + 6; ++k)
    knots[Ix(k)] = 1.0;
  const int poles = n + 3;
  std::vector<double> P(Ix(poles, dim), 0.0);
  auto pole = [&P, dim](int j) { return &P[Ix(j, dim)]; };
  for (int c = 0; c < dim; ++c) {
    pole(0)[c] = Q.At(0)[c];
    pole(1)[c] = Q.At(0)[c] + u[1] / 3.0 * d0[c];
    pole(n + 1)[c] = Q.At(n)[c] - (1.0 - u[Ix(n - 1)]) / 3.0 * dn[c];
    pole(n + 2)[c] = Q.At(n)[c];
  }
  // Tridiagonal rows a P[k] + b P[k + 1] + c P[k + 2] = Q[k] for the unknowns P[2..n], solved by elimination
  // without pivoting (the matrix of a cubic collocated at its knots is totally positive).
  std::vector<double> upper(Ix(n), 0.0);
  for (int k = 1; k < n; ++k) {
    double N[kMaxOrder + 1][kSize];
    BasisDerivatives(knots.data(), k + 3, u[Ix(k)], 3, 0, N);
    double a = N[0][0], b = N[0][1], cc = N[0][2];
    double* x = pole(k + 1);
    for (int c = 0; c < dim; ++c) {
      x[c] = Q.At(k)[c];
      if (k == n - 1) x[c] -= cc * pole(n + 1)[c];
      x[c] -= a * pole(k)[c]; // P[1] is known; for k > 1 this is the eliminated row above
    }
    double pivot = b - (k > 1 ? a * upper[Ix(k - 1)] : 0.0);
    upper[Ix(k)] = k < n - 1 ? cc / pivot : 0.0;
    for (int c = 0; c < dim; ++c)
      x[c] /= pivot;
  }
  for (int k = n - 2; k >= 1; --k)
    for (int c = 0; c < dim; ++c)
      pole(k + 1)[c] -= upper[Ix(k)] * pole(k + 2)[c];
  return GYRBSplineData(dim, 3, 0, std::move(knots), std::move(P), {});
}

} // namespace gyrmodeler
