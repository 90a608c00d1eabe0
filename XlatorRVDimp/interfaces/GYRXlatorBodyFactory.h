// GYRXlatorBodyFactory.h - wrap loose geometry into new bodies of the caller's factory.
//
// Each XlatorCreateBody overload turns one kind of input (a face, points,
// curves, p-curves, surfaces or one point) into a topological body made in the
// caller's factory, and every body made here passes the hook
// GYRXlatorBodyFactory_BreakOnBody, which prints one line naming it on the
// trace given (null: no line; the prefix may be null). Inputs are borrowed; a
// body belongs to the factory and is discarded through its container, never
// deleted. Every overload with a GYRBody*& sets it to null before its first
// modeler call, so it is null whenever no body results.
//
// Most overloads run their modeler calls under the platform's error guard: a
// modeler error raised there is absorbed, the half-made bodies are removed and
// the caller gets a null body. What each overload leaves on an error is written
// beside it. Errors raised outside a guarded region, and an error raised while a
// guarded region cleans up, reach the caller. Operators and temporary arrays are
// released on every path; a failed allocation of a temporary array reaches the
// caller as std::bad_alloc.
#pragma once
#include "GYRXlatorToolsimp.h"

class GYRBody;
class GYRFace;
class GYRGeoFactory;
class GYRListPtrGYRBody;
class GYRListPtrGYRCurve;
class GYRListPtrGYRMathPoint;
class GYRListPtrGYRPCurve;
class GYRListPtrGYRSurface;
class GYRPoint;
class GYRRawCollint;
class GYRTopData;
class GYRXlatorTrace;

// Returns the body's tag (0 for a null body). With a trace, prints
// "<prefix> : GYRXlatorBodyFactory_BreakOnBody <type mark><tag marks>\n"
// ("<prefix> : " left out when the prefix is null).
ExportedByGYRXlatorToolsimp int GYRXlatorBodyFactory_BreakOnBody(GYRBody* body, const GYRXlatorTrace* trace,
                                                                 const char* prefix);

// A new body with one domain holding the face. The hook runs before the face is
// added. Not guarded: a modeler error reaches the caller, and body may then
// already hold the new body. A null factory gives a null body and one hook line.
ExportedByGYRXlatorToolsimp void XlatorCreateBody(GYRGeoFactory* factory, GYRFace*& face, GYRBody*& body,
                                                  const GYRXlatorTrace* trace, const char* prefix);

// A finished body with one vertex, in a domain of its own, per point; an empty
// list gives a finished body with no domain. A null entry in the list is
// skipped (it makes no domain). On a modeler error the half-made body is
// removed, with the point geometry and point group of the vertex under way,
// and body is null. The hook runs afterwards in every case (also with a null
// body, and with a null factory); an error raised by the hook reaches the caller.
ExportedByGYRXlatorToolsimp void XlatorCreateBody(GYRGeoFactory* factory,
                                                  const GYRListPtrGYRMathPoint& points, GYRBody*& body,
                                                  const GYRXlatorTrace* trace, const char* prefix);

// A wire body of the curves, each with orientation 1 (as the oriented form).
ExportedByGYRXlatorToolsimp void XlatorCreateBody(GYRGeoFactory* factory, GYRTopData* topData,
                                                  const GYRListPtrGYRCurve& curves, GYRBody*& body,
                                                  const GYRXlatorTrace* trace, const char* prefix);

// A wire body of the curves, each within its own limits, with the orientation
// at the same position narrowed to 16 bits. orientations must hold a value for
// every non-null curve. An empty list returns at once: no body, no hook line. A
// null curve is handed to the modeler as a null entry with default limits and
// orientation 1 (its orientation is not read); the modeler refuses it with an
// error, which is absorbed like any other: body null. On a modeler error the
// result body, when already obtained, is removed, body is null and no hook line
// follows. Errors while the curves' limits are read reach the caller.
ExportedByGYRXlatorToolsimp void XlatorCreateBody(GYRGeoFactory* factory, GYRTopData* topData,
                                                  const GYRListPtrGYRCurve& curves,
                                                  const GYRRawCollint& orientations, GYRBody*& body,
                                                  const GYRXlatorTrace* trace, const char* prefix);

// A wire body of the p-curves, each with orientation 1 (as the oriented form).
ExportedByGYRXlatorToolsimp void XlatorCreateBody(GYRGeoFactory* factory, GYRTopData* topData,
                                                  const GYRListPtrGYRPCurve& pcurves, GYRBody*& body,
                                                  const GYRXlatorTrace* trace, const char* prefix);

// One wire body per p-curve, appended to bodies in p-curve order after what it
// already holds (nothing is removed from it). Each p-curve has its own guarded
// region: on a modeler error its operator is deleted and the next p-curve is
// processed; a body already obtained before the error is still appended. A
// p-curve for which the modeler gives no operator adds nothing.
ExportedByGYRXlatorToolsimp void XlatorCreateBody(GYRGeoFactory* factory, GYRTopData* topData,
                                                  const GYRListPtrGYRPCurve& pcurves,
                                                  GYRListPtrGYRBody& bodies, const GYRXlatorTrace* trace,
                                                  const char* prefix);

// One skin body per surface, then the body that joins them; the skin bodies are
// removed afterwards, so body is the joined body alone. With n surfaces the
// hook prints n + 1 lines: one per skin body (also when it is null), then one
// for the joined body. An empty list returns at once: no body, no hook line. On
// a modeler error body is null and every skin body made so far is removed.
ExportedByGYRXlatorToolsimp void XlatorCreateBody(GYRGeoFactory* factory, GYRTopData* topData,
                                                  const GYRListPtrGYRSurface& surfaces, GYRBody*& body,
                                                  const GYRXlatorTrace* trace, const char* prefix);

// A vertex body at the point. On a modeler error body is null. The hook runs
// afterwards in every case; an error raised by the hook reaches the caller.
ExportedByGYRXlatorToolsimp void XlatorCreateBody(GYRGeoFactory* factory, GYRTopData* topData,
                                                  GYRPoint* point, GYRBody*& body,
                                                  const GYRXlatorTrace* trace, const char* prefix);
