// GYRBSplineFit.h - how a B-spline through fit points spaces its parameters.
//
// GYRGeoFactory::CreateBSplineCurveThrough and CreatePBSplineCurveThrough make
// a cubic through the fit points; fit point k is reached at the parameter u[k],
// u[0] = 0 and u[n] = 1, the steps between them growing with the distance d
// between consecutive fit points as this choice says.
#pragma once

enum GYRBSplineFit : int {
  GYRBSplineFitChord = 0,      // steps as d: the chord-length spacing, the usual one of drawings
  GYRBSplineFitSquareRoot = 1, // steps as the square root of d (centripetal)
  GYRBSplineFitUniform = 2     // equal steps
};
