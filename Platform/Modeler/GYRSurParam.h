// GYRSurParam.h - a parameter on a surface (u, v), a plain value record.
//
// Like GYRCrvParam in each direction: the global u and v are what surfaces
// evaluate at; a local value and an index (from 1) per direction name the patch.
// Every surface of this modeler has one patch: index 1, local equal to global,
// unless a caller sets them otherwise.
#pragma once

class GYRSurParam {
public:
  GYRSurParam() = default;
  GYRSurParam(double u, double v) : _u(u), _v(v), _localU(u), _localV(v) {}

  double GetParamU() const noexcept { return _u; }
  double GetParamV() const noexcept { return _v; }
  double GetLocalU() const noexcept { return _localU; }
  double GetLocalV() const noexcept { return _localV; }
  int GetIndexU() const noexcept { return _indexU; }
  int GetIndexV() const noexcept { return _indexV; }

  // Global and local values, indices 1.
  void SetParam(double u, double v) noexcept;
  // The local values and indices, the global values unchanged.
  void SetLocal(double localU, int indexU, double localV, int indexV) noexcept;

private:
  double _u = 0.0;
  double _v = 0.0;
  double _localU = 0.0;
  double _localV = 0.0;
  int _indexU = 1;
  int _indexV = 1;
};
