// GYRMassProperties1D.cpp - curve lengths: closed forms, else adaptive Gauss-Kronrod (10, 21).
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "GYRDynCreateMassProperties1D.h"
#include "GYRModelerBuilder.h"

namespace {

// Kronrod nodes of the (10, 21) pair (descending, the last the centre) and weights; Gauss weights
// of the odd Kronrod nodes.
constexpr int kNodes = 10;
constexpr double xgk[kNodes + 1] = {0.995657163025808080735527280689003,
                                    0.973906528517171720077964012084452,
                                    0.930157491355708226001207180059508,
                                    0.865063366688984510732096688423493,
                                    0.780817726586416897063717578345042,
                                    0.679409568299024406234327365114874,
                                    0.562757134668604683339000099272694,
                                    0.433395394129247190799265943165784,
                                    0.294392862701460198131126603103866,
                                    0.148874338981631210884826001129720,
                                    0.0};
constexpr double wgk[kNodes + 1] = {0.011694638867371874278064396062192, 0.032558162307964727478818972459390,
                                    0.054755896574351996031381300244580, 0.075039674810919952767043140916190,
                                    0.093125454583697605535065465083366, 0.109387158802297641899210590325805,
                                    0.123491976262065851077600525356956, 0.134709217311473325928054001771707,
                                    0.142775938577060080797094273138717, 0.147739104901338491374841515972068,
                                    0.149445554002916905664936468389821};
constexpr double wg[kNodes / 2] = {0.066671344308688137593568809893332, 0.149451349150580593145776339657697,
                                   0.219086362515982043995534934228163, 0.269266719309996355091226921569469,
                                   0.295524224714752870173892994651338};

// Relative accuracy asked of the integration, kept below the 1e-12 promised.
constexpr double kRelative = 1e-12;
constexpr int kMaxPieces = 200;

struct Piece {
  double a, b, value, error;
};

template <class F>
Piece Kronrod(const F& f, double a, double b, int& evaluations) {
  double centre = 0.5 * (a + b);
  double half = 0.5 * (b - a);
  double fc = f(centre);
  double resk = fc * wgk[kNodes];
  double resg = 0.0;
  double fv1[kNodes], fv2[kNodes];
  for (int j = 0; j < kNodes; ++j) {
    double dx = half * xgk[j];
    fv1[j] = f(centre - dx);
    fv2[j] = f(centre + dx);
    resk += wgk[j] * (fv1[j] + fv2[j]);
    if (j % 2 == 1) resg += wg[j / 2] * (fv1[j] + fv2[j]);
  }
  evaluations += 2 * kNodes + 1;
  double mean = 0.5 * resk;
  double resasc = wgk[kNodes] * std::fabs(fc - mean);
  double resabs = wgk[kNodes] * std::fabs(fc);
  for (int j = 0; j < kNodes; ++j) {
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

// Integral of f over [t0, t1] from pieces no wider than width (0: one piece), refined where the error is
// largest.
template <class F>
double Integrate(const F& f, double t0, double t1, double width, int& evaluations) {
  std::vector<double> cuts{t0};
  if (width > 0.0)
    for (double k = std::floor(t0 / width) + 1.0; k * width < t1; k += 1.0)
      if (k * width > t0) cuts.push_back(k * width);
  cuts.push_back(t1);
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
    pieces.push_back(Kronrod(f, cuts[i], cuts[i + 1], evaluations));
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
