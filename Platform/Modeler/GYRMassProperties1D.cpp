// GYRMassProperties1D.cpp - curve lengths: closed forms, else adaptive Gauss-Kronrod (10, 21).
#include <algorithm>
#include <cmath>
#include <vector>

#include "GYRDynCreateMassProperties1D.h"
#include "GYRModelerBuilder.h"
#include "GYRModelerQuadrature.h"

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
  std::vector<double> cuts{t0};
  curve->AppendBreaks(t0, t1, cuts);
  cuts.push_back(t1);
  return gyrmodeler::Integrate([curve](double t) { return curve->Speed(t); }, cuts, _evaluations);
}
