// GYRBody.h - a topological body: domains of cells, made in a factory, finished once.
//
// A body is built with CreateDomain, CreateVertex, the domains' AddCell and
// AddDomain, then finished with Completed; after that it takes no change
// (GYRModelerErrState). The body owns what it created: removing it through its
// container (GetContainer, then Remove) removes its domains, cells and the
// geometry they own, never the caller's curves, surfaces or points that its
// cells only use.
#pragma once
#include <string>
#include <vector>

#include "GYRContainer.h"
#include "GYRContainerAllocator.h"
#include "GYRDomain.h"
#include "GYRGeometry.h"
#include "GYRRefList.h"
#include "GYRVertex.h"

class GYRBody : public GYRGeometry {
public:
  int IsATypeOf(unsigned int typeId) const noexcept override;
  void GetRecordData(std::string& kind, std::vector<double>& values) const override;

  // Fault point. A new domain of the body (not yet added): dimension 0, 1 or 2,
  // or -1 for that of its first cell; null when the class allocation yields
  // null. Another dimension raises GYRModelerErrBadInput.
  GYRDomain* CreateDomain(int dimension = -1);
  // Fault point. A new vertex of the body, without geometry; null when the
  // class allocation yields null.
  GYRVertex* CreateVertex();
  // Fault point. Adds a domain this body created (or a free one); mode is
  // accepted for callers' sake and changes nothing. A null domain, another
  // body's or one added before raises.
  void AddDomain(GYRDomain* domain, int mode);
  // Fault point. Finishes the body. With check, every added domain must hold a
  // cell and every vertex in them a geometry (GYRModelerErrBadInput). text and
  // data are accepted for callers' sake. A second call raises GYRModelerErrState.
  void Completed(bool check, const char* text, void* data);
  // The factory that holds the body (never null while the factory lives); the
  // arguments are accepted for callers' sake. Not a fault point.
  GYRContainer* GetContainer(bool withParents, int level) const noexcept;

  int IsCompleted() const noexcept { return _completed ? 1 : 0; }
  int GetDomainCount() const noexcept { return static_cast<int>(_domains.size()); }
  // From 1; null outside 1..GetDomainCount().
  GYRDomain* GetDomain(int index) const noexcept;
  // Cells of the given dimension in the added domains.
  int GetCellCount(int dimension) const noexcept;
  // The kind and flags given at creation.
  int GetKind() const noexcept { return _kind; }
  int GetFlags() const noexcept { return _flags; }
  // The name given at creation ("" for null).
  const char* GetName() const noexcept { return _name.c_str(); }

private:
  friend class GYRGeoFactory;
  friend class GYRModelerBuilder;
  GYRBody(int kind, const char* name, int flags);
  ~GYRBody() override;
  const char* KindName() const noexcept override { return "GYRBody"; }
  GYRGeometry** OwnedRing() noexcept override { return &_lastOwned; }
  void CheckOpen(const char* operation) const;

  GYRGeometry* _lastOwned = nullptr;
  int _kind;
  int _flags;
  std::string _name;
  GYRRefList<GYRDomain> _domains;
  bool _completed = false;
};
