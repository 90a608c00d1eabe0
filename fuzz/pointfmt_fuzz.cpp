// The default point format's fast path gives printf's "%.3f" characters for any
// three doubles, or steps aside (returns 0) for values printf must write itself.
// The bytes are read three times: as three raw doubles; as three small binary
// fractions (a 32-bit integer times a power of two), which hit the exact ties
// at the fourth decimal (0.0625, 2.0625, -1.4375) far more often; and as three
// doubles next to a decimal tie (k + 1/2 thousandths, up to two units of the
// last place off), where only the exact rounding of x * 1000 finds the side.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "GYRXlatorStrToolsInternal.h"

namespace {

void Check(const double xyz[3]) {
  char fast[1024];
  const std::size_t n = XlatorFormatDefaultPoint3D(fast, sizeof fast, xyz[0], xyz[1], xyz[2]);
  if (n == 0) {
    // Only non-finite values are left to printf (the process runs in the "C" locale).
    if (std::isfinite(xyz[0]) && std::isfinite(xyz[1]) && std::isfinite(xyz[2])) std::abort();
    return;
  }
  char slow[2000];
  const int m = std::snprintf(slow, sizeof slow, "(%.3f,%.3f,%.3f)", xyz[0], xyz[1], xyz[2]);
  if (m < 0 || static_cast<std::size_t>(m) != n || std::memcmp(fast, slow, n) != 0) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint64_t bits[3] = {0, 0, 0};
  std::memcpy(bits, data, size < sizeof bits ? size : sizeof bits);

  double raw[3];
  std::memcpy(raw, bits, sizeof raw);
  Check(raw);

  double fractions[3];
  for (int i = 0; i < 3; ++i) {
    const auto mantissa = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits[i]));
    const int exponent = static_cast<int>((bits[i] >> 32) % 64) - 48;
    fractions[i] = std::ldexp(static_cast<double>(mantissa), exponent);
  }
  Check(fractions);

  double nearTies[3];
  for (int i = 0; i < 3; ++i) {
    const auto k = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits[i]));
    const int scale = static_cast<int>((bits[i] >> 32) % 10); // ties of 10^scale thousandths too
    double x = (static_cast<double>(k) * std::pow(10.0, scale) + 0.5) / 1000;
    for (int step = static_cast<int>((bits[i] >> 40) % 5) - 2; step != 0; step += step < 0 ? 1 : -1)
      x = std::nextafter(x, step < 0 ? -HUGE_VAL : HUGE_VAL);
    nearTies[i] = x;
  }
  Check(nearTies);
  return 0;
}
