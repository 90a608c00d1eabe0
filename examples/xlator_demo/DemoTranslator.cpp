// DemoTranslator.cpp - one input of xlator_demo: read, place, translate, save.
#include "DemoTranslator.h"

#include <memory>
#include <new>

#include "DemoFiles.h"
#include "DxfDrawing.h"
#include "DxfPlacement.h"
#include "DxfWriter.h"
#include "EntityTranslator.h"
#include "GYRXlatorTools.h"

namespace xlator_demo {
namespace {

const char* const kCatalog = "XlatorDemoMessages";

// The class raised decides the exit status in TranslateInput: this one gives 1, the internal error
// below gives 2.
[[noreturn]] void RaiseInput(const std::string& message) {
  GYRXlatorInputError* error = new GYRXlatorInputError("BadInput", kCatalog);
  error->SetMessageText(message.c_str());
  error->Throw(__FILE__, __LINE__);
}

[[noreturn]] void RaiseInternal(const std::string& message) {
  GYRXlatorInternalError* error = new GYRXlatorInternalError("Inconsistent", kCatalog);
  error->SetMessageText(message.c_str());
  error->Throw(__FILE__, __LINE__);
}

// Hands each model-space entity, as the reader hands it on, to the placement.
class PlaceAsRead : public DxfEntitySink {
public:
  explicit PlaceAsRead(DxfPlacement& placement) : _placement(placement) {}
  void Entity(const DxfEntity& entity) override { _placement.Place(entity); }

private:
  DxfPlacement& _placement;
};

void Trace(GYRXlatorTrace& trace, const std::string& text) {
  GYRUnicodeString line;
  // The text goes in as an argument, not as the format, so a percent sign in a path or note is
  // printed as it stands.
  AddStr(line, "xlator_demo : %s\n", text.c_str());
  trace.PrintCUS(line);
}

// For each kind read, LINE with 5 read passes as 3 translated, 1 refused and 1 skipped; with none
// skipped it raises. Kinds absent from read are not looked at.
void CheckAccounts(const DemoSummary& s) {
  for (const auto& entry : s.read) {
    const std::string& kind = entry.first; // a lambda takes no structured binding before C++20
    const long read = entry.second;
    auto count = [&](const std::map<std::string, long>& m) {
      auto found = m.find(kind);
      return found == m.end() ? 0L : found->second;
    };
    if (read != count(s.translated) + count(s.refused) + count(s.skipped))
      RaiseInternal("the counts of " + kind + " do not add up");
  }
}

} // namespace

void Translate(const std::string& path, const std::string& name, const DemoOptions& options,
               GYRXlatorToolsEnvs& variables, DemoSummary& summary, DemoDrawing* picture) {
  GYRXlatorTrace trace(1, GYRXlatorTraceFile, ("xlator_demo_" + name + ".trace").c_str());
  ListWritten(summary, trace.GetRefCUSFullConst().ConvertToChar());
  Trace(trace, path);
  variables.TraceEnvs_CStr(&trace, "xlator_demo variables");
  if (GYRXlatorVars* libraryVariables = GYRXlatorVars::Get_GYRXlatorVars())
    libraryVariables->XTraceEnvs(&trace);

  // Each object below is built from ones above it, and destruction runs in reverse, so a user goes
  // before what it was given. Keep this order.
  DxfDrawing drawing;
  std::unique_ptr<DxfWriter> writer;
  if (options.writeDxf)
    writer = std::make_unique<DxfWriter>(DxfWriterPath(options.outputDirectory, name), drawing);
  // The writer pointer is null unless writeDxf is set.
  EntityTranslator translator(options, trace, summary, writer.get());
  translator.RecordInto(picture);
  DxfPlacement placement(drawing, options.budgets, translator);
  PlaceAsRead sink(placement);
  std::string error;
  try {
    // Translation happens inside this call: the reader hands entities to sink, which passes them
    // to placement, which was given the translator. The drawing is not complete until it returns.
    ReadDxfDrawing(path, options.budgets, drawing, sink);
  } catch (const DxfInputError& e) {
    // Only an input error is held back, so that the steps below still trace and save what came
    // before it. Any other error skips them and leaves Translate at once.
    error = e.what();
  }
  translator.FlushTrace();
  for (const std::string& note : drawing.notes)
    Trace(trace, note);
  if (options.save)
    SaveInputFiles(name, options.outputDirectory, translator.Bodies(), translator.RefusedCurves(),
                   translator.RefusedText(), summary);
  // What was translated is written back, also when the input ends in an error.
  std::string unwritten;
  // The return value decides whether the file is listed, the text whether there is an error to
  // report.
  if (writer && writer->Finish(unwritten)) ListWritten(summary, writer->Path());
  if (!unwritten.empty()) Trace(trace, "not written: " + unwritten);
  // An error of reading comes first; the failed write is then told only in the trace.
  if (error.empty() && !unwritten.empty()) error = unwritten;
  // No time in the trace: two runs of one drawing give the same file.
  Trace(trace, std::to_string(summary.bodies) + " bodies");
  if (!error.empty()) {
    Trace(trace, "error: " + error);
    RaiseInput(path + ": " + error);
  }
  // Reached only without an error, as RaiseInput does not return. The files are already saved when
  // a mismatch raises here.
  CheckAccounts(summary);
}

int TranslateInput(const std::string& path, const std::string& name, const DemoOptions& options,
                   GYRXlatorToolsEnvs& variables, DemoSummary& summary, DemoDrawing* picture) {
  try {
    // The summary is filled through its reference, so the counts reached before an error remain
    // beside the error text.
    Translate(path, name, options, variables, summary, picture);
    return 0;
  } catch (GYRError::ThrowSmartPtr& handle) {
    GYRError* error = handle.Get();
    summary.error = error->GetText();
    return error->IsAKindOf("GYRXlatorInternalError") ? 2 : 1;
  } catch (const std::bad_alloc&) {
    summary.error = path + ": out of memory";
    return 1;
  } catch (const std::exception& e) {
    summary.error = path + ": " + e.what();
  } catch (...) {
    summary.error = path + ": unknown error";
  }
  // Reached from the last two handlers only; the others return their own status.
  return 2;
}

} // namespace xlator_demo
