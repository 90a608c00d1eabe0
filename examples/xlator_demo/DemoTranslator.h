// DemoTranslator.h - translation of one DXF drawing into the modeler.
//
// Translate reads the drawing, expands its blocks and turns every model-space
// entity into modeler geometry in a factory of its own: curves joined into one
// wire body per entity with XlatorCreateBody, points into point bodies. Each
// entity gets a trace line with its identity and, for curves, the dump of each
// curve with its length; what cannot be translated is counted by kind and
// traced with its handle and layer; a polyline whose wire the modeler refuses is
// counted as refused and its curves are saved for inspection. The bodies made
// are saved into one native modeler file.
#pragma once
#include <string>

#include "DemoSummary.h"

class GYRXlatorToolsEnvs;

namespace xlator_demo {

struct DemoOptions {
  double tolerance = 1e-6;     // relative connection tolerance handed to the wire operator
  const char* selector = "";   // entities to dump in full, e.g. "i3.k1A2" (k: the handle, hexadecimal)
  std::string outputDirectory; // where the text files of refused entities go
  bool save = true;            // save bodies and refused curves
  bool inFolder = false;       // the input was found in a folder given (its name is relative to it)
};

// Translates path; the summary is filled as the work goes on, so that it holds
// what was done when an error is raised. An unreadable drawing raises a
// GYRXlatorInputError; counts that do not add up raise a GYRXlatorInternalError.
// The variables that are not standard are reported at the head of the trace.
void Translate(const std::string& path, const DemoOptions& options, GYRXlatorToolsEnvs& variables,
               DemoSummary& summary);

} // namespace xlator_demo
