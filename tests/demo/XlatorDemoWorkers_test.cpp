// The worker processes of xlator_demo, driven directly: results come back in
// order and as soon as they and all before them are done, a worker that
// crashes, is killed or raises ends only its own item, and any number of jobs
// gives the same results.
#include <csignal>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include "DemoWorkers.h"

namespace {

using xlator_demo::DemoWorkerResult;
using xlator_demo::RunInWorkers;

struct Delivered {
  std::size_t item;
  DemoWorkerResult result;
};

std::vector<Delivered> RunAll(std::size_t count, long jobs, const xlator_demo::DemoWork& work) {
  std::vector<Delivered> delivered;
  RunInWorkers(count, jobs, work, [&](std::size_t item, DemoWorkerResult& result) {
    delivered.push_back({item, result});
  });
  return delivered;
}

// Each item's payload names it; item 3 dies by a signal, 5 raises, 6 exits with status 7.
int Work(std::size_t item, std::string& payload) {
  if (item == 3) std::raise(SIGKILL);
  if (item == 5) throw std::runtime_error("raised");
  payload = "item " + std::to_string(item) + std::string(item * 10000, 'x');
  return item == 6 ? 7 : 0;
}

TEST(XlatorDemoWorkers, EachItemEndsOnItsOwnAndTheResultsComeInOrderForAnyJobs) {
  for (long jobs : {1L, 2L, 4L, 16L}) {
    SCOPED_TRACE(jobs);
    const std::vector<Delivered> delivered = RunAll(9, jobs, Work);
    ASSERT_EQ(delivered.size(), 9u);
    for (std::size_t i = 0; i < delivered.size(); ++i) {
      SCOPED_TRACE(i);
      const DemoWorkerResult& r = delivered[i].result;
      EXPECT_EQ(delivered[i].item, i);
      if (i == 3) {
        EXPECT_FALSE(r.complete);
        EXPECT_EQ(r.failure, "ended by signal 9 (Killed)");
      } else if (i == 5) {
        EXPECT_FALSE(r.complete);
        EXPECT_EQ(r.failure, "ended without its result (exit status 125)");
      } else {
        ASSERT_TRUE(r.complete) << r.failure;
        EXPECT_EQ(r.status, i == 6 ? 7 : 0);
        EXPECT_EQ(r.payload, "item " + std::to_string(i) + std::string(i * 10000, 'x'));
      }
    }
  }
}

// Item 0's result must be handed on while item 1 still runs: item 1 waits
// until the delivery of item 0 lets it go, and gives up after a minute.
TEST(XlatorDemoWorkers, AResultIsHandedOnWhileLaterItemsStillRun) {
  int release[2];
  ASSERT_EQ(::pipe(release), 0);
  const auto work = [&](std::size_t item, std::string& payload) {
    if (item == 1) {
      pollfd wait{release[0], POLLIN, 0};
      payload = ::poll(&wait, 1, 60000) == 1 ? "released" : "never released";
    }
    return 0;
  };
  std::vector<std::string> payloads;
  RunInWorkers(2, 2, work, [&](std::size_t item, DemoWorkerResult& result) {
    payloads.push_back(result.payload);
    if (item == 0) {
      ASSERT_EQ(::write(release[1], "x", 1), 1);
    }
  });
  ::close(release[0]);
  ::close(release[1]);
  EXPECT_EQ(payloads, (std::vector<std::string>{"", "released"}));
}

TEST(XlatorDemoWorkers, NoItemsDeliverNothing) {
  EXPECT_TRUE(RunAll(0, 4, Work).empty());
}

} // namespace
