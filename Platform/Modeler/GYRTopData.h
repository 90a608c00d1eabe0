// GYRTopData.h - the context handed to the topological operators.
//
// It carries the relative tolerance the operators join geometry with: two ends
// meet when they are closer than the tolerance times the model size, the
// diagonal of the box around the ends and middles of the curves involved, so
// that a model joins alike at every scale. The operators accept a null
// GYRTopData and then use the default, 1e-6.
#pragma once

class GYRTopData {
public:
  GYRTopData() = default;
  double GetRelativeTolerance() const noexcept { return _tolerance; }
  // A value that is not positive and finite keeps the current one.
  void SetRelativeTolerance(double tolerance) noexcept;

private:
  double _tolerance = 1e-6;
};
