// GYRMassProperties1D.cpp - curve lengths: closed forms, else adaptive Gauss-Kronrod (7, 15).
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "GYRDynCreateMassProperties1D.h"
#include "GYRModelerBuilder.h"

namespace {

// Kronrod nodes (descending, the last the centre) and weights; Gauss weights of the odd Kronrod nodes.
constexpr double xgk[8] = {0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                           0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                           0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                           0.207784955007898467600689403773245, 0.0};
constexpr double wgk[8] = {0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
                           0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
                           0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
                           0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
constexpr double wg[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                          0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

// Relative accuracy asked of the integration, kept below the 1e-12 promised.
constexpr double kRelative = 1e-13;
constexpr int kMaxPieces = 200;

struct Piece {
  double a, b, value, error;
};

template <class F>
Piece Kronrod(const F& f, double a, double b, int& evaluations) {
  double centre = 0.5 * (a + b);
  double half = 0.5 * (b - a);
  double fc = f(centre);
  double resk = fc * wgk[7];
  double resg = fc * wg[3];
  double fv1[7], fv2[7];
  for (int j = 0; j < 7; ++j) {
    double dx = half * xgk[j];
    fv1[j] = f(centre - dx);
    fv2[j] = f(centre + dx);
    resk += wgk[j] * (fv1[j] + fv2[j]);
    if (j % 2 == 1) resg += wg[j / 2] * (fv1[j] + fv2[j]);
  }
  evaluations += 15;
  double mean = 0.5 * resk;
  double resasc = wgk[7] * std::fabs(fc - mean);
  double resabs = wgk[7] * std::fabs(fc);
  for (int j = 0; j < 7; ++j) {
    resasc += wgk[j] * (std::fabs(fv1[j] - mean) + std::fabs(fv2[j] - mean));
    resabs += wgk[j] * (std::fabs(fv1[j]) + std::fabs(fv2[j]));
  }
  resasc *= std::fabs(half);
  resabs *= std::fabs(half);
  double error = std::fabs((resk - resg) * half);
  if (resasc != 0.0 && error != 0.0) error = resasc * std::fmin(1.0, std::pow(200.0 * error / resasc, 1.5));
  error = std::fmax(error, 50.0 * DBL_EPSILON * resabs);
  return {a, b, resk * half, error};
}

// Integral of f over [t0, t1] from pieces no wider than width (0: one piece), refined where the error is largest.
template <class F>
double Integrate(const F& f, double t0, double t1, double width, int& evaluations) {
  std::vector<double> cuts{t0};
  if (width > 0.0)
    for (double k = std::floor(t0 / width) + 1.0; k * width < t1; k += 1.0)
      if (k * width > t0) cuts.push_back(k * width);
  cuts.push_back(t1);
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) pieces.push_back(Kronrod(f, cuts[i], cuts[i + 1], evaluations));
  auto byError = [](const Piece& x, const Piece& y) { return x.error < y.error; };
  std::make_heap(pieces.begin(), pieces.end(), byError);
  for (;;) {
    double value = 0.0, error = 0.0;
    for (const Piece& p : pieces) {
      value += p.value;
      error += p.error;
    }
    if (error <= kRelative * std::fabs(value) || static_cast<int>(pieces.size()) >= kMaxPieces) return value;
    std::pop_heap(pieces.begin(), pieces.end(), byError);
    Piece worst = pieces.back();
    pieces.pop_back();
    double middle = 0.5 * (worst.a + worst.b);
    if (!(middle > worst.a && middle < worst.b)) return value; // no finer piece is representable
    pieces.push_back(Kronrod(f, worst.a, middle, evaluations));
    std::push_heap(pieces.begin(), pieces.end(), byError);
    pieces.push_back(Kronrod(f, middle, worst.b, evaluations));
    std::push_heap(pieces.begin(), pieces.end(), byError);
  }
}

} // namespace

GYRDynMassProperties1D* GYRDynCreateMassProperties1D(const GYRCurve* curve) {
  static const char* const op = "GYRDynCreateMassProperties1D";
  GYRModelerFaultPoint(op);
  if (!curve) GYR_MODELER_NULL(op, "the curve");
  if (GYRModelerFaults::OperatorCreationFails()) return nullptr;
  if (!std::isfinite(curve->GetLowParam()) || !std::isfinite(curve->GetHighParam())) return nullptr;
  return new GYRDynMassProperties1D(curve);
}

double GYRDynMassProperties1D::GetLength() const {
  GYRModelerFaultPoint("GYRDynMassProperties1D::GetLength");
  return Measure(_curve->_low, _curve->_high);
}

double GYRDynMassProperties1D::GetLength(const GYRCrvParam& low, const GYRCrvParam& high) const {
  static const char* const op = "GYRDynMassProperties1D::GetLength";
  GYRModelerFaultPoint(op);
  _curve->CheckParam(op, low.GetParam());
  _curve->CheckParam(op, high.GetParam());
  return Measure(low.GetParam(), high.GetParam());
}

double GYRDynMassProperties1D::Measure(double t0, double t1) const {
  _evaluations = 0;
  if (t1 < t0) std::swap(t0, t1);
  if (t1 == t0) return 0.0;
  double length = 0.0;
  if (_curve->ExactLength(t0, t1, length)) return length;
  const GYRCurve* curve = _curve;
  return Integrate([curve](double t) { return curve->Speed(t); }, t0, t1, _curve->PanelWidth(), _evaluations);
}
