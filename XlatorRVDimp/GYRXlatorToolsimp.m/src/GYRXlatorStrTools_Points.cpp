// Parameter, point and vector formatters, and the point-3D format.
#include "GYRXlatorStrTools.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>

#include <langinfo.h>

#include "GYRCrvLimits.h"
#include "GYRCrvParam.h"
#include "GYRMathPoint.h"
#include "GYRMathVector.h"
#include "GYRMathVector2D.h"
#include "GYRSurParam.h"
#include "GYRXlatorStrToolsInternal.h"

namespace {

// Read on every AddStrPoint call from any thread, so loads and stores are atomic.
std::atomic<XlatorPoint3DFmtFct> point3DFmtFct{nullptr};

// Decimals of the coordinates in the default point-3D format.
constexpr int DefaultPointPrecision = 3;

GYRUnicodeString BuildDefaultPoint3DFmt() {
  GYRUnicodeString precision;
  precision.BuildFromNum(DefaultPointPrecision, "%d");
  const GYRUnicodeString coordinate = "%." + precision + "f";
  return "(" + coordinate + "," + coordinate + "," + coordinate + ")";
}

// printf's "%.3f" in the current locale uses this decimal point; the fast path
// writes '.', so it only stands in for printf when the two agree.
bool DecimalPointIsDot() {
  const char* radix = nl_langinfo(RADIXCHAR);
  return radix && radix[0] == '.' && radix[1] == 0;
}

// std::to_chars with fixed notation and a precision is defined to give printf's
// "%.*f" characters in the "C" locale; it covers finite values only (printf
// writes "inf"/"nan" for the others).
char* PutFixed3(char* first, char* last, double value) {
  if (!std::isfinite(value)) return nullptr;
  const std::to_chars_result result =
      std::to_chars(first, last, value, std::chars_format::fixed, DefaultPointPrecision);
  return result.ec == std::errc() ? result.ptr : nullptr;
}

char* PutChar(char* first, char* last, char c) {
  if (!first || first == last) return nullptr;
  *first = c;
  return first + 1;
}

int AppendPoint(const GYRMathPoint& point, GYRUnicodeString& target, const char* format) {
  if (format) return XlatorAddStrRuntime(target, format, point.GetX(), point.GetY(), point.GetZ());
  if (const XlatorPoint3DFmtFct function = point3DFmtFct.load(std::memory_order_acquire))
    return XlatorAddStrRuntime(target, function(), point.GetX(), point.GetY(), point.GetZ());
  const char* defaultFormat = XlatorDefaultPoint3DFmt();
  char buffer[1024];
  const std::size_t n =
      XlatorFormatDefaultPoint3D(buffer, sizeof buffer, point.GetX(), point.GetY(), point.GetZ());
  if (n == 0) return XlatorAddStrRuntime(target, defaultFormat, point.GetX(), point.GetY(), point.GetZ());
  const XlatorGrowth growth(target);
  target.Append(buffer, n);
  return growth.Result();
}

// Low and high parameters of AddStrGYRCrvLimits.
void AppendLimit(const GYRCrvParam& parameter, int global, GYRUnicodeString& target, const char* format) {
  target.Append(global ? "(glb)" : "(loc)", 5);
  const double value = global ? parameter.GetParam() : parameter.GetLocalParam();
  if (format)
    XlatorAddStrRuntime(target, format, value);
  else
    AddStr(target, "%.8f", value);
}

} // namespace

const char* XlatorDefaultPoint3DFmt() {
  // Built once, even under concurrent first use; destroyed at unload.
  static const GYRUnicodeString format = BuildDefaultPoint3DFmt();
  return format.ConvertToChar();
}

std::size_t XlatorFormatDefaultPoint3D(char* buffer, std::size_t size, double x, double y, double z) {
  if (!DecimalPointIsDot()) return 0;
  char* const last = buffer + size;
  char* p = PutChar(buffer, last, '(');
  p = p ? PutFixed3(p, last, x) : nullptr;
  p = PutChar(p, last, ',');
  p = p ? PutFixed3(p, last, y) : nullptr;
  p = PutChar(p, last, ',');
  p = p ? PutFixed3(p, last, z) : nullptr;
  p = PutChar(p, last, ')');
  return p ? static_cast<std::size_t>(p - buffer) : 0;
}

void Xlator_Set_XlatorPoint3DFmtFct(XlatorPoint3DFmtFct function) {
  point3DFmtFct.store(function, std::memory_order_release);
}

int AddStrGYRCrvParam(const GYRCrvParam& parameter, int global, GYRUnicodeString& target, const char* prefix,
                      const char* suffix, const char* format) {
  const XlatorGrowth growth(target);
  target.Append(prefix);
  if (global) {
    target.Append("(glb)", 5);
    if (format)
      XlatorAddStrRuntime(target, format, parameter.GetParam());
    else
      AddStr(target, "(%.3f)", parameter.GetParam());
  } else {
    target.Append("(loc)", 5);
    if (format)
      XlatorAddStrRuntime(target, format, parameter.GetLocalParam());
    else
      AddStr(target, "(%d,%.3f)", parameter.GetIndex(), parameter.GetLocalParam());
  }
  target.Append(suffix);
  return growth.Result();
}

int AddStrGYRCrvLimits(const GYRCrvLimits& limits, int global, GYRUnicodeString& target, const char* prefix,
                       const char* suffix, const char* format) {
  const XlatorGrowth growth(target);
  target.Append(prefix);
  target.Append("(", 1);
  GYRCrvParam parameter;
  limits.GetLow(parameter);
  AppendLimit(parameter, global, target, format);
  target.Append(",", 1);
  limits.GetHigh(parameter);
  AppendLimit(parameter, global, target, format);
  target.Append(")", 1);
  target.Append(suffix);
  return growth.Result();
}

int AddStrGYRSurParam(const GYRSurParam& parameter, int global, GYRUnicodeString& target, const char* prefix,
                      const char* suffix, const char* format) {
  const XlatorGrowth growth(target);
  target.Append(prefix);
  if (global) {
    if (format)
      XlatorAddStrRuntime(target, format, parameter.GetParamU(), parameter.GetParamV());
    else
      AddStr(target, "(%.3f,%.3f)", parameter.GetParamU(), parameter.GetParamV());
  } else {
    if (format)
      XlatorAddStrRuntime(target, format, parameter.GetIndexU(), parameter.GetLocalU(), parameter.GetIndexV(),
                          parameter.GetLocalV());
    else
      AddStr(target, "[u(%d,%.3f):v(%d,%.3f)]", parameter.GetIndexU(), parameter.GetLocalU(),
             parameter.GetIndexV(), parameter.GetLocalV());
  }
  target.Append(suffix);
  return growth.Result();
}

int AddStrPoint2D(const GYRSurParam& parameter, GYRUnicodeString& target, const char* prefix,
                  const char* suffix, const char* format) {
  const XlatorGrowth growth(target);
  target.Append(prefix);
  if (format)
    XlatorAddStrRuntime(target, format, parameter.GetParamU(), parameter.GetParamV());
  else
    AddStr(target, "(%.3f,%.3f)", parameter.GetParamU(), parameter.GetParamV());
  target.Append(suffix);
  return growth.Result();
}

int AddStrPoint(const GYRMathPoint& point, GYRUnicodeString& target, const char* prefix, const char* suffix,
                const char* format) {
  const XlatorGrowth growth(target);
  target.Append(prefix);
  AppendPoint(point, target, format);
  target.Append(suffix);
  return growth.Result();
}

int AddStrPoint(const GYRMathPoint* point, GYRUnicodeString& target, const char* prefix, const char* suffix,
                const char* format) {
  const XlatorGrowth growth(target);
  target.Append(prefix);
  if (point)
    AppendPoint(*point, target, format);
  else
    target.Append("NULL", 4);
  target.Append(suffix);
  return growth.Result();
}

int AddStrVector(const GYRMathVector& vector, GYRUnicodeString& target, const char* prefix,
                 const char* suffix, const char* format) {
  const XlatorGrowth growth(target);
  target.Append(prefix);
  if (format)
    XlatorAddStrRuntime(target, format, vector.GetX(), vector.GetY(), vector.GetZ());
  else
    AddStr(target, "(%.3f,%.3f,%.3f)", vector.GetX(), vector.GetY(), vector.GetZ());
  target.Append(suffix);
  return growth.Result();
}

int AddStrVector2D(const GYRMathVector2D& vector, GYRUnicodeString& target, const char* prefix,
                   const char* suffix, const char* format) {
  const XlatorGrowth growth(target);
  target.Append(prefix);
  if (format)
    XlatorAddStrRuntime(target, format, vector.GetX(), vector.GetY());
  else
    AddStr(target, "(%.3f,%.3f)", vector.GetX(), vector.GetY());
  target.Append(suffix);
  return growth.Result();
}
