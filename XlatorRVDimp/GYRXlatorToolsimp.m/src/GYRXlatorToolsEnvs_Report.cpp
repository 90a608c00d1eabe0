// GYRXlatorToolsEnvs_Report.cpp - the variable report: aligned record lines, count lines, titled frames.
#include "GYRXlatorToolsEnvs.h"

#include "GYRXlatorToolsEnvsInternal.h"
#include "GYRXlatorTrace.h"

namespace {

constexpr int kAlignLeft = 1;
// The characters around the default text in its field: " [=" and "]".
constexpr int kDefaultFrame = 4;

GYRUnicodeString Blanks(int count) {
  return GYRUnicodeString(GYRUnicodeChar(' '), count);
}

} // namespace

GYRUnicodeString GYRXlatorToolsEnvs::XlatorToolsEnvFillStr(const GYRUnicodeString& text, int width,
                                                           int alignment) {
  // A negative width (-1: not measured) leaves the text as it is.
  if (width < 0) return text;
  const int chars = text.GetLengthInChar();
  // With width 5, "abc" becomes "abc" and two blanks when aligned left, or two blanks and "abc"
  // otherwise. With width 2 it is cut to "ab".
  if (chars > width) return text.SubString(0, width);
  if (chars == width) return text;
  return alignment == kAlignLeft ? text + Blanks(width - chars) : Blanks(width - chars) + text;
}

// Appends one line to out and keeps what is already there. An active int might read: label=5 [=3]
// (A) *NOT STANDARD*.
void GYRXlatorToolsEnvs::BuildStrEnvsEnvElem(GYRUnicodeString& out, const GYRXlatorToolsEnvElem& elem) {
  if (!_lmaxAP) AllocTLmaxAP();
  // The label is padded to the larger of both widths, so the equals signs line up across active
  // and passive lines. The other columns use the widths of the record's own half.
  const int half = elem.active ? kActiveWidths : kPassiveWidths;
  const bool hasDefault = elem.kind == kTextDefault || elem.kind == kInt ||
                          (elem.kind == kDouble && elem.doubleDefault != NoDefaultDouble());
  const bool textOnly = elem.kind == kTextNoDefault;
  const GYRUnicodeString value = elem.GetStrValue();
  const GYRUnicodeString defaultText = elem.GetStrDefault();
  const bool standard = value == defaultText;

  GYRUnicodeString line =
      XlatorToolsEnvFillStr(elem.GetLabel(), GetLMaxAP(kLabelColumn, kLargerWidths), kAlignLeft);

  line += "=";
  // The value is left blank only if the record has no default and its text equals the default
  // text, as for a double that still holds the marker value.
  line += XlatorToolsEnvFillStr(hasDefault || !standard ? value : GYRUnicodeString(),
                                GetLMaxAP(kValueColumn, half), kAlignLeft);

  GYRUnicodeString defaultField(" [=");
  if (hasDefault) defaultField += defaultText;
  defaultField += "]";
  // Padding follows the closing bracket. With a default width of 3, the default "10" gives the six
  // characters " [=10]" and one blank, making 3 + 4.
  defaultField =
      XlatorToolsEnvFillStr(defaultField, GetLMaxAP(kDefaultColumn, half) + kDefaultFrame, kAlignLeft);
  // A text without a default gets blanks of the same length in place of the brackets, so the
  // activity column stays aligned.
  line += textOnly ? Blanks(defaultField.GetLengthInChar()) : defaultField;

  line += " ";
  // If this column was never measured, its width is -1 and the text passes through unpadded; the
  // mark column behaves the same way.
  line += XlatorToolsEnvFillStr(GYRUnicodeString(elem.active ? "(A)" : "(P)"),
                                GetLMaxAP(kActivityColumn, half), kAlignLeft);

  GYRUnicodeString markField(" ");
  // Only active records are marked; a passive one that differs from its default gets an empty
  // mark.
  markField += XlatorToolsEnvFillStr(GYRUnicodeString(!standard && elem.active ? "*NOT STANDARD*" : ""),
                                     GetLMaxAP(kMarkColumn, half), kAlignLeft);
  line += textOnly ? Blanks(markField.GetLengthInChar()) : markField;

  line += "\n";
  out.Append(line);
}

void GYRXlatorToolsEnvs::TraceStrFct(const GYRXlatorTrace* trace, GYRXlatorToolsEnvSelectFct fct) {
  if (!trace || _count == 0) return;
  for (int i = 0; i < _count; ++i) {
    const GYRXlatorToolsEnvElem& elem = _table[i];
    // A null fct selects every record.
    if (fct && !fct(&elem)) continue;
    GYRUnicodeString line;
    BuildStrEnvsEnvElem(line, elem);
    trace->PrintCUS(line);
  }
}

void GYRXlatorToolsEnvs::TraceCountFct(const GYRXlatorTrace* trace, GYRXlatorToolsEnvSelectFct fct,
                                       const char* title) {
  if (!trace || !title) return;
  const int count = Count(fct);
  GYRUnicodeString number;
  number.BuildFromNum(count, "%d");
  GYRUnicodeString line(title);
  // Two matches give "Active variables (A) not_standard : 2", and none gives "Active variables (A)
  // all_standard : 0".
  line += count != 0 ? " not_standard : " : " all_standard : ";
  line += number;
  line += "\n";
  trace->PrintCUS(line);
}

void GYRXlatorToolsEnvs::TraceEnvs(const GYRXlatorTrace* trace) {
  if (!trace) return;
  // Each half prints its differing records first and then their count, passive before active.
  TraceStrFct(trace, IsPassiveNotStandard);
  TraceCountFct(trace, IsPassiveNotStandard, "Passive variables (P)");
  TraceStrFct(trace, IsActiveNotStandard);
  TraceCountFct(trace, IsActiveNotStandard, "Active variables (A)");
}

void GYRXlatorToolsEnvs::TraceEnvs_CStr(const GYRXlatorTrace* trace, const char* title) {
  if (!trace) return;
  // Both strings must live until the call below returns, since it receives pointers to their
  // characters. Without a title they stay empty.
  GYRUnicodeString opening;
  GYRUnicodeString closing;
  if (title) {
    opening = GYRUnicodeString(title) + " {\n";
    closing = GYRUnicodeString(title) + " }\n";
  }
  TraceEnvs_Pref_Post(trace, opening.ConvertToChar(), closing.ConvertToChar());
}

void GYRXlatorToolsEnvs::TraceEnvs_Pref_Post(const GYRXlatorTrace* trace, const char* first,
                                             const char* last) {
  if (!trace) return;
  // Either frame text may be null and is then left out; the variables are printed regardless.
  if (first) trace->PrintCString(first);
  TraceEnvs(trace);
  if (last) trace->PrintCString(last);
}
