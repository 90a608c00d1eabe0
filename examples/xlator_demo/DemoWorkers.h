// DemoWorkers.h - each input's work in a worker process of its own, the results handed on in input order.
//
// RunInWorkers forks one process per item, at most jobs at a time, started in
// order. Every worker starts from the same state, the coordinator's, which has
// translated nothing: the library's trace channels and text file counter and
// the stand-in's debug state are then the same for every input whatever the
// number of jobs, so that every file and line is the same for any jobs. A
// worker that crashes, is killed or cannot be started ends only its own item.
//
// The worker's work fills a payload (bytes); the coordinator hands each
// result to deliver in order of the items, as soon as that item and all before
// it are done, and keeps at most a bounded number of finished items waiting.
// The coordinator must hold no thread other than its own while it forks.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace xlator_demo {

struct DemoWorkerResult {
  bool complete = false; // the worker sent its whole payload and exited by itself
  int status = 0;        // its exit status, when complete
  std::string payload;   // when complete
  std::string failure;   // when not: how the worker ended, e.g. "ended by signal 9 (Killed)"
};

// Runs in the worker: fills payload, returns the worker's exit status (0 to 125).
using DemoWork = std::function<int(std::size_t item, std::string& payload)>;
// Runs in the coordinator, once per item, in order.
using DemoDeliver = std::function<void(std::size_t item, DemoWorkerResult& result)>;

// Works items 0 .. count-1, jobs at a time (at least 1).
void RunInWorkers(std::size_t count, long jobs, const DemoWork& work, const DemoDeliver& deliver);

} // namespace xlator_demo
