// Parameter, point and vector formatters, and the point-3D format.
#include "GYRXlatorStrTools.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "GYRCrvLimits.h"
#include "GYRCrvParam.h"
#include "GYRMathPoint.h"
#include "GYRMathVector.h"
#include "GYRMathVector2D.h"
#include "GYRSurParam.h"
#include "GYRXlatorFastFormat.h"
#include "GYRXlatorFixedDigits.h"
#include "GYRXlatorStrToolsFrame.h"
#include "GYRXlatorStrToolsInternal.h"

namespace {

// Read on every AddStrPoint call from any thread, so loads and stores are atomic.
std::atomic<XlatorPoint3DFmtFct> point3DFmtFct{nullptr};

// Decimals of the coordinates in the default point-3D format.
constexpr int kDefaultPointPrecision = 3;

// Assembles the format from kDefaultPointPrecision, the constant PutPoint also uses, so the printf
// path and the fast path keep the same number of decimals. With 3, precision is "3", coordinate is
// "%.3f" and the result is "(%.3f,%.3f,%.3f)".
GYRUnicodeString BuildDefaultPoint3DFmt() {
  GYRUnicodeString precision;
  precision.BuildFromNum(kDefaultPointPrecision, "%d");
  const GYRUnicodeString coordinate = "%." + precision + "f";
  return "(" + coordinate + "," + coordinate + "," + coordinate + ")";
}

// Room for the default point-3D text of any three finite doubles: "%.3f" of
// -DBL_MAX takes 314 bytes.
constexpr std::size_t kPointRoom = 3 * XlatorFixedRoom(kDefaultPointPrecision) + 4;

// The default point-3D text of three finite values at first, which has
// kPointRoom bytes; returns the end.
char* PutPoint(char* first, double x, double y, double z) noexcept {
  *first++ = '(';
  // Each call returns the end of its digits, where the next separator goes. The two brackets and
  // two commas are the 4 bytes that kPointRoom adds to the three coordinates; no terminator is
  // written.
  first = XlatorPutFixed(first, x, kDefaultPointPrecision);
  *first++ = ',';
  first = XlatorPutFixed(first, y, kDefaultPointPrecision);
  *first++ = ',';
  first = XlatorPutFixed(first, z, kDefaultPointPrecision);
  *first++ = ')';
  return first;
}

// Prefix, the default point-3D text and suffix made on the stack and appended in
// one step; false, with target untouched, when the default format is not the
// one in use or cannot give the text, or an affix is too long for the stack.
bool AppendDefaultPointInOneStep(GYRUnicodeString& target, const GYRMathPoint& point, const char* prefix,
                                 const char* suffix) {
  if (point3DFmtFct.load(std::memory_order_acquire)) return false;
  // Passing kPointRoom as the body's room lets XlatorFormatDefaultPoint3D write straight into the
  // stack text instead of through its second buffer.
  return XlatorAppendShort<kPointRoom>(target, prefix, suffix, [&point](char* first) -> char* {
    const std::size_t n =
        XlatorFormatDefaultPoint3D(first, kPointRoom, point.GetX(), point.GetY(), point.GetZ());
    // A count of 0 becomes null, which makes XlatorAppendShort give up before it appends anything.
    return n ? first + n : nullptr;
  });
}

// The caller's format wins, then the registered function's, then the default. In each case the
// format receives three doubles in the order x, y, z.
void AppendPoint(GYRUnicodeString& out, const GYRMathPoint& point, const char* format) {
  if (format) {
    XlatorAddStrRuntime(out, format, point.GetX(), point.GetY(), point.GetZ());
    return;
  }
  // The pointer is loaded once and called through the local copy: another thread may register null
  // between the test and the call.
  if (const XlatorPoint3DFmtFct function = point3DFmtFct.load(std::memory_order_acquire)) {
    XlatorAddStrRuntime(out, function(), point.GetX(), point.GetY(), point.GetZ());
    return;
  }
  const char* defaultFormat = XlatorDefaultPoint3DFmt();
  char buffer[kPointRoom];
  const std::size_t n =
      XlatorFormatDefaultPoint3D(buffer, sizeof buffer, point.GetX(), point.GetY(), point.GetZ());
  // The buffer has full room, so 0 here means a non-finite coordinate or a locale whose decimal
  // point is not '.'; printf then writes the text.
  if (n == 0)
    XlatorAddStrRuntime(out, defaultFormat, point.GetX(), point.GetY(), point.GetZ());
  else
    out.Append(buffer, n);
}

// Low and high parameters of AddStrGYRCrvLimits.
void AppendLimit(GYRUnicodeString& out, const GYRCrvParam& parameter, int global, const char* format) {
  // Both labels must have the same length: the conditional then stays an array of 6, from which
  // XlatorAppendLiteral counts 5 characters. Labels of different lengths would decay to pointers
  // and not compile.
  XlatorAppendLiteral(out, global ? "(glb)" : "(loc)");
  const double value = global ? parameter.GetParam() : parameter.GetLocalParam();
  if (format)
    XlatorAddStrRuntime(out, format, value);
  else
    AddStr(out, "%.8f", value);
}

// A caller's format receives one double in either mode; the index appears only in the local
// default. Index 2 with local value 0.5 gives "(loc)(2,0.500)", a global 1.25 gives
// "(glb)(1.250)".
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

// One parameter object serves both ends, so the low limit must be written before GetHigh refills
// it. The format is applied to each limit separately; by default, limits 0 and 1 give
// "((glb)0.00000000,(glb)1.00000000)".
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

// The mode decides what a caller's format must accept: U and V as two doubles when global, else
// index and local value of U, then of V. No label is written; by default the square brackets mark
// the local form, as in "[u(1,0.250):v(0,0.500)]".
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

// A null point still gets its prefix and suffix, since the frame adds them around "NULL".
void AppendPointOrNull(GYRUnicodeString& out, const GYRMathPoint* point, const char* format) {
  if (point)
    AppendPoint(out, *point, format);
  else
    XlatorAppendLiteral(out, "NULL");
}

// The registered point format function is not consulted here, so changing it leaves vector texts
// as they are.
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

// A result of 0 cannot be mistaken for a text: the shortest one, "(0.000,0.000,0.000)", takes 19
// bytes.
std::size_t XlatorFormatDefaultPoint3D(char* buffer, std::size_t size, double x, double y, double z) {
  // printf's "%.3f" uses the locale's decimal point; this path writes '.'.
  if (!XlatorDecimalPointIsDot()) return 0;
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return 0;
  // A buffer with worst-case room is written directly. A smaller one is filled only after the
  // length is known, so it is never overrun or left half written; 19 bytes are enough for three
  // zeros.
  if (size >= kPointRoom) return static_cast<std::size_t>(PutPoint(buffer, x, y, z) - buffer);
  char wide[kPointRoom];
  const auto n = static_cast<std::size_t>(PutPoint(wide, x, y, z) - wide);
  if (n > size) return 0;
  std::memcpy(buffer, wide, n);
  return n;
}

void Xlator_Set_XlatorPoint3DFmtFct(XlatorPoint3DFmtFct function) {
  // Release pairs with the acquire loads, so a thread that sees the function also sees what was
  // written before it was registered. Null brings the default format back.
  point3DFmtFct.store(function, std::memory_order_release);
}

int AddStrGYRCrvParam(const GYRCrvParam& parameter, int global, GYRUnicodeString& target, const char* prefix,
                      const char* suffix, const char* format) {
  // The format travels as a frame argument because it may lie in the target, where appending the
  // prefix could move it before the body reads it.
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
  if (!format) {
    // The affixes are copied before the target changes, so they may lie in it.
    const XlatorGrowth growth(target);
    // A failed attempt leaves the target untouched, so the frame below can start again without
    // doubling the prefix. This also covers a registered format function, which AppendPoint then
    // calls.
    if (AppendDefaultPointInOneStep(target, point, prefix, suffix)) return growth.Result();
  }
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
  // The result counts the affixes too: prefix "v=", vector (1, 2) and no suffix add
  // "v=(1.000,2.000)" and return 15.
  return XlatorFramed(target, XlatorAffix::kPlain, prefix, suffix, AppendVector2D, vector, format);
}
