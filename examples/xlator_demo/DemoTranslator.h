// DemoTranslator.h - translation of one DXF input into the modeler, from file to files.
//
// Translate opens the input's trace (xlator_demo_<name>.trace in the trace
// directory), reports the variables that are not standard, then reads the
// drawing and places and translates each model-space entity as it is read
// (EntityTranslator), in a factory of the input's own that is gone when
// Translate returns. The bodies made are saved into one native modeler file,
// the refused entities into a native file and a text file; with writeDxf what
// was translated is written back to xlator_demo_<name>.dxf (DxfWriter.h), and
// a file that cannot be written is the input's error.
#pragma once
#include <string>

#include "DemoOptions.h"
#include "DemoSummary.h"

class GYRXlatorToolsEnvs;

namespace xlator_demo {

class DemoDrawing;

// Translates path, naming its files after name, drawing what the modeler
// holds into picture (null: none); the summary is filled as the
// work goes on, so that it holds what was done when an error is raised. An
// input that cannot be read, or goes over a budget, raises a
// GYRXlatorInputError after what was translated is traced and saved; counts
// that do not add up raise a GYRXlatorInternalError. Other errors (a
// std::bad_alloc included) pass through.
void Translate(const std::string& path, const std::string& name, const DemoOptions& options,
               GYRXlatorToolsEnvs& variables, DemoSummary& summary, DemoDrawing* picture = nullptr);

// Translate, with any error (running out of memory included) the input's own:
// its text in summary.error. Returns the input's exit status: 0, 1 for an
// input error or a lack of memory, 2 for any other error.
int TranslateInput(const std::string& path, const std::string& name, const DemoOptions& options,
                   GYRXlatorToolsEnvs& variables, DemoSummary& summary, DemoDrawing* picture = nullptr);

} // namespace xlator_demo
