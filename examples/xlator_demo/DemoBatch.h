// DemoBatch.h - a run over its inputs: each translated in a worker, its line out in input order.
//
// TranslateAll hands each input to a worker process of its own (DemoWorkers)
// and, in input order, as soon as an input and all before it are done, writes
// its line to standard output (its JSON object with --json, its one-line
// summary otherwise) and its error to standard error, adds it to the total
// and, with a report, adds its row and drawing. What the worker sends back is
// the input's whole summary, lengths bit for bit, so that the lines and the
// table are those of a run in one process. A worker that ends abnormally
// (killed, a signal) gives its input an error of its own, status 2; the other
// inputs are not touched.
#pragma once
#include <string>
#include <vector>

#include "DemoInputs.h"
#include "DemoOptions.h"
#include "DemoSummary.h"

class GYRXlatorToolsEnvs;

namespace xlator_demo {

class DemoReport;

struct DemoBatchSetup {
  long jobs = 1;
  bool json = false;
  bool progress = false;        // "[done/all] input" on standard error as each input is done
  DemoReport* report = nullptr; // null: no report
};

// Returns the run's exit status: the highest of its inputs'.
int TranslateAll(const std::vector<DemoInput>& inputs, const DemoOptions& options,
                 GYRXlatorToolsEnvs& variables, const DemoBatchSetup& setup, DemoSummary& total,
                 std::vector<std::string>& files);

} // namespace xlator_demo
