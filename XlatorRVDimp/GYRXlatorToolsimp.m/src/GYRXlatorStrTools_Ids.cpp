// Geometry identity formatters: identifiers, tags, reference values, type marks, addresses.
#include "GYRXlatorStrTools.h"

#include "GYRGeometry.h"
#include "GYRXlatorStrToolsInternal.h"
#include "GYRXlatorTrace.h"

namespace {

// Type identifiers of the two curve kinds with a mark of their own; the first
// implies the second, so it is tested first.
constexpr unsigned int TypeCMC = 0x3420004;
constexpr unsigned int TypeCIC = 0x3410004;

// Argument of the reference-value query that gives the value traced as "#".
constexpr int RefValueQuery = 11;

GYRUINTPTR TagOf(const GYRGeometry* geometry) {
  return geometry ? geometry->GetTag() : 0u;
}

GYRUINTPTR RefValueOf(const GYRGeometry* geometry) {
  // Widened without sign, as the tag is.
  return geometry ? static_cast<unsigned int>(geometry->GetReferenceValue(RefValueQuery)) : 0u;
}

// The tag marks of AddStrTag, without prefix and suffix.
void AppendTagMarks(GYRUnicodeString& target, const GYRGeometry* geometry) {
  if (!GYRXlatorTraceModeNOTAGget()) AddStrGYRUINTPTRId(TagOf(geometry), target, "T");
  if (!GYRXlatorTraceModeNOREFget()) AddStrGYRUINTPTRId(RefValueOf(geometry), target, "#");
}

const char* TypeMark(const GYRGeometry& geometry) {
  if (geometry.IsATypeOf(TypeCMC)) return "CMC";
  if (geometry.IsATypeOf(TypeCIC)) return "CIC";
  return geometry.GetTypeName();
}

} // namespace

int AddStrGYRUINTPTRId(GYRUINTPTR identifier, GYRUnicodeString& target, const GYRUnicodeString& qualifier,
                       const char* prefix, const char* suffix) {
  const XlatorGrowth growth(target);
  target.Append(prefix);
  GYRUnicodeString number;
  number.BuildFromNum(identifier, "%ld");
  target.Append("(", 1);
  target.Append(qualifier);
  target.Append(number);
  target.Append(")", 1);
  target.Append(suffix);
  return growth.Result();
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
  const XlatorGrowth growth(target);
  target.Append(prefix);
  AppendTagMarks(target, geometry);
  target.Append(suffix);
  return growth.Result();
}

int AddStrTyp(const GYRGeometry* geometry, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  const XlatorGrowth growth(target);
  target.Append(prefix);
  if (geometry) target.Append(geometry->GetTypeName());
  target.Append(suffix);
  return growth.Result();
}

int AddStrTypTag(const GYRGeometry* geometry, GYRUnicodeString& target, const char* prefix,
                 const char* suffix) {
  const XlatorGrowth growth(target);
  target.Append(prefix);
  if (geometry) target.Append(TypeMark(*geometry));
  AppendTagMarks(target, geometry);
  target.Append(suffix);
  return growth.Result();
}

GYRUnicodeString GetStrTypTag(const GYRGeometry* geometry, const char* prefix, const char* suffix) {
  GYRUnicodeString text;
  AddStrTypTag(geometry, text, prefix, suffix);
  return text;
}

int AddStrTagAddress(GYRGeometry* geometry, GYRUnicodeString& target, const char* prefix,
                     const char* suffix) {
  const XlatorGrowth growth(target);
  XlatorAppendAsFormat(target, prefix);
  AppendTagMarks(target, geometry);
  target.Append(" ", 1);
  XlatorAppendAddress(target, geometry, GYRXlatorTraceModeNOADRget() != 0);
  XlatorAppendAsFormat(target, suffix);
  return growth.Result();
}
