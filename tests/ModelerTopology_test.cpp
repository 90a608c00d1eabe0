// Topology of the modeler: bodies built by hand and by the operators, removal and the live-object count.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "GYRCreateTopAssemble.h"
#include "GYRCreateTopSkin.h"
#include "GYRCreateTopWire.h"
#include "GYRCreateVertex.h"
#include "GYRGeoFactory.h"
#include "GYRTopData.h"
#include "ModelerTestSupport.h"

namespace {

class ModelerTopology : public gyrtest::ModelerFaultsReset {
protected:
  GYRGeoFactory factory;
  GYRTopData topData;

  GYRLine* Line(double x0, double y0, double x1, double y1) {
    return factory.CreateLine(GYRMathPoint(x0, y0, 0), GYRMathPoint(x1, y1, 0));
  }
  GYRPlane* Plane(double z) {
    return factory.CreatePlane(GYRMathPoint(0, 0, z), GYRMathVector(1, 0, 0), GYRMathVector(0, 1, 0));
  }
  // Runs the wire operator as a careful caller does: the body, or the error after the operator was deleted.
  GYRBody* Wire(int n, GYRCurve** curves, short* orientations = nullptr) {
    // The operator is deleted on both ways out. On success the return value is fetched before the
    // destructor runs, so the body stays; when Run raises, the destructor cleans up what was
    // begun.
    std::unique_ptr<GYRTopWire> op(GYRCreateTopWire(&factory, &topData, n, curves, nullptr, orientations));
    op->Run();
    return op->GetResult();
  }
  // Removal goes through the container that holds the body, here the factory, and takes the body's
  // domains and cells along.
  void RemoveBody(GYRBody* body) { body->GetContainer(true, 8)->Remove(body, 1); }
};

TEST_F(ModelerTopology, PointBodyBuiltByHandIsRemovedWithEverythingItHolds) {
  int before = factory.LiveObjectCount();
  GYRBody* body = factory.CreateBody(1, "Unknown", nullptr, 0);
  for (int i = 0; i < 2; ++i) {
    GYRDomain* domain = body->CreateDomain();
    GYRVertex* vertex = body->CreateVertex();
    GYRPoint* point = factory.CreatePoint(GYRMathPoint(i, 0, 0));
    GYRPointGroup* group = factory.CreatePointGroup();
    group->AddPoint(point);
    vertex->SetGeometry(group);
    domain->AddCell(vertex, 1);
    // The domain joins the body after it has received its vertex; a later test adds an empty
    // domain and fills it afterwards, so either order is accepted.
    body->AddDomain(domain, 3);
  }
  body->Completed(true, "", nullptr);
  EXPECT_EQ(body->IsCompleted(), 1);
  EXPECT_EQ(body->GetDomainCount(), 2);
  EXPECT_EQ(body->GetCellCount(0), 2);
  EXPECT_EQ(body->GetDomain(1)->GetDimension(), 0);
  // One body, and for each of the two rounds a domain, a vertex, a group and a point: 1 + 2 * 4 =
  // 9 new objects.
  EXPECT_EQ(factory.LiveObjectCount(), before + 1 + 2 * 4);
  GYRContainer* container = body->GetContainer(true, 8);
  EXPECT_EQ(container, &factory);
  container->Remove(body, 1);
  // The points go too, because their groups held them. A caller's point set directly as the
  // geometry of a vertex stays, as the test of the vertex body shows.
  EXPECT_EQ(factory.LiveObjectCount(), before);
}

TEST_F(ModelerTopology, FinishedBodyTakesNoChange) {
  GYRBody* body = factory.CreateBody(1, "Unknown", nullptr, 0);
  // Completing ends the construction: afterwards new parts are refused, and so is a second
  // completion.
  body->Completed(true, "", nullptr);
  EXPECT_MODELER_ERROR(body->CreateDomain(), GYRModelerErrState, "is finished");
  EXPECT_MODELER_ERROR(body->CreateVertex(), GYRModelerErrState, "is finished");
  EXPECT_MODELER_ERROR(body->Completed(true, "", nullptr), GYRModelerErrState, "is finished");
}

TEST_F(ModelerTopology, BodyRefusesNullAndForeignParts) {
  GYRBody* body = factory.CreateBody(1, "Unknown", nullptr, 0);
  GYRBody* other = factory.CreateBody(1, "Other", nullptr, 0);
  GYRDomain* foreign = other->CreateDomain(0);
  GYRDomain* domain = body->CreateDomain(0);
  EXPECT_MODELER_ERROR(body->AddDomain(nullptr, 3), GYRModelerErrNullArgument,
                       "GYRBody::AddDomain: the domain is null");
  EXPECT_MODELER_ERROR(body->AddDomain(foreign, 3), GYRModelerErrBadInput, "another body");
  EXPECT_MODELER_ERROR(domain->AddCell(nullptr, 1), GYRModelerErrNullArgument, "the cell is null");
  // The vertex was made by the other body and is refused, although it has not been put into any
  // domain.
  EXPECT_MODELER_ERROR(domain->AddCell(other->CreateVertex(), 1), GYRModelerErrBadInput, "already belongs");
  EXPECT_MODELER_ERROR(body->CreateDomain(3), GYRModelerErrBadInput, "dimension 3");
  GYRVertex* vertex = body->CreateVertex();
  EXPECT_MODELER_ERROR(vertex->SetGeometry(nullptr), GYRModelerErrNullArgument, "the geometry is null");
  // A line is a valid geometry object, but a vertex accepts a point or a point group.
  EXPECT_MODELER_ERROR(vertex->SetGeometry(Line(0, 0, 1, 0)), GYRModelerErrBadInput, "neither a point");
  body->AddDomain(domain, 3);
  // The vertex enters its domain without geometry, which is allowed at this stage; the gap is
  // found when the body is completed.
  domain->AddCell(vertex, 1);
  EXPECT_MODELER_ERROR(body->Completed(true, "", nullptr), GYRModelerErrBadInput, "has no geometry");
  // The refused completion left the body open, so it can still create a domain. The vertex is
  // turned down because it already sits in the first one.
  EXPECT_MODELER_ERROR(body->CreateDomain(2)->AddCell(vertex, 1), GYRModelerErrBadInput, "already belongs");
}

TEST_F(ModelerTopology, PointOfAGroupCannotJoinASecondOne) {
  GYRPoint* point = factory.CreatePoint(GYRMathPoint());
  GYRPointGroup* first = factory.CreatePointGroup();
  first->AddPoint(point);
  // Adding the same point to the same group again is no error and changes nothing, so the count
  // stays 1; a second group refuses it.
  first->AddPoint(point);
  EXPECT_EQ(first->GetPointCount(), 1);
  EXPECT_MODELER_ERROR(factory.CreatePointGroup()->AddPoint(point), GYRModelerErrBadInput, "already belongs");
  EXPECT_MODELER_ERROR(first->AddPoint(nullptr), GYRModelerErrNullArgument, "the point is null");
}

TEST_F(ModelerTopology, ClosedWireSharesItsFirstVertex) {
  // A triangle: each line ends where the next one starts, and the third returns to the origin.
  GYRCurve* curves[] = {Line(0, 0, 1, 0), Line(1, 0, 0, 1), Line(0, 1, 0, 0)};
  GYRBody* wire = Wire(3, curves);
  ASSERT_NE(wire, nullptr);
  EXPECT_EQ(wire->IsCompleted(), 1);
  ASSERT_EQ(wire->GetDomainCount(), 1);
  GYRDomain* domain = wire->GetDomain(1);
  EXPECT_EQ(domain->GetDimension(), 1);
  ASSERT_EQ(domain->GetCellCount(), 3);
  auto* first = static_cast<GYREdge*>(domain->GetCell(1));
  auto* last = static_cast<GYREdge*>(domain->GetCell(3));
  // The pointers are compared, not the positions: closing the wire must reuse the first vertex and
  // not make another at the same place.
  EXPECT_EQ(last->GetEndVertex(), first->GetStartVertex());
  EXPECT_EQ(first->GetCurve(), curves[0]);
  EXPECT_EQ(curves[0]->GetReferenceValue(11), 2) << "the factory and the edge";
  RemoveBody(wire);
  // Removing the body drops the edge's reference and leaves the factory's, so the curve lives on.
  EXPECT_EQ(curves[0]->GetReferenceValue(11), 1);
  EXPECT_TRUE(factory.Holds(curves[0])) << "the caller's curves stay";
}

TEST_F(ModelerTopology, OrientationMinusOneReversesACurve) {
  // The second line runs from x = 2 back to x = 1, so it meets the end of the first one with its
  // own end, not with its start.
  GYRCurve* curves[] = {Line(0, 0, 1, 0), Line(2, 0, 1, 0)};
  short forward[] = {1, 1};
  int before = factory.LiveObjectCount();
  EXPECT_MODELER_ERROR(Wire(2, curves, forward), GYRModelerErrBadInput, "the curves 1 and 2 do not meet");
  // A run that raises leaves nothing in the factory: the count is back at its value from before
  // the operator was created.
  EXPECT_EQ(factory.LiveObjectCount(), before);
  short reversed[] = {1, -1};
  GYRBody* wire = Wire(2, curves, reversed);
  auto* second = static_cast<GYREdge*>(wire->GetDomain(1)->GetCell(2));
  EXPECT_EQ(second->GetOrientation(), -1);
  GYRMathPoint end;
  ASSERT_TRUE(second->GetEndVertex()->GetPosition(end));
  // The end vertex follows the direction of the wire: the edge is reversed, so its end is the
  // start point of the line, at x = 2.
  EXPECT_DOUBLE_EQ(end.GetX(), 2.0);
  // One body, one domain, two edges, and three vertices with a point each make ten; the middle
  // vertex is shared, so there are three and not four.
  EXPECT_EQ(factory.LiveObjectCount(), before + 1 + 1 + 2 + 3 * 2)
      << "body, domain, edges, vertices with points";
}

TEST_F(ModelerTopology, WireJoinsWithinTheRelativeTolerance) {
  // The gap of 5e-4 is a relative 5e-7 at this size, which the default tolerance accepts.
  GYRCurve* curves[] = {Line(0, 0, 1000, 0), Line(1000 + 5e-4, 0, 1000, 50)};
  EXPECT_NE(Wire(2, curves), nullptr) << "a gap of 5e-4 in a model of about 1000";
  // At 1e-8 the allowed gap shrinks to about 1e-5, fifty times less than the actual one, so the
  // same two curves no longer join.
  topData.SetRelativeTolerance(1e-8);
  EXPECT_MODELER_ERROR(Wire(2, curves), GYRModelerErrBadInput, "do not meet");
}

// The wire joins alike at every scale: curves that meet, or miss by a ten
// millionth of the wire, are joined; a miss of a thousandth is refused; a full
// circle closes on itself.
TEST_F(ModelerTopology, WireJoinsAlikeAtEveryScale) {
  for (double s : gyrtest::kModelerScales) {
    SCOPED_TRACE(s);
    for (double miss : {0.0, 1e-7}) {
      SCOPED_TRACE(miss);
      // The miss grows with s and so stays the same fraction of the wire. A fixed tolerance would
      // join everything at 1e-300 and nothing with a miss at 1e300.
      GYRCurve* curves[] = {Line(0, 0, s, 0), Line(s + miss * s, 0, s, s)};
      GYRBody* wire = Wire(2, curves);
      ASSERT_NE(wire, nullptr);
      const GYRDomain* domain = wire->GetDomain(1);
      // The two lines form an open corner. At the tiny scales all points lie very close together,
      // and the far end must still not be merged with the start.
      EXPECT_NE(static_cast<GYREdge*>(domain->GetCell(2))->GetEndVertex(),
                static_cast<GYREdge*>(domain->GetCell(1))->GetStartVertex());
    }
    // At s = 1 the gap is 0.001, ten thousand times the miss accepted above.
    GYRCurve* apart[] = {Line(0, 0, s, 0), Line(s + 1e-3 * s, 0, s, s)};
    EXPECT_MODELER_ERROR(Wire(2, apart), GYRModelerErrBadInput, "the curves 1 and 2 do not meet");
    GYRCurve* circle[] = {factory.CreateCircle(GYRMathPoint(s, s, 0), GYRMathVector(0, 0, 1),
                                               GYRMathVector(1, 0, 0), s, 0, 2 * gyrtest::kPi)};
    GYRBody* ring = Wire(1, circle);
    ASSERT_NE(ring, nullptr);
    const auto* edge = static_cast<GYREdge*>(ring->GetDomain(1)->GetCell(1));
    // A closed curve makes a wire of one edge, whose two ends are the same vertex object.
    EXPECT_EQ(edge->GetEndVertex(), edge->GetStartVertex());
  }
}

TEST_F(ModelerTopology, WireRefusesBadInputAtCreation) {
  GYRCurve* one[] = {Line(0, 0, 1, 0)};
  // The gap sits at array index 1, and the error names it as curve 2, since the messages count
  // from 1.
  GYRCurve* withNull[] = {Line(0, 0, 1, 0), nullptr};
  short zero[] = {0};
  GYRCircle* arc =
      factory.CreateCircle(GYRMathPoint(), GYRMathVector(0, 0, 1), GYRMathVector(1, 0, 0), 1, 0, 1);
  GYRCurve* arcs[] = {arc};
  // The arc ends at angle 1, so limits up to 2 reach past the curve and are refused.
  GYRCrvLimits beyond[] = {GYRCrvLimits(0.0, 2.0)};
  // Counted after all inputs exist, so the final comparison shows that the refused creations left
  // nothing behind.
  int before = factory.LiveObjectCount();
  // The calls below never reach Run: the arguments are checked when the operator is created.
  EXPECT_MODELER_ERROR(GYRCreateTopWire(nullptr, &topData, 1, one, nullptr, nullptr),
                       GYRModelerErrNullArgument, "the factory is null");
  EXPECT_MODELER_ERROR(GYRCreateTopWire(&factory, &topData, 0, one, nullptr, nullptr), GYRModelerErrBadInput,
                       "below 1");
  EXPECT_MODELER_ERROR(GYRCreateTopWire(&factory, &topData, 1, nullptr, nullptr, nullptr),
                       GYRModelerErrNullArgument, "the curve array is null");
  EXPECT_MODELER_ERROR(GYRCreateTopWire(&factory, &topData, 2, withNull, nullptr, nullptr),
                       GYRModelerErrNullArgument, "the curve 2 is null");
  EXPECT_MODELER_ERROR(GYRCreateTopWire(&factory, &topData, 1, one, nullptr, zero), GYRModelerErrBadInput,
                       "neither 1 nor -1");
  EXPECT_MODELER_ERROR(GYRCreateTopWire(&factory, &topData, 1, arcs, beyond, nullptr), GYRModelerErrBadInput,
                       "outside those of");
  EXPECT_EQ(factory.LiveObjectCount(), before);
}

TEST_F(ModelerTopology, WireUsesGivenLimits) {
  GYRLine* line = Line(0, 0, 10, 0);
  GYRCurve* curves[] = {line};
  // On a line of length 10, the parameter 0.25 lies at x = 2.5, where the edge has to start
  // instead of at the origin.
  GYRCrvLimits limits[] = {GYRCrvLimits(0.25, 0.5)};
  std::unique_ptr<GYRTopWire> op(GYRCreateTopWire(&factory, nullptr, 1, curves, limits, nullptr));
  op->Run();
  auto* edge = static_cast<GYREdge*>(op->GetResult()->GetDomain(1)->GetCell(1));
  GYRMathPoint start;
  ASSERT_TRUE(edge->GetStartVertex()->GetPosition(start));
  EXPECT_DOUBLE_EQ(start.GetX(), 2.5);
  EXPECT_DOUBLE_EQ(edge->GetCurveLimits().GetHigh().GetParam(), 0.5);
}

TEST_F(ModelerTopology, OperatorDeletedBeforeItsResultRemovesIt) {
  GYRCurve* curves[] = {Line(0, 0, 1, 0)};
  int before = factory.LiveObjectCount();
  {
    std::unique_ptr<GYRTopWire> op(GYRCreateTopWire(&factory, &topData, 1, curves, nullptr, nullptr));
    // The result is deliberately not fetched. GetResult is what lets the body outlive its
    // operator; without that call the destructor removes it.
    op->Run();
    EXPECT_GT(factory.LiveObjectCount(), before);
  }
  EXPECT_EQ(factory.LiveObjectCount(), before);
}

TEST_F(ModelerTopology, OperatorRunsOnce) {
  GYRCurve* curves[] = {Line(0, 0, 1, 0)};
  std::unique_ptr<GYRTopWire> op(GYRCreateTopWire(&factory, &topData, 1, curves, nullptr, nullptr));
  // Before the run there is no result, and asking for it gives null instead of an error.
  EXPECT_EQ(op->GetResult(), nullptr);
  op->Run();
  EXPECT_MODELER_ERROR(op->Run(), GYRModelerErrState, "ran before");
}

TEST_F(ModelerTopology, SkinMakesOneFaceOnItsSurface) {
  GYRPlane* plane = Plane(0);
  // Without limits the face takes those of the surface, here up to 1 in the first direction.
  std::unique_ptr<GYRTopSkin> op(GYRCreateTopSkin(&factory, &topData, plane, nullptr));
  op->Run();
  GYRBody* skin = op->GetResult();
  ASSERT_EQ(skin->GetCellCount(2), 1);
  auto* face = static_cast<GYRFace*>(skin->GetDomain(1)->GetCell(1));
  EXPECT_EQ(face->GetSurface(), plane);
  EXPECT_DOUBLE_EQ(face->GetSurfaceLimits().GetUMax(), 1.0);
  EXPECT_MODELER_ERROR(GYRCreateTopSkin(&factory, &topData, nullptr, nullptr), GYRModelerErrNullArgument,
                       "GYRCreateTopSkin: the surface is null");
  // The first direction runs from 1 to 1, so it has no extent although the second is fine; one
  // such direction is enough for refusal.
  GYRSurLimits empty(1, 1, 0, 1);
  EXPECT_MODELER_ERROR(GYRCreateTopSkin(&factory, &topData, plane, &empty), GYRModelerErrBadInput, "empty");
}

TEST_F(ModelerTopology, AssembleOutlivesTheBodiesItWasMadeOf) {
  // Taken before the planes are made, which is why two objects are left at the end.
  int before = factory.LiveObjectCount();
  GYRPlane* planes[] = {Plane(0), Plane(1)};
  GYRListPtrGYRBody skins;
  for (GYRPlane* plane : planes) {
    std::unique_ptr<GYRTopSkin> op(GYRCreateTopSkin(&factory, &topData, plane, nullptr));
    op->Run();
    // Fetching the result lets each skin survive the deletion of its operator at the end of this
    // turn of the loop.
    skins.Append(op->GetResult());
  }
  std::unique_ptr<GYRTopAssemble> op(GYRCreateTopAssemble(&factory, &topData, &skins));
  op->Run();
  GYRBody* joined = op->GetResult();
  // The sources are removed while the operator still exists, so neither the joined body nor the
  // operator's destructor may depend on them. The list counts from 1.
  for (int i = 1; i <= skins.Size(); ++i)
    RemoveBody(skins[i]);
  op.reset();
  ASSERT_EQ(joined->GetDomainCount(), 2);
  EXPECT_EQ(joined->GetCellCount(2), 2);
  // The domains keep the order of the list, and the face refers to the caller's own plane, not to
  // a copy.
  EXPECT_EQ(static_cast<GYRFace*>(joined->GetDomain(2)->GetCell(1))->GetSurface(), planes[1]);
  RemoveBody(joined);
  EXPECT_EQ(factory.LiveObjectCount(), before + 2) << "only the planes are left";
}

TEST_F(ModelerTopology, AssembleCopiesVerticesAndTheirPoints) {
  GYRCurve* curves[] = {Line(0, 0, 1, 0), Line(1, 0, 1, 1)};
  GYRListPtrGYRBody bodies;
  // The two lines meet at (1, 0) and do not close, so this wire has one vertex shared by both
  // edges.
  bodies.Append(Wire(2, curves));
  bodies.Append(GYRCreateVertex(&factory, &topData, factory.CreatePoint(GYRMathPoint(5, 5, 5))));
  std::unique_ptr<GYRTopAssemble> op(GYRCreateTopAssemble(&factory, &topData, &bodies));
  op->Run();
  GYRBody* joined = op->GetResult();
  // Both sources go before the joined body is examined, so the checks below see what it holds by
  // itself.
  RemoveBody(bodies[1]);
  RemoveBody(bodies[2]);
  auto* edges = joined->GetDomain(1);
  auto* first = static_cast<GYREdge*>(edges->GetCell(1));
  auto* second = static_cast<GYREdge*>(edges->GetCell(2));
  // Copying the vertices edge by edge would give two at the corner, and the edges would no longer
  // be connected.
  EXPECT_EQ(first->GetEndVertex(), second->GetStartVertex()) << "a shared vertex stays shared";
  GYRMathPoint at;
  // The second domain comes from the vertex body, and its position has to be readable after that
  // body was removed.
  ASSERT_TRUE(static_cast<GYRVertex*>(joined->GetDomain(2)->GetCell(1))->GetPosition(at));
  EXPECT_DOUBLE_EQ(at.GetZ(), 5.0);
}

TEST_F(ModelerTopology, AssembleOfNothingIsRefused) {
  GYRListPtrGYRBody none;
  EXPECT_MODELER_ERROR(GYRCreateTopAssemble(&factory, &topData, &none), GYRModelerErrBadInput,
                       "an assemble of nothing");
  EXPECT_MODELER_ERROR(GYRCreateTopAssemble(&factory, &topData, nullptr), GYRModelerErrNullArgument,
                       "the body list is null");
  GYRListPtrGYRBody withNull;
  withNull.Append(nullptr);
  EXPECT_MODELER_ERROR(GYRCreateTopAssemble(&factory, &topData, &withNull), GYRModelerErrNullArgument,
                       "the body 1 is null");
  GYRListPtrGYRBody open;
  // This body was never completed, and an assemble accepts finished bodies.
  open.Append(factory.CreateBody(1, "Unknown", nullptr, 0));
  EXPECT_MODELER_ERROR(GYRCreateTopAssemble(&factory, &topData, &open), GYRModelerErrBadInput,
                       "not finished");
}

TEST_F(ModelerTopology, VertexBodyUsesTheCallersPoint) {
  GYRPoint* point = factory.CreatePoint(GYRMathPoint(1, 2, 3));
  int before = factory.LiveObjectCount();
  GYRBody* body = GYRCreateVertex(&factory, nullptr, point);
  auto* vertex = static_cast<GYRVertex*>(body->GetDomain(1)->GetCell(1));
  // The vertex takes the point itself as geometry, without a group or a copy, so the caller's
  // point has to stay when the body is removed.
  EXPECT_EQ(vertex->GetGeometry(), point);
  EXPECT_EQ(body->IsCompleted(), 1);
  RemoveBody(body);
  EXPECT_EQ(factory.LiveObjectCount(), before);
  EXPECT_TRUE(factory.Holds(point));
  EXPECT_MODELER_ERROR(GYRCreateVertex(&factory, nullptr, nullptr), GYRModelerErrNullArgument,
                       "GYRCreateVertex: the point is null");
}

TEST_F(ModelerTopology, FaceFromTheFactoryJoinsADomain) {
  GYRFace* face = factory.CreateFace(Plane(0), nullptr);
  int before = factory.LiveObjectCount();
  GYRBody* body = factory.CreateBody(1, "Unknown", nullptr, 0);
  // A dimension of -1 leaves the choice open: the first cell decides, and a face makes it 2.
  GYRDomain* domain = body->CreateDomain(-1);
  domain->AddCell(face, 1);
  EXPECT_EQ(domain->GetDimension(), 2);
  EXPECT_EQ(face->GetOwner(), domain);
  RemoveBody(body);
  // The count before included the face and its plane. The body and domain come and go, the face
  // leaves with them and the plane stays, so one object fewer remains.
  EXPECT_EQ(factory.LiveObjectCount(), before - 1) << "the face went with the domain that held it";
}

TEST_F(ModelerTopology, RemoveIgnoresWhatTheFactoryDoesNotHold) {
  GYRGeoFactory other;
  GYRPoint* foreign = other.CreatePoint(GYRMathPoint());
  int before = factory.LiveObjectCount();
  factory.Remove(nullptr, 1);
  // Neither null nor an object of another factory raises an error; the call does nothing, and the
  // other factory keeps its point.
  factory.Remove(foreign, 1);
  EXPECT_EQ(factory.LiveObjectCount(), before);
  EXPECT_TRUE(other.Holds(foreign));
}

TEST_F(ModelerTopology, ObjectHeldByACallerOutlivesItsFactory) {
  GYRLine* line = nullptr;
  {
    GYRGeoFactory scoped;
    line = scoped.CreateLine(GYRMathPoint(0, 0, 0), GYRMathPoint(1, 0, 0));
    GYRCurve* curves[] = {line};
    std::unique_ptr<GYRTopWire> op(GYRCreateTopWire(&scoped, nullptr, 1, curves, nullptr, nullptr));
    op->Run();
    // The value is not needed, but the call hands the body over to the factory, which then takes
    // it down at the end of the block.
    op->GetResult();
    // This reference belongs to the test and keeps the line alive when the factory gives up its
    // own.
    line->AddRef();
  }
  // The pointer to the factory has been cleared, so the surviving line does not refer to a
  // destroyed one.
  EXPECT_EQ(line->GetFactory(), nullptr);
  EXPECT_EQ(line->GetReferenceValue(11), 1);
  // This was the last reference, so the line must not be used after it.
  line->Release();
}

} // namespace
