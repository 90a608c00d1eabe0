// DemoMath.h - the demo's one vector type and its angle constants.
//
// Every piece of xlator_demo that computes with coordinates uses Vec3 and the
// constants below, so that a turn means the same everywhere.
#pragma once
#include <cmath>

namespace xlator_demo {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTurnRad = 2 * kPi;
constexpr double kTurnDeg = 360.0;
constexpr double kRadPerDeg = kPi / 180.0;

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(double k, Vec3 a) {
  return {k * a.x, k * a.y, k * a.z};
}
inline bool operator==(Vec3 a, Vec3 b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline double Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Norm(Vec3 a) {
  return std::sqrt(Dot(a, a));
}

// The sweep from start to end taken modulo a full turn, in (0, turn]: an end
// equal to the start modulo a turn, within tolerance, sweeps a full turn.
inline double Sweep(double start, double end, double turn, double tolerance) {
  double sweep = std::fmod(end - start, turn);
  if (sweep < 0) sweep += turn;
  if (sweep <= tolerance || sweep >= turn - tolerance) return turn;
  return sweep;
}

// The start taken modulo a full turn, in [0, turn).
inline double Reduce(double angle, double turn) {
  double reduced = std::fmod(angle, turn);
  return reduced < 0 ? reduced + turn : reduced;
}

} // namespace xlator_demo
