// GYRCurve.h - curves of 3D space: limits, evaluation, and what lengths are measured on.
//
// A curve is parametrised over its limits [low, high]. Eval gives the point and
// derivatives at a global parameter. A line evaluates anywhere (its extension);
// every other kind refuses a parameter outside its limits (by more than
// 1e-12 of the range's scale) with GYRModelerErrOutOfLimits. GetLimits,
// SetLimits and Eval are fault points (GYRModelerFaults.h).
#pragma once
#include <vector>

#include "GYRCrvEvalCommand.h"
#include "GYRCrvLimits.h"
#include "GYRCrvParam.h"
#include "GYRGeometry.h"
#include "GYRMathPoint.h"
#include "GYRMathVector.h"

class GYRCurve : public GYRGeometry {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;

  // The current limits; low and high carry index 1 and local values equal to the global ones.
  void GetLimits(GYRCrvLimits& limits) const;
  // Trims (or extends) the curve. Raises GYRModelerErrBadInput for an unset
  // record, low >= high, a non-finite end on a kind other than a line, an
  // angular range wider than one turn, or limits outside the knots of a
  // B-spline that is not periodic (a periodic one takes any range up to its period).
  void SetLimits(const GYRCrvLimits& limits);
  // Fills the outputs the command asks for; each of them must be non-null
  // (GYRModelerErrNullArgument otherwise); the others are left untouched.
  void Eval(const GYRCrvParam& param, GYRCrvEvalCommand command, GYRMathPoint* point,
            GYRMathVector* d1 = nullptr, GYRMathVector* d2 = nullptr, GYRMathVector* d3 = nullptr) const;

  // Inspection, never failing: the current limits as numbers.
  double GetLowParam() const noexcept { return _low; }
  double GetHighParam() const noexcept { return _high; }

protected:
  GYRCurve(double low, double high) noexcept : _low(low), _high(high) {}

  // The kind's evaluation at t; a null output is not wanted.
  virtual void EvalAt(double t, GYRMathPoint* point, GYRMathVector* d1, GYRMathVector* d2,
                      GYRMathVector* d3) const = 0;
  // True for kinds that evaluate beyond their limits.
  virtual bool Extends() const noexcept { return false; }
  // The widest range of parameters the kind accepts as limits (beyond it: refused).
  virtual double MaxRange() const noexcept;
  // Length between t0 <= t1 in closed form, when the kind has one.
  virtual bool ExactLength(double t0, double t1, double& length) const;
  // |C'(t)|, integrated where there is no closed form.
  virtual double Speed(double t) const;
  // Width of the pieces the integration starts from (0: the whole range).
  virtual double PanelWidth() const noexcept { return 0.0; }
  // Appends, increasing, the parameters strictly between t0 < t1 where the integration's pieces start:
  // the multiples of PanelWidth, or where the kind is less smooth (a spline's knots).
  virtual void AppendBreaks(double t0, double t1, std::vector<double>& cuts) const;
  // False for limits [low, high] the kind cannot take beyond MaxRange (a spline's outside its knots).
  virtual bool AcceptsLimits(double low, double high) const noexcept;

  // Raises GYRModelerErrOutOfLimits unless t may be evaluated.
  void CheckParam(const char* operation, double t) const;

private:
  friend class GYRDynMassProperties1D;
  friend class GYRModelerBuilder;
  double _low;
  double _high;
};
