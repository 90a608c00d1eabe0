// GYRCreateVertex.h - makes a finished body of one vertex on a point.
#pragma once
#include "GYRBody.h"
#include "GYRPoint.h"

class GYRGeoFactory;
class GYRTopData;

// Fault point. A finished body with one domain (dimension 0) holding one vertex
// whose geometry is the point (used, not owned: removing the body leaves the
// point). topData may be null. Raises GYRModelerErrNullArgument for a null
// factory or point, GYRModelerErrBadInput for a point of another factory,
// GYRModelerErrNoMemory when a class allocation yields null (nothing is left behind).
GYRBody* GYRCreateVertex(GYRGeoFactory* factory, GYRTopData* topData, GYRPoint* point);
