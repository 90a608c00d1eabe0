// GYRXlatorToolsEnvsInternal.h - the names the variable registry and its report share; not exported.
#pragma once

// The kind of a registered variable (GYRXlatorToolsEnvElem::kind).
enum XlatorEnvKind { kTextNoDefault = 0, kTextDefault = 1, kInt = 2, kDouble = 3 };

// Which widths GetLMaxAP gives: the active records', the passive records', or the larger of both.
enum XlatorEnvWidths { kActiveWidths = 1, kPassiveWidths = 2, kLargerWidths = 3 };

// The columns of a report line, each with its own measured widths.
enum XlatorEnvColumn {
  kLabelColumn = 0,
  kValueColumn = 1,
  kDefaultColumn = 2,
  kActivityColumn = 3,
  kMarkColumn = 4
};
