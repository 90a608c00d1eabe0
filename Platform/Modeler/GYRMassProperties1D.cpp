// GYRMassProperties1D.cpp - curve lengths: closed forms, else adaptive Gauss-Kronrod (10, 21).
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

// ASan's poisoning where the compiler has it (MinGW-w64 has not), else nothing.
#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#if !defined(ASAN_POISON_MEMORY_REGION)
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

#include "GYRDynCreateMassProperties1D.h"
#include "GYRModelerBuilder.h"
#include "GYRModelerQuadrature.h"

namespace {

// Memory of deleted mass-properties objects, kept per thread for the next ones:
// a measure makes and deletes one, so a warm thread takes nothing from the heap.
// Plain data in static TLS, so that reaching it costs no call.
constexpr int kSpareBlocks = 8;
struct SpareBlocks {
  void* blocks[kSpareBlocks];
  int count;
  bool releaseArmed; // the thread's release is registered
  bool released;     // it has run: later blocks go straight back to the heap
};
__attribute__((tls_model("initial-exec"))) thread_local SpareBlocks spares;

// Gives the kept blocks back to the heap when the thread ends.
struct SpareRelease {
  ~SpareRelease() {
    while (spares.count > 0)
      ::operator delete(spares.blocks[--spares.count]);
    spares.released = true;
  }
};

void ArmRelease() {
  thread_local SpareRelease release;
  static_cast<void>(release);
  spares.releaseArmed = true;
}

} // namespace

void* GYRDynMassProperties1D::operator new(std::size_t size) {
  if (size == sizeof(GYRDynMassProperties1D) && spares.count > 0) {
    void* block = spares.blocks[--spares.count];
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    return block;
  }
  if (!spares.releaseArmed && !spares.released) ArmRelease();
  return ::operator new(size);
}

void GYRDynMassProperties1D::operator delete(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size != sizeof(GYRDynMassProperties1D) || !spares.releaseArmed || spares.released ||
      spares.count == kSpareBlocks) {
    ::operator delete(block);
    return;
  }
  // A kept block is poisoned, so that a use after delete is still caught under ASan.
  ASAN_POISON_MEMORY_REGION(block, size);
  spares.blocks[spares.count++] = block;
}

GYRDynMassProperties1D* GYRDynCreateMassProperties1D(const GYRCurve* curve) {
  static const char* const op = "GYRDynCreateMassProperties1D";
  GYRModelerFaultPoint(op);
  if (!curve) GYR_MODELER_NULL(op, "the curve");
  // One relaxed load while nothing is armed, like a fault point.
  if (GYRModelerFaultsArmed.load(std::memory_order_relaxed) && GYRModelerFaults::OperatorCreationFails())
    return nullptr;
  if (!std::isfinite(curve->GetLowParam()) || !std::isfinite(curve->GetHighParam())) return nullptr;
  return new GYRDynMassProperties1D(curve);
}

double GYRDynMassProperties1D::GetLength() const {
  GYRModelerFaultPoint("GYRDynMassProperties1D::GetLength");
  return Measure(_curve->_low, _curve->_high);
}

double GYRDynMassProperties1D::GetLength(const GYRCrvParam& low, const GYRCrvParam& high) const {
  static const char* const op = "GYRDynMassProperties1D::GetLength";
  GYRModelerFaultPoint(op);
  _curve->CheckParam(op, low.GetParam());
  _curve->CheckParam(op, high.GetParam());
  return Measure(low.GetParam(), high.GetParam());
}

double GYRDynMassProperties1D::Measure(double t0, double t1) const {
  _evaluations = 0;
  if (t1 < t0) std::swap(t0, t1);
  if (t1 == t0) return 0.0;
  double length = 0.0;
  if (_curve->ExactLength(t0, t1, length)) return length;
  return Integrated(t0, t1);
}

// Kept out of line: the closed forms, the usual case, then pay no stack frame for it.
__attribute__((noinline)) double GYRDynMassProperties1D::Integrated(double t0, double t1) const {
  const GYRCurve* curve = _curve;
  std::vector<double> cuts{t0};
  curve->AppendBreaks(t0, t1, cuts);
  cuts.push_back(t1);
  return gyrmodeler::Integrate([curve](double t) { return curve->Speed(t); }, cuts, _evaluations);
}
