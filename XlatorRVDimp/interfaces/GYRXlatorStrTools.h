// GYRXlatorStrTools.h - formatters that describe values and geometry as short texts for trace lines.
//
// Every AddStr... function appends to the caller's GYRUnicodeString and returns
// the number of characters by which it grew (0 when nothing was appended);
// nothing already in the target changes. Arguments run value(s), target, prefix,
// suffix (and, for records, an optional format last). A null prefix, suffix or
// format means "none". Callers join the pieces into a line and print it
// themselves; nothing here prints.
//
// Prefixes and suffixes are appended either plainly (unchanged) or "as a format":
// then "%%" becomes "%" and any other "%" sequence is written as it stands, so a
// name taken from a model can never be read as a printf directive. Each function
// says which way it appends them.
//
// Every text argument (prefix, suffix, qualifier, format, name, prefix text,
// separator) may be the target's own characters, a piece of them, or the target
// itself, as when a caller passes a piece of its own line back in: it is read
// as it stood before the call, and the text is the one a separate copy of it
// would give.
//
// The identity formatters read the NOTAG, NOREF and NOADR trace modes
// (GYRXlatorTrace.h) on every call.
#pragma once
#include "GYRSysTypes.h"
#include "GYRUnicodeString.h"
#include "GYRXlatorToolsimp.h"

class GYRGeometry;
class GYRCrvParam;
class GYRCrvLimits;
class GYRSurParam;
class GYRMathPoint;
class GYRMathVector;
class GYRMathVector2D;

// Field formatters (GYRXlatorStrTools.cpp)

// printf-style append. The expansion is cut to its first 1999 bytes and ends at
// its first zero byte (a "%c" of 0 ends it); no heap memory is used for the
// formatting. A null format appends nothing.
ExportedByGYRXlatorToolsimp int AddStr(GYRUnicodeString& target, const char* format, ...)
    GYRXlatorPrintfLike(2, 3);

// "[value]"; prefix and suffix plain.
ExportedByGYRXlatorToolsimp int AddStrArr(int value, GYRUnicodeString& target, const char* prefix = nullptr,
                                          const char* suffix = nullptr);
// "[i,j]"; prefix and suffix plain.
ExportedByGYRXlatorToolsimp int AddStrIJ(int i, int j, GYRUnicodeString& target, const char* prefix = nullptr,
                                         const char* suffix = nullptr);
// "L" + level; prefix and suffix plain.
ExportedByGYRXlatorToolsimp int AddStrLevel(int level, GYRUnicodeString& target, const char* prefix = nullptr,
                                            const char* suffix = nullptr);
// "(o+)", "(o-)", "(o?)" for 1, -1, 0; "(o+n)"/"(o-n)" for any other magnitude n.
// Prefix and suffix as a format.
ExportedByGYRXlatorToolsimp int AddStrOriInt(int orientation, GYRUnicodeString& target,
                                             const char* prefix = nullptr, const char* suffix = nullptr);
// "GYRSideRight" (-1), "GYRSideFull" (0), "GYRSideLeft" (1), "GYRSideUnknown" (2);
// any other value appends no name. Prefix and suffix plain, always appended.
ExportedByGYRXlatorToolsimp int AddStrGYRSide(short side, GYRUnicodeString& target,
                                              const char* prefix = nullptr, const char* suffix = nullptr);
// "inner" (-1), "neutral" (0), "outer" (1), "3d" (3), "2d" (4), "unknown" (10);
// any other value appends no name. Prefix and suffix plain, always appended.
ExportedByGYRXlatorToolsimp int AddStrLocation(short location, GYRUnicodeString& target,
                                               const char* prefix = nullptr, const char* suffix = nullptr);
// "NULL" for a null address, "NN" when the NOADR trace mode is on, else "(@hex)"
// with the address's low 32 bits. Prefix and suffix as a format.
ExportedByGYRXlatorToolsimp int AddStrAddress(const void* address, GYRUnicodeString& target,
                                              const char* prefix = nullptr, const char* suffix = nullptr);
// As AddStrAddress, hidden ("NN") when hide is nonzero; the trace mode is not read.
ExportedByGYRXlatorToolsimp int AddStrAddressBool(const void* address, GYRUnicodeString& target,
                                                  unsigned char hide, const char* prefix = nullptr,
                                                  const char* suffix = nullptr);

// Replaces target with the head of a list-dump line: the prefix text for item 1
// and for negative items other than -100000, else fill repeated once per byte of
// the prefix text, so later items line up under the label; then " " when
// addBlank is nonzero. A null prefix text leaves target empty (no blank either).
ExportedByGYRXlatorToolsimp void XlatorStrPref(GYRUnicodeString& target, const char* prefixText, char fill,
                                               int itemNumber, int addBlank);
// XlatorStrPref with fill ' ' and the blank added.
ExportedByGYRXlatorToolsimp void XlatorStrPrefBlk(GYRUnicodeString& target, const char* prefixText,
                                                  int itemNumber);

// Geometry identity formatters (GYRXlatorStrTools_Ids.cpp)
//
// A null geometry is never dereferenced: its tag and reference value count as 0
// and its type name is left out. Prefix and suffix are plain except in
// AddStrTagAddress.

// "(" + qualifier + identifier in decimal + ")".
ExportedByGYRXlatorToolsimp int AddStrGYRUINTPTRId(GYRUINTPTR identifier, GYRUnicodeString& target,
                                                   const GYRUnicodeString& qualifier,
                                                   const char* prefix = nullptr,
                                                   const char* suffix = nullptr);
// Second name of AddStrGYRUINTPTRId; identical behaviour.
ExportedByGYRXlatorToolsimp int AddStrObjectIdQualif(GYRUINTPTR identifier, GYRUnicodeString& target,
                                                     const GYRUnicodeString& qualifier,
                                                     const char* prefix = nullptr,
                                                     const char* suffix = nullptr);
// "(k" + identifier + ")".
ExportedByGYRXlatorToolsimp int AddStrObjectId(GYRUINTPTR identifier, GYRUnicodeString& target,
                                               const char* prefix = nullptr, const char* suffix = nullptr);
// "(i" + identifier + ")".
ExportedByGYRXlatorToolsimp int AddStrImplemId(GYRUINTPTR identifier, GYRUnicodeString& target,
                                               const char* prefix = nullptr, const char* suffix = nullptr);
// "(T" + tag + ")"; with NOTAG on nothing at all, not even prefix and suffix.
ExportedByGYRXlatorToolsimp int AddStrTagValue(const GYRGeometry* geometry, GYRUnicodeString& target,
                                               const char* prefix = nullptr, const char* suffix = nullptr);
// "(#" + reference value + ")"; with NOREF on nothing at all, not even prefix and suffix.
ExportedByGYRXlatorToolsimp int AddStrRefValue(const GYRGeometry* geometry, GYRUnicodeString& target,
                                               const char* prefix = nullptr, const char* suffix = nullptr);
// The tag marks "(T..)" unless NOTAG, then "(#..)" unless NOREF; prefix and
// suffix are appended even when both modes are on.
ExportedByGYRXlatorToolsimp int AddStrTag(const GYRGeometry* geometry, GYRUnicodeString& target,
                                          const char* prefix = nullptr, const char* suffix = nullptr);
// The type name.
ExportedByGYRXlatorToolsimp int AddStrTyp(const GYRGeometry* geometry, GYRUnicodeString& target,
                                          const char* prefix = nullptr, const char* suffix = nullptr);
// The type mark ("CMC" for type 0x3420004, else "CIC" for 0x3410004, else the
// type name), then the tag marks as AddStrTag; a null geometry still gets the
// tag marks ("(T0)" with NOTAG off).
ExportedByGYRXlatorToolsimp int AddStrTypTag(const GYRGeometry* geometry, GYRUnicodeString& target,
                                             const char* prefix = nullptr, const char* suffix = nullptr);
// AddStrTypTag into a new string.
ExportedByGYRXlatorToolsimp GYRUnicodeString GetStrTypTag(const GYRGeometry* geometry,
                                                          const char* prefix = nullptr,
                                                          const char* suffix = nullptr);
// The tag marks, " ", then "NULL", "NN" (NOADR on) or "(@hex)" as AddStrAddress.
// Prefix and suffix as a format.
ExportedByGYRXlatorToolsimp int AddStrTagAddress(GYRGeometry* geometry, GYRUnicodeString& target,
                                                 const char* prefix = nullptr, const char* suffix = nullptr);

// Parameter, point and vector formatters (GYRXlatorStrTools_Points.cpp)
//
// Prefix and suffix plain. A non-null format replaces the built-in one and
// receives the same values in the same order (except AddStrGYRCrvParam in local
// mode, see there); it is a printf format and must match those values.

// Global (nonzero): "(glb)" + "(%.3f)" with the global parameter. Local:
// "(loc)" + "(%d,%.3f)" with index and local value; a caller's format then
// receives the local value alone.
ExportedByGYRXlatorToolsimp int AddStrGYRCrvParam(const GYRCrvParam& parameter, int global,
                                                  GYRUnicodeString& target, const char* prefix = nullptr,
                                                  const char* suffix = nullptr, const char* format = nullptr);
// "(" + low + "," + high + ")", each "(glb)" or "(loc)" then "%.8f" with the
// global parameter or the local value; indices are not shown.
ExportedByGYRXlatorToolsimp int AddStrGYRCrvLimits(const GYRCrvLimits& limits, int global,
                                                   GYRUnicodeString& target, const char* prefix = nullptr,
                                                   const char* suffix = nullptr,
                                                   const char* format = nullptr);
// Global: "(%.3f,%.3f)" with u, v. Local: "[u(%d,%.3f):v(%d,%.3f)]" with u index,
// local u, v index, local v.
ExportedByGYRXlatorToolsimp int AddStrGYRSurParam(const GYRSurParam& parameter, int global,
                                                  GYRUnicodeString& target, const char* prefix = nullptr,
                                                  const char* suffix = nullptr, const char* format = nullptr);
// "(%.3f,%.3f)" with the global u and v.
ExportedByGYRXlatorToolsimp int AddStrPoint2D(const GYRSurParam& parameter, GYRUnicodeString& target,
                                              const char* prefix = nullptr, const char* suffix = nullptr,
                                              const char* format = nullptr);
// x, y, z with the caller's format, else the registered point-3D format
// function's text (called on every call; a null text appends no coordinates),
// else the default "(%.3f,%.3f,%.3f)".
ExportedByGYRXlatorToolsimp int AddStrPoint(const GYRMathPoint& point, GYRUnicodeString& target,
                                            const char* prefix = nullptr, const char* suffix = nullptr,
                                            const char* format = nullptr);
// As above; a null point gives "NULL" between prefix and suffix.
ExportedByGYRXlatorToolsimp int AddStrPoint(const GYRMathPoint* point, GYRUnicodeString& target,
                                            const char* prefix = nullptr, const char* suffix = nullptr,
                                            const char* format = nullptr);
// "(%.3f,%.3f,%.3f)" with x, y, z; the point-3D format is not used.
ExportedByGYRXlatorToolsimp int AddStrVector(const GYRMathVector& vector, GYRUnicodeString& target,
                                             const char* prefix = nullptr, const char* suffix = nullptr,
                                             const char* format = nullptr);
// "(%.3f,%.3f)" with x, y.
ExportedByGYRXlatorToolsimp int AddStrVector2D(const GYRMathVector2D& vector, GYRUnicodeString& target,
                                               const char* prefix = nullptr, const char* suffix = nullptr,
                                               const char* format = nullptr);

// A function giving the printf format of AddStrPoint for x, y, z (three doubles).
typedef const char* (*XlatorPoint3DFmtFct)();
// Registers the point-3D format function for every thread; null restores the
// default. Register before formatting starts: a call already running may still
// use the previous function.
ExportedByGYRXlatorToolsimp void Xlator_Set_XlatorPoint3DFmtFct(XlatorPoint3DFmtFct function);

// Curve and p-curve dumps (GYRXlatorStrTools_Curves.cpp)
//
// One line for a 3D curve, or up to three lines for a p-curve (a curve in its
// support's parameter space): identity, length and points sampled at the start,
// middle and end of the curve's current limits. A null curve appends nothing
// (XlatorStrPCurveChoice still writes its head, name and suffix). Prefix, suffix
// and name are appended plainly. Errors of the modeler's queries and evaluations
// reach the caller, with the text appended so far left in the target; only the
// length of XlatorDumpDataCurve is guarded. 3D points use the point-3D format
// (AddStrPoint), 2D points "(%.3f,%.3f)" unless a format is given.
//
// The item number and prefix text of the p-curve dumps make a line head as
// XlatorStrPrefBlk does: the prefix text for item 1 and negative items other
// than -100000, else as many blanks; then " ".

class GYRCurve;
class GYRPCurve;

// prefix, type and tag marks (AddStrTypTag), " " and the XlatorDumpDataCurve text, suffix.
ExportedByGYRXlatorToolsimp void XlatorDumpCurve(GYRCurve* curve, GYRUnicodeString& target,
                                                 const char* prefix = nullptr, const char* suffix = nullptr);
// prefix, "L : %f" with the whole curve's length, " : S", " : M", " : E" with the
// start, middle and end points, suffix. A modeler error while measuring is
// absorbed and the length reads 0.000000.
ExportedByGYRXlatorToolsimp void XlatorDumpDataCurve(GYRCurve* curve, GYRUnicodeString& target,
                                                     const char* prefix = nullptr,
                                                     const char* suffix = nullptr);
// XlatorStrPCurveChoice with {1, 1, 1}: the name line, the 3D line, the 2D line.
ExportedByGYRXlatorToolsimp void XlatorStrPCurve(GYRUnicodeString& target, int itemNumber, GYRPCurve* pcurve,
                                                 const GYRUnicodeString& name, const char* prefixText,
                                                 const char* suffix = nullptr);
// The lines chosen by the count entries of choice (an entry counts when it is
// present and nonzero; a null choice counts none): [0] head and name, with [3]
// also " : [%.8f]" with the length between the curve's limits (not guarded);
// [1] "\n", blank head, |itemNumber|, 3D start, " [" middle "]", end;
// [2] "\n", blank head, |itemNumber|, 2D start and end. Then the suffix.
ExportedByGYRXlatorToolsimp void XlatorStrPCurveChoice(int* choice, int count, GYRUnicodeString& target,
                                                       int itemNumber, GYRPCurve* pcurve,
                                                       const GYRUnicodeString& name, const char* prefixText,
                                                       const char* suffix = nullptr);
// One line: head, the signed item number and " ", the 2D start and end points.
ExportedByGYRXlatorToolsimp void XlatorStrPCurvePoints2D(GYRUnicodeString& target, int itemNumber,
                                                         GYRPCurve* pcurve, const char* prefixText);
// One line: head, the signed item number and " ", 3D start, " [" middle "]", end.
ExportedByGYRXlatorToolsimp void XlatorStrPCurvePoints3D(GYRUnicodeString& target, int itemNumber,
                                                         GYRPCurve* pcurve, const char* prefixText);
// The 2D start and end points with pointFormat (null: "(%.3f,%.3f)"). With
// withCount nonzero the text begins with the number of points and the separator,
// and the middle point, between separator and secondSeparator, is shown too
// when the support is closed in u or v or the p-curve is not of type 0x3740004;
// else the separator alone stands between start and end. Separator is appended
// as a format where it follows the count or stands alone, plainly around the
// middle point.
ExportedByGYRXlatorToolsimp void XlatorStrPCurve3Points2D(GYRUnicodeString& target, GYRPCurve* pcurve,
                                                          const char* separator, const char* secondSeparator,
                                                          unsigned char withCount, const char* pointFormat);
