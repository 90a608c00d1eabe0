// GYRCrvParam.h - a parameter on a curve, a plain value record.
//
// The global value is what curves evaluate at. A curve may be made of arcs; the
// index names the arc (from 1) and the local value is the parameter inside it.
// Every curve of this modeler has a single arc: its parameters carry index 1 and
// a local value equal to the global one, unless a caller sets them otherwise.
#pragma once

class GYRCrvParam {
public:
  // Global and local 0, index 1.
  GYRCrvParam() = default;
  // Global and local value, index 1.
  explicit GYRCrvParam(double global) : _global(global), _local(global) {}
  GYRCrvParam(double global, double local, int index) : _global(global), _local(local), _index(index) {}

  double GetParam() const noexcept { return _global; }
  double GetLocalParam() const noexcept { return _local; }
  int GetIndex() const noexcept { return _index; }

  // Global (and local) value, index 1.
  void SetParam(double global) noexcept;
  void SetParam(double global, double local, int index) noexcept;
  // The point at ratio between a (0) and b (1): the global values are
  // interpolated; on one arc (same index) so are the local values and the index
  // is kept; across arcs the result takes the index of a and a local value equal
  // to its global value.
  void SetParam(double ratio, const GYRCrvParam& a, const GYRCrvParam& b) noexcept;

private:
  double _global = 0.0;
  double _local = 0.0;
  int _index = 1;
};
