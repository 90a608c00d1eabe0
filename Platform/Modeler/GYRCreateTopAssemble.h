// GYRCreateTopAssemble.h - the assemble operator: one body made of copies of several bodies' domains.
//
// The new body holds, for each input body in list order, a copy of each of its
// domains with new cells on the same curves and surfaces (vertex points are
// copied), so the input bodies may be removed afterwards.
#pragma once
#include "GYRContainerAllocator.h"

#include "GYRListPtrGYRBody.h"
#include "GYRTopOperator.h"

class GYRTopAssemble : public GYRTopOperator {
public:
  ~GYRTopAssemble() override;

private:
  friend GYRTopAssemble* GYRCreateTopAssemble(GYRGeoFactory*, GYRTopData*, GYRListPtrGYRBody*);
  GYRTopAssemble(GYRGeoFactory* factory, GYRTopData* topData, const GYRListPtrGYRBody& bodies);
  void Build() override;

  GYRVector<GYRGeometryRef<GYRBody>> _bodies;
};

// Fault point, operator creation. Raises GYRModelerErrNullArgument for a null
// factory, list or list entry, GYRModelerErrBadInput for an empty list (an
// assemble of nothing), a body of another factory or not finished. Gives null
// when FailNextOperatorCreation is on.
GYRTopAssemble* GYRCreateTopAssemble(GYRGeoFactory* factory, GYRTopData* topData, GYRListPtrGYRBody* bodies);
