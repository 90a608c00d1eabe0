// GYRTopOperator.h - the topological operators: run once, give a body, deleted by the caller.
//
// An operator is made by GYRCreateTopWire, GYRCreateTopSkin or
// GYRCreateTopAssemble, then Run builds its body in the factory and GetResult
// hands it over. A failing Run leaves nothing in the factory. Deleting an
// operator whose result was not fetched removes that result, so a caller that
// deletes its operators leaves the factory's live-object count as it found it.
// An operator must be deleted before its factory.
#pragma once
#include "GYRBody.h"

class GYRGeoFactory;
class GYRTopData;

class GYRTopOperator {
public:
  virtual ~GYRTopOperator();
  GYRTopOperator(const GYRTopOperator&) = delete;
  GYRTopOperator& operator=(const GYRTopOperator&) = delete;

  // Fault point. Builds the finished body; raises GYRModelerErrBadInput for
  // input that cannot make one, GYRModelerErrNoMemory when a class allocation
  // yields null, GYRModelerErrState when run a second time.
  void Run();
  // Fault point. The body, handed to the caller (the operator no longer removes
  // it); null before a successful Run.
  GYRBody* GetResult();

protected:
  GYRTopOperator(GYRGeoFactory* factory, GYRTopData* topData) noexcept;
  // Builds the body; may raise, after which Run removes what was made.
  virtual void Build() = 0;
  // The relative tolerance of the context (default when none was given).
  double Tolerance() const noexcept;

  GYRGeoFactory* _factory;
  GYRTopData* _topData;
  GYRBody* _body = nullptr; // set by Build as soon as the body exists

private:
  bool _ran = false;
  bool _fetched = false;
};
