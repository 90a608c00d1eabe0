// XlatorStrToolsTestObjects.h - the made-up objects the formatter texts are written for.
//
// TestCurve(): a curve named "TestCurve", of neither special kind, tag 57 and
// reference value 2 (its factory's reference and one held here).
// OfType3420004(): an ellipse, which also answers 0x3410004; OfType3410004(): a
// circle, which answers 0x3410004 only. All live as long as this object.
#pragma once
#include "GYRGeoFactory.h"
#include "GYRMathPoint.h"
#include "GYRMathVector.h"

namespace gyrtest {

class XlatorStrToolsTestObjects {
public:
  XlatorStrToolsTestObjects() {
    _factory.SetNextTag(57);
    _curve = _factory.CreateLine(GYRMathPoint(0, 0, 0), GYRMathPoint(1, 0, 0));
    _curve->SetTypeName("TestCurve");
    _curve->AddRef();
    const GYRMathPoint center(0, 0, 0);
    const GYRMathVector normal(0, 0, 1), xAxis(1, 0, 0);
    _ellipse = _factory.CreateEllipse(center, normal, xAxis, 2, 1, 0, 1);
    _circle = _factory.CreateCircle(center, normal, xAxis, 1, 0, 1);
  }
  ~XlatorStrToolsTestObjects() { _curve->Release(); }
  XlatorStrToolsTestObjects(const XlatorStrToolsTestObjects&) = delete;
  XlatorStrToolsTestObjects& operator=(const XlatorStrToolsTestObjects&) = delete;

  GYRGeometry* TestCurve() const { return _curve; }
  GYRGeometry* OfType3420004() const { return _ellipse; }
  GYRGeometry* OfType3410004() const { return _circle; }

private:
  GYRGeoFactory _factory;
  GYRGeometry* _curve = nullptr;
  GYRGeometry* _ellipse = nullptr;
  GYRGeometry* _circle = nullptr;
};

} // namespace gyrtest
