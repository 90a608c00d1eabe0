// Parameter, point and vector formatters, and the point-3D format.
#include "GYRXlatorStrTools.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>

#include "GYRCrvLimits.h"
#include "GYRCrvParam.h"
#include "GYRMathPoint.h"
#include "GYRMathVector.h"
#include "GYRMathVector2D.h"
#include "GYRSurParam.h"
#include "GYRXlatorFastFormat.h"
#include "GYRXlatorStrToolsFrame.h"
#include "GYRXlatorStrToolsInternal.h"

namespace {

// Read on every AddStrPoint call from any thread, so loads and stores are atomic.
std::atomic<XlatorPoint3DFmtFct> point3DFmtFct{nullptr};

// Decimals of the coordinates in the default point-3D format.
constexpr int kDefaultPointPrecision = 3;

GYRUnicodeString BuildDefaultPoint3DFmt() {
  GYRUnicodeString precision;
  precision.BuildFromNum(kDefaultPointPrecision, "%d");
  const GYRUnicodeString coordinate = "%." + precision + "f";
  return "(" + coordinate + "," + coordinate + "," + coordinate + ")";
}

// std::to_chars with fixed notation and a precision is defined to give printf's
// "%.*f" characters in the "C" locale; it covers finite values only (printf
// writes "inf"/"nan" for the others).
char* PutFixed3(char* first, char* last, double value) {
  if (!std::isfinite(value)) return nullptr;
  const std::to_chars_result result =
      std::to_chars(first, last, value, std::chars_format::fixed, kDefaultPointPrecision);
  return result.ec == std::errc() ? result.ptr : nullptr;
}

char* PutChar(char* first, char* last, char c) {
  if (!first || first == last) return nullptr;
  *first = c;
  return first + 1;
}

// Room for the default point-3D text of any three finite doubles: "%.3f" of
// -DBL_MAX takes 314 bytes.
constexpr std::size_t kPointBufferSize = 1024;

void AppendPoint(GYRUnicodeString& out, const GYRMathPoint& point, const char* format) {
  if (format) {
    XlatorAddStrRuntime(out, format, point.GetX(), point.GetY(), point.GetZ());
    return;
  }
  if (const XlatorPoint3DFmtFct function = point3DFmtFct.load(std::memory_order_acquire)) {
    XlatorAddStrRuntime(out, function(), point.GetX(), point.GetY(), point.GetZ());
    return;
  }
  const char* defaultFormat = XlatorDefaultPoint3DFmt();
  char buffer[kPointBufferSize];
  const std::size_t n =
      XlatorFormatDefaultPoint3D(buffer, sizeof buffer, point.GetX(), point.GetY(), point.GetZ());
  if (n == 0)
    XlatorAddStrRuntime(out, defaultFormat, point.GetX(), point.GetY(), point.GetZ());
  else
    out.Append(buffer, n);
}

// Low and high parameters of AddStrGYRCrvLimits.
void AppendLimit(GYRUnicodeString& out, const GYRCrvParam& parameter, int global, const char* format) {
  XlatorAppendLiteral(out, global ? "(glb)" : "(loc)");
  const double value = global ? parameter.GetParam() : parameter.GetLocalParam();
  if (format)
    XlatorAddStrRuntime(out, format, value);
  else
    AddStr(out, "%.8f", value);
}

void AppendCrvParam(GYRUnicodeString& out, const GYRCrvParam& parameter, int global, const char* format) {
  XlatorAppendLiteral(out, global ? "(glb)" : "(loc)");
  if (global) {
    if (format)
      XlatorAddStrRuntime(out, format, parameter.GetParam());
    else
      AddStr(out, "(%.3f)", parameter.GetParam());
  } else {
    if (format)
      XlatorAddStrRuntime(out, format, parameter.GetLocalParam());
    else
      AddStr(out, "(%d,%.3f)", parameter.GetIndex(), parameter.GetLocalParam());
  }
}

void AppendCrvLimits(GYRUnicodeString& out, const GYRCrvLimits& limits, int global, const char* format) {
  XlatorAppendLiteral(out, "(");
  GYRCrvParam parameter;
  limits.GetLow(parameter);
  AppendLimit(out, parameter, global, format);
  XlatorAppendLiteral(out, ",");
  limits.GetHigh(parameter);
  AppendLimit(out, parameter, global, format);
  XlatorAppendLiteral(out, ")");
}

void AppendSurParam(GYRUnicodeString& out, const GYRSurParam& parameter, int global, const char* format) {
  if (global) {
    if (format)
      XlatorAddStrRuntime(out, format, parameter.GetParamU(), parameter.GetParamV());
    else
      AddStr(out, "(%.3f,%.3f)", parameter.GetParamU(), parameter.GetParamV());
  } else {
    if (format)
      XlatorAddStrRuntime(out, format, parameter.GetIndexU(), parameter.GetLocalU(), parameter.GetIndexV(),
                          parameter.GetLocalV());
    else
      AddStr(out, "[u(%d,%.3f):v(%d,%.3f)]", parameter.GetIndexU(), parameter.GetLocalU(),
             parameter.GetIndexV(), parameter.GetLocalV());
  }
}

void AppendPoint2D(GYRUnicodeString& out, const GYRSurParam& parameter, const char* format) {
  if (format)
    XlatorAddStrRuntime(out, format, parameter.GetParamU(), parameter.GetParamV());
  else
    AddStr(out, "(%.3f,%.3f)", parameter.GetParamU(), parameter.GetParamV());
}

void AppendPointOrNull(GYRUnicodeString& out, const GYRMathPoint* point, const char* format) {
  if (point)
    AppendPoint(out, *point, format);
  else
    XlatorAppendLiteral(out, "NULL");
}

void AppendVector(GYRUnicodeString& out, const GYRMathVector& vector, const char* format) {
  if (format)
    XlatorAddStrRuntime(out, format, vector.GetX(), vector.GetY(), vector.GetZ());
  else
    AddStr(out, "(%.3f,%.3f,%.3f)", vector.GetX(), vector.GetY(), vector.GetZ());
}

void AppendVector2D(GYRUnicodeString& out, const GYRMathVector2D& vector, const char* format) {
  if (format)
    XlatorAddStrRuntime(out, format, vector.GetX(), vector.GetY());
  else
    AddStr(out, "(%.3f,%.3f)", vector.GetX(), vector.GetY());
}

} // namespace

const char* XlatorDefaultPoint3DFmt() {
  // Built once, even under concurrent first use; destroyed at unload.
  static const GYRUnicodeString format = BuildDefaultPoint3DFmt();
  return format.ConvertToChar();
}

std::size_t XlatorFormatDefaultPoint3D(char* buffer, std::size_t size, double x, double y, double z) {
  // printf's "%.3f" writes the locale's decimal point, the fast path '.'.
  if (!XlatorDecimalPointIsDot()) return 0;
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
  return XlatorFramed(target, XlatorAffix::kPlain, prefix, suffix, AppendCrvParam, parameter, global, format);
}

int AddStrGYRCrvLimits(const GYRCrvLimits& limits, int global, GYRUnicodeString& target, const char* prefix,
                       const char* suffix, const char* format) {
  return XlatorFramed(target, XlatorAffix::kPlain, prefix, suffix, AppendCrvLimits, limits, global, format);
}

int AddStrGYRSurParam(const GYRSurParam& parameter, int global, GYRUnicodeString& target, const char* prefix,
                      const char* suffix, const char* format) {
  return XlatorFramed(target, XlatorAffix::kPlain, prefix, suffix, AppendSurParam, parameter, global, format);
}

int AddStrPoint2D(const GYRSurParam& parameter, GYRUnicodeString& target, const char* prefix,
                  const char* suffix, const char* format) {
  return XlatorFramed(target, XlatorAffix::kPlain, prefix, suffix, AppendPoint2D, parameter, format);
}

int AddStrPoint(const GYRMathPoint& point, GYRUnicodeString& target, const char* prefix, const char* suffix,
                const char* format) {
  return XlatorFramed(target, XlatorAffix::kPlain, prefix, suffix, AppendPoint, point, format);
}

int AddStrPoint(const GYRMathPoint* point, GYRUnicodeString& target, const char* prefix, const char* suffix,
                const char* format) {
  return XlatorFramed(target, XlatorAffix::kPlain, prefix, suffix, AppendPointOrNull, point, format);
}

int AddStrVector(const GYRMathVector& vector, GYRUnicodeString& target, const char* prefix,
                 const char* suffix, const char* format) {
  return XlatorFramed(target, XlatorAffix::kPlain, prefix, suffix, AppendVector, vector, format);
}

int AddStrVector2D(const GYRMathVector2D& vector, GYRUnicodeString& target, const char* prefix,
                   const char* suffix, const char* format) {
  return XlatorFramed(target, XlatorAffix::kPlain, prefix, suffix, AppendVector2D, vector, format);
}
