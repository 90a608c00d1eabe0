// GYRModelerBuilder.h - the modeler's own internals: fault points, vector helpers, topology building.
//
// Not for callers. The operators build bodies through GYRModelerBuilder, which
// makes objects without passing fault points (an operator's Run is one fault
// point as a whole) and raises GYRModelerErrNoMemory when the class allocator
// yields null.
#pragma once
#include <atomic>
#include <cmath>

#include "GYRGeoFactory.h"
#include "GYRModelerError.h"
#include "GYRModelerFaults.h"

// True while any fault switch or counting is on.
extern std::atomic<bool> GYRModelerFaultsArmed;

inline void GYRModelerFaultPoint(const char* operation) {
  if (GYRModelerFaultsArmed.load(std::memory_order_relaxed)) GYRModelerFaults::Check(operation);
}

#define GYR_MODELER_RAISE(id, text) GYRModelerRaise((id), (text), __FILE__, __LINE__)
#define GYR_MODELER_NULL(operation, argument) GYRModelerRaiseNull((operation), (argument), __FILE__, __LINE__)

namespace gyrmodeler {

constexpr double kPi = 3.14159265358979323846;

struct V3 {
  double x, y, z;
};
inline V3 ToV3(const GYRMathPoint& p) {
  return {p.GetX(), p.GetY(), p.GetZ()};
}
inline V3 ToV3(const GYRMathVector& v) {
  return {v.GetX(), v.GetY(), v.GetZ()};
}
inline V3 operator+(V3 a, V3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 operator-(V3 a, V3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 operator*(double s, V3 a) {
  return {s * a.x, s * a.y, s * a.z};
}
inline double Dot(V3 a, V3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline V3 Cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline bool Finite(V3 a) {
  return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}
// Norm of a vector whose largest component lies outside [2^-500, 2^500],
// computed on components scaled by a power of two so that no square overflows
// or underflows.
double ScaledNorm(V3 a);
// The length of a to a few units in the last place for every length a double
// holds; infinite only when the length is beyond the largest double. The plain
// formula serves wherever no square can leave the range of a double.
inline double Norm(V3 a) {
  const double plain = std::sqrt(Dot(a, a));
  if (plain > 0x1p-500 && plain < 0x1p+500) return plain;
  return ScaledNorm(a);
}
// Norm of the first dim (2 or 3) entries of a, scaled as Norm is.
inline double NormOf(const double* a, int dim) {
  return Norm({a[0], a[1], dim > 2 ? a[2] : 0.0});
}
inline GYRMathPoint ToPoint(V3 a) {
  return GYRMathPoint(a.x, a.y, a.z);
}
inline GYRMathVector ToVector(V3 a) {
  return GYRMathVector(a.x, a.y, a.z);
}
inline V3 FromArray(const double a[3]) {
  return {a[0], a[1], a[2]};
}

// Parameters this close beyond a limit still count as on the curve (rounding of SetParam and the like).
inline double ParameterSlack(double low, double high) {
  return 1e-12 * std::fmax(1.0, std::fmax(std::fabs(low), std::fabs(high)));
}

// The format check of the C99 printf the modeler formats with; on Windows the
// compiler's plain "printf" checks the system's own dialect instead.
#if defined(_WIN32)
#define GYRModelerPrintfLike(fmt, first) __attribute__((format(gnu_printf, fmt, first)))
#else
#define GYRModelerPrintfLike(fmt, first) __attribute__((format(printf, fmt, first)))
#endif

// "<operation>: " + printf-formatted text, bounded.
[[noreturn]] void Raise(GYRModelerErrorId id, const char* file, int line, const char* operation,
                        const char* format, ...) GYRModelerPrintfLike(5, 6);

// Checks of the factory's input, each raising GYRModelerErrBadInput (GYRModelerErrNullArgument for a null
// support) in the name of operation.
void PositiveOrRaise(const char* operation, const char* what, double value);
void PointOrRaise(const char* operation, const char* what, const GYRMathPoint& point);
// An increasing range of angles within one turn.
void AnglesOrRaise(const char* operation, double start, double end);
// A surface of this factory.
void SupportOrRaise(const char* operation, const GYRGeoFactory* factory, GYRSurface* support);
void UVOrRaise(const char* operation, const char* what, const GYRSurParam& uv);

} // namespace gyrmodeler

#define GYR_MODELER_RAISEF(id, operation, ...)                                                               \
  gyrmodeler::Raise((id), __FILE__, __LINE__, (operation), __VA_ARGS__)

class GYRModelerBuilder {
public:
  // A new body of the factory, or GYRModelerErrNoMemory in the name of operation.
  static GYRBody* NewBody(const char* operation, GYRGeoFactory* factory, const char* name);
  static GYRDomain* NewDomain(const char* operation, GYRBody* body, int dimension);
  // A vertex of body whose geometry is point: a new point owned by the vertex.
  static GYRVertex* NewVertexAt(const char* operation, GYRBody* body, const GYRMathPoint& point);
  // A vertex of body that uses geometry without owning it.
  static GYRVertex* NewVertexUsing(const char* operation, GYRBody* body, GYRGeometry* geometry);
  static GYRPoint* NewPoint(const char* operation, GYRGeometry* owner, const GYRMathPoint& point);
  static GYRPointGroup* NewGroup(const char* operation, GYRGeometry* owner);
  static GYREdge* NewEdge(const char* operation, GYRBody* body, GYRCurve* curve, const GYRCrvLimits& limits,
                          int orientation, GYRVertex* start, GYRVertex* end);
  static GYRFace* NewFace(const char* operation, GYRBody* body, GYRSurface* surface,
                          const GYRSurLimits& limits);
  // A face of body like face (same surface, box, loops and area).
  static GYRFace* NewFaceLike(const char* operation, GYRBody* body, const GYRFace* face);
  static void AddCell(GYRDomain* domain, GYRCell* cell);
  static void AddPointTo(GYRPointGroup* group, GYRPoint* point) { group->_points.emplace_back(point); }
  static void AddDomain(GYRBody* body, GYRDomain* domain);
  static void Complete(GYRBody* body) noexcept { body->_completed = true; }
  // The vertex's geometry set, owned by it when own is true.
  static void SetVertexGeometry(GYRVertex* vertex, GYRGeometry* geometry, bool own);

  // Curve evaluation without fault point or limit check (callers checked).
  static GYRMathPoint PointAt(const GYRCurve* curve, double t);
  // P-curve evaluation in (u, v), its support, its share of a loop's area and its box, without fault point
  // or limit check (GYRPCurve.h).
  static void UVAt(const GYRPCurve* pcurve, double t, double uv[2]);
  static GYRSurface* SupportOf(const GYRPCurve* pcurve) noexcept { return pcurve->Support(); }
  static double SweptAreaUV(const GYRPCurve* pcurve, double t0, double t1, const double origin[2]) {
    return pcurve->SweptAreaUV(t0, t1, origin);
  }
  static void WidenBoxUV(const GYRPCurve* pcurve, double t0, double t1, double box[4]) noexcept {
    pcurve->WidenBoxUV(t0, t1, box);
  }
  // The limits a curve takes for [low, high]: raises GYRModelerErrBadInput in the name of operation when it
  // cannot.
  static void CheckCurveLimits(const char* operation, const GYRCurve* curve, double low, double high);
};
