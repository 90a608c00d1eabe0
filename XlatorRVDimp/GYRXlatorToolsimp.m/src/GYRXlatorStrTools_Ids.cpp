// Geometry identity formatters: identifiers, tags, reference values, type marks, addresses.
#include "GYRXlatorStrTools.h"

#include <charconv>
#include <cstddef>
#include <cstring>

#include "GYRGeometry.h"
#include "GYRXlatorStrToolsFrame.h"
#include "GYRXlatorStrToolsInternal.h"
#include "GYRXlatorTrace.h"

namespace {

// Type identifiers of the two curve kinds with a mark of their own; the first
// is a kind of the second, so only an object of the second can be of the first.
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
  // One query for every other kind.
  if (!geometry.IsATypeOf(kTypeCIC)) return geometry.GetTypeName();
  return geometry.IsATypeOf(kTypeCMC) ? "CMC" : "CIC";
}

// Room for an identifier in decimal: 2^64 - 1 has 20 digits.
constexpr std::size_t kIdDigits = 20;
// Room for "(" + a letter + an identifier + ")".
constexpr std::size_t kMarkChars = 2 + kIdDigits + 1;
// The identifier in decimal, as BuildFromNum renders an unsigned 64-bit value
// with "%ld"; returns the end of the digits.
char* PutId(char* first, GYRUINTPTR identifier) noexcept {
  return std::to_chars(first, first + kIdDigits, identifier).ptr;
}

// "(" + qualifier + number + ")" for the qualifiers of one letter that the
// library writes itself; returns the end.
char* PutMark(char* first, char qualifier, GYRUINTPTR identifier) noexcept {
  *first++ = '(';
  *first++ = qualifier;
  first = PutId(first, identifier);
  *first++ = ')';
  return first;
}

// The tag marks of AddStrTag, as the trace modes ask for them; returns the end.
char* PutTagMarks(char* first, const GYRGeometry* geometry) {
  if (!GYRXlatorTraceModeNOTAGget()) first = PutMark(first, 'T', TagOf(geometry));
  if (!GYRXlatorTraceModeNOREFget()) first = PutMark(first, '#', RefValueOf(geometry));
  return first;
}

template <char Qualifier>
void AppendFixedMark(GYRUnicodeString& out, GYRUINTPTR identifier) {
  char text[kMarkChars];
  out.Append(text, static_cast<std::size_t>(PutMark(text, Qualifier, identifier) - text));
}

// "(" + qualifier + number + ")" for a caller's qualifier; the qualifier goes in
// before the number, so a qualifier that is the target itself is read as it
// was before the call (the frame composes such a call aside).
void AppendId(GYRUnicodeString& out, GYRUINTPTR identifier, const GYRUnicodeString& qualifier) {
  char number[kIdDigits + 1];
  char* end = PutId(number, identifier);
  *end++ = ')';
  XlatorAppendLiteral(out, "(");
  out.Append(qualifier);
  out.Append(number, static_cast<std::size_t>(end - number));
}

// The tag marks of AddStrTag, without prefix and suffix, in one append; only
// ever appended inside a frame, so straight to its sink.
void AppendTagMarks(GYRUnicodeString& out, const GYRGeometry* geometry) {
  char text[2 * kMarkChars];
  out.Append(text, static_cast<std::size_t>(PutTagMarks(text, geometry) - text));
}

// The type mark, if there is a geometry, then its tag marks.
void AppendTypeTagMarks(GYRUnicodeString& out, const GYRGeometry* geometry) {
  if (geometry) out.Append(TypeMark(*geometry));
  AppendTagMarks(out, geometry);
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

// The fixed qualifiers give what AddStrGYRUINTPTRId gives with them, without
// making a qualifier string per call.
int AddStrObjectId(GYRUINTPTR identifier, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  return XlatorFramed(target, XlatorAffix::kPlain, prefix, suffix, AppendFixedMark<'k'>, identifier);
}

int AddStrImplemId(GYRUINTPTR identifier, GYRUnicodeString& target, const char* prefix, const char* suffix) {
  return XlatorFramed(target, XlatorAffix::kPlain, prefix, suffix, AppendFixedMark<'i'>, identifier);
}

int AddStrTagValue(const GYRGeometry* geometry, GYRUnicodeString& target, const char* prefix,
                   const char* suffix) {
  if (GYRXlatorTraceModeNOTAGget()) return 0;
  return XlatorFramed(target, XlatorAffix::kPlain, prefix, suffix, AppendFixedMark<'T'>, TagOf(geometry));
}

int AddStrRefValue(const GYRGeometry* geometry, GYRUnicodeString& target, const char* prefix,
                   const char* suffix) {
  if (GYRXlatorTraceModeNOREFget()) return 0;
  return XlatorFramed(target, XlatorAffix::kPlain, prefix, suffix, AppendFixedMark<'#'>,
                      RefValueOf(geometry));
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
  // Prefix, type mark, tag marks and suffix made on the stack and appended in
  // one step; a text too long for the stack takes the frame.
  const char* const name = geometry ? TypeMark(*geometry) : nullptr;
  const std::size_t nameBytes = XlatorShortLength(name);
  const XlatorGrowth growth(target);
  if (nameBytes <= kXlatorShortText &&
      XlatorAppendShort<kXlatorShortText + 2 * kMarkChars>(target, prefix, suffix, [&](char* first) {
        if (nameBytes) first = static_cast<char*>(std::memcpy(first, name, nameBytes)) + nameBytes;
        return PutTagMarks(first, geometry);
      }))
    return growth.Result();
  return XlatorFramed(target, XlatorAffix::kPlain, prefix, suffix, AppendTypeTagMarks, geometry);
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
