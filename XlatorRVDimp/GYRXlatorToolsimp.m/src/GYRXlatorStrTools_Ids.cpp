// Geometry identity formatters: identifiers, tags, reference values, type marks, addresses.
#include "GYRXlatorStrTools.h"

#include "GYRGeometry.h"
#include "GYRXlatorStrToolsFrame.h"
#include "GYRXlatorStrToolsInternal.h"
#include "GYRXlatorTrace.h"

namespace {

// Type identifiers of the two curve kinds with a mark of their own; the first
// implies the second, so it is tested first.
constexpr unsigned int kTypeCMC = 0x3420004;
constexpr unsigned int kTypeCIC = 0x3410004;

// Argument of the reference-value query that gives the value traced as "#".
constexpr int kRefValueQuery = 11;

GYRUINTPTR TagOf(const GYRGeometry* geometry) {
  return geometry ? geometry->GetTag() : 0u;
}

GYRUINTPTR RefValueOf(const GYRGeometry* geometry) {
  // Widened without sign, as the tag is.
  return geometry ? static_cast<unsigned int>(geometry->GetReferenceValue(kRefValueQuery)) : 0u;
}

const char* TypeMark(const GYRGeometry& geometry) {
  if (geometry.IsATypeOf(kTypeCMC)) return "CMC";
  if (geometry.IsATypeOf(kTypeCIC)) return "CIC";
  return geometry.GetTypeName();
}

// "(" + qualifier + number + ")": the qualifier goes in with its number, so a
// qualifier that is the target itself is read as it was before the call.
void AppendId(GYRUnicodeString& out, GYRUINTPTR identifier, const GYRUnicodeString& qualifier) {
  GYRUnicodeString number;
  number.BuildFromNum(identifier, "%ld");
  XlatorAppendLiteral(out, "(");
  out.Append(qualifier);
  out.Append(number);
  XlatorAppendLiteral(out, ")");
}

// The tag marks of AddStrTag, without prefix and suffix; only ever appended
// inside a frame, so straight to its sink.
void AppendTagMarks(GYRUnicodeString& out, const GYRGeometry* geometry) {
  if (!GYRXlatorTraceModeNOTAGget()) AppendId(out, TagOf(geometry), "T");
  if (!GYRXlatorTraceModeNOREFget()) AppendId(out, RefValueOf(geometry), "#");
}

} // namespace

int AddStrGYRUINTPTRId(GYRUINTPTR identifier, GYRUnicodeString& target, const GYRUnicodeString& qualifier,
                       const char* prefix, const char* suffix) {
  return XlatorFramed(target, XlatorAffix::kPlain, prefix, suffix, AppendId, identifier, qualifier);
}

int AddStrObjectIdQualif(GYRUINTPTR identifier, GYRUnicodeString& target, const GYRUnicodeString& qualifier,
                         const char* prefix, const char* suffix) {
  return AddStrGYRUINTPTRId(identifier, target, qualifier, prefix, suffix);
}

int AddStrObjectId(GYRUINTPTR identifier, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  return AddStrGYRUINTPTRId(identifier, target, "k", prefix, suffix);
}

int AddStrImplemId(GYRUINTPTR identifier, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  return AddStrGYRUINTPTRId(identifier, target, "i", prefix, suffix);
}

int AddStrTagValue(const GYRGeometry* geometry, GYRUnicodeString& target, const char* prefix,
                   const char* suffix) {
  if (GYRXlatorTraceModeNOTAGget()) return 0;
  return AddStrGYRUINTPTRId(TagOf(geometry), target, "T", prefix, suffix);
}

int AddStrRefValue(const GYRGeometry* geometry, GYRUnicodeString& target, const char* prefix,
                   const char* suffix) {
  if (GYRXlatorTraceModeNOREFget()) return 0;
  return AddStrGYRUINTPTRId(RefValueOf(geometry), target, "#", prefix, suffix);
}

int AddStrTag(const GYRGeometry* geometry, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  return XlatorFramed(target, XlatorAffix::kPlain, prefix, suffix, AppendTagMarks, geometry);
}

int AddStrTyp(const GYRGeometry* geometry, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  return XlatorFramed(
      target, XlatorAffix::kPlain, prefix, suffix,
      [](GYRUnicodeString& out, const GYRGeometry* named) {
        if (named) out.Append(named->GetTypeName());
      },
      geometry);
}

int AddStrTypTag(const GYRGeometry* geometry, GYRUnicodeString& target, const char* prefix,
                 const char* suffix) {
  return XlatorFramed(
      target, XlatorAffix::kPlain, prefix, suffix,
      [](GYRUnicodeString& out, const GYRGeometry* marked) {
        if (marked) out.Append(TypeMark(*marked));
        AppendTagMarks(out, marked);
      },
      geometry);
}

GYRUnicodeString GetStrTypTag(const GYRGeometry* geometry, const char* prefix, const char* suffix) {
  GYRUnicodeString text;
  AddStrTypTag(geometry, text, prefix, suffix);
  return text;
}

int AddStrTagAddress(GYRGeometry* geometry, GYRUnicodeString& target, const char* prefix,
                     const char* suffix) {
  return XlatorFramed(
      target, XlatorAffix::kAsFormat, prefix, suffix,
      [](GYRUnicodeString& out, const GYRGeometry* marked) {
        AppendTagMarks(out, marked);
        XlatorAppendLiteral(out, " ");
        XlatorAppendAddress(out, marked, GYRXlatorTraceModeNOADRget() != 0);
      },
      geometry);
}
