// GYRModelerQuadrature.h - the modeler's own integration: adaptive Gauss-Kronrod (10, 21) over given pieces.
//
// Not for callers. Lengths (GYRMassProperties1D.cpp) and face areas
// (GYRPlanarFace.cpp) integrate with it. Each piece is a 10-point
// Gauss-Legendre rule whose error is estimated by its 21-point Kronrod
// extension; the piece with the largest error is halved until the errors add
// up to at most 1e-12 of the integral of |f|, or a piece cap is reached.
#pragma once
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace gyrmodeler {

namespace quadrature {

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
// Pieces at most: this many, or kPiecesPerCut for each piece the caller starts from, whichever is more.
constexpr std::size_t kMaxPieces = 200;
constexpr std::size_t kPiecesPerCut = 8;

struct Piece {
  double a, b, value, error, magnitude; // magnitude: the integral of |f|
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
  return {a, b, resk * half, error, resabs};
}

} // namespace quadrature

// Appends to cuts the multiples of width strictly between t0 and t1 (nothing for width 0).
inline void AppendPanelCuts(double t0, double t1, double width, std::vector<double>& cuts) {
  if (!(width > 0.0)) return;
  for (double k = std::floor(t0 / width) + 1.0; k * width < t1; k += 1.0)
    if (k * width > t0) cuts.push_back(k * width);
}

// Integral of f from cuts.front() to cuts.back(), starting from the pieces between consecutive cuts
// (increasing), refined where the error is largest.
template <class F>
double Integrate(const F& f, const std::vector<double>& cuts, int& evaluations) {
  using namespace quadrature;
  std::vector<Piece> pieces;
  pieces.reserve(cuts.size());
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
    if (cuts[i + 1] > cuts[i]) pieces.push_back(Kronrod(f, cuts[i], cuts[i + 1], evaluations));
  const std::size_t cap = std::max(kMaxPieces, kPiecesPerCut * pieces.size());
  auto byError = [](const Piece& x, const Piece& y) { return x.error < y.error; };
  std::make_heap(pieces.begin(), pieces.end(), byError);
  for (;;) {
    double value = 0.0, error = 0.0, magnitude = 0.0;
    for (const Piece& p : pieces) {
      value += p.value;
      error += p.error;
      magnitude += p.magnitude;
    }
    if (pieces.empty() || error <= kRelative * magnitude || pieces.size() >= cap) return value;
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

} // namespace gyrmodeler
