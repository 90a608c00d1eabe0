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

// Identity text made on the stack and appended in as few steps as it allows:
// the usual identity text of a trace line, its prefix and suffix included,
// takes one append, not one per piece. A text too long for the room goes out
// with what came before it, so the order is always that of the calls. Only for
// texts that do not lie in out: out changes before the last one is read.
class MarkText {
public:
  explicit MarkText(GYRUnicodeString& out) noexcept : _out(out) {}
  MarkText(const MarkText&) = delete;
  MarkText& operator=(const MarkText&) = delete;

  // A text of any length; null puts nothing.
  void PutText(const char* text) {
    if (!text) return;
    const std::size_t n = std::strlen(text);
    if (n > Room()) {
      Flush();
      if (n > Room()) {
        _out.Append(text, n);
        return;
      }
    }
    std::memcpy(_end, text, n);
    _end += n;
  }
  void PutMark(char qualifier, GYRUINTPTR identifier) {
    if (Room() < kMarkChars) Flush();
    _end = ::PutMark(_end, qualifier, identifier);
  }
  // The tag marks of AddStrTag, as the trace modes ask for them.
  void PutTagMarks(const GYRGeometry* geometry) {
    if (!GYRXlatorTraceModeNOTAGget()) PutMark('T', TagOf(geometry));
    if (!GYRXlatorTraceModeNOREFget()) PutMark('#', RefValueOf(geometry));
  }
  // The type mark, if there is a geometry, then its tag marks.
  void PutTypeTagMarks(const GYRGeometry* geometry) {
    if (geometry) PutText(TypeMark(*geometry));
    PutTagMarks(geometry);
  }
  // Appends what is on the stack; call it last.
  void Flush() {
    if (_end != _text) _out.Append(_text, static_cast<std::size_t>(_end - _text));
    _end = _text;
  }

private:
  std::size_t Room() const noexcept { return static_cast<std::size_t>(_text + sizeof _text - _end); }

  GYRUnicodeString& _out;
  char _text[160];
  char* _end = _text;
};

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

// The tag marks of AddStrTag, without prefix and suffix; only ever appended
// inside a frame, so straight to its sink.
void AppendTagMarks(GYRUnicodeString& out, const GYRGeometry* geometry) {
  MarkText text(out);
  text.PutTagMarks(geometry);
  text.Flush();
}

// The type mark, if there is a geometry, then its tag marks.
void AppendTypeTagMarks(GYRUnicodeString& out, const GYRGeometry* geometry) {
  MarkText text(out);
  text.PutTypeTagMarks(geometry);
  text.Flush();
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
  if (XlatorAnyPointsInto(target, prefix, suffix))
    return XlatorFramed(target, XlatorAffix::kPlain, prefix, suffix, AppendTypeTagMarks, geometry);
  // Prefix, marks and suffix on the stack, in one append as a rule.
  const XlatorGrowth growth(target);
  MarkText text(target);
  text.PutText(prefix);
  text.PutTypeTagMarks(geometry);
  text.PutText(suffix);
  text.Flush();
  return growth.Result();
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
