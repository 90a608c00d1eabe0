// DemoWorkers.cpp - worker processes of xlator_demo: fork, pipe, poll, results in order.
#include "DemoWorkers.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace xlator_demo {
namespace {

// The payload travels after its size, so that a worker that dies while
// writing leaves a result known to be cut.
constexpr std::size_t kHeader = sizeof(std::uint64_t);
// The exit status of a worker whose work raised past it.
constexpr int kWorkFailed = 125;
// Finished items kept waiting for an earlier one, per job.
constexpr std::size_t kWaitingPerJob = 16;

struct Worker {
  pid_t pid = -1;
  int fd = -1; // the read end of the worker's pipe; -1 once it is closed
  std::string received;
  bool finished = false;
  DemoWorkerResult result;
};

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The worker's side: never returns. The pipe closes when the process ends, so
// that the coordinator reads its end only once the worker has exited.
[[noreturn]] void BeWorker(std::size_t item, int fd, const DemoWork& work) {
  int status = kWorkFailed;
  std::string payload;
  try {
    status = work(item, payload);
    const std::uint64_t size = payload.size();
    char header[kHeader];
    std::memcpy(header, &size, kHeader);
    if (!WriteAll(fd, header, kHeader) || !WriteAll(fd, payload.data(), payload.size())) status = kWorkFailed;
  } catch (...) {
    status = kWorkFailed;
  }
  std::cout.flush();
  std::fflush(nullptr);
  std::exit(status);
}

std::string Describe(int status) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    const char* name = ::strsignal(signal);
    return "ended by signal " + std::to_string(signal) + (name ? std::string(" (") + name + ")" : "");
  }
  return "ended without its result (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
}

void Finish(Worker& w, int status) {
  w.finished = true;
  std::uint64_t size = 0;
  if (w.received.size() >= kHeader) std::memcpy(&size, w.received.data(), kHeader);
  if (WIFEXITED(status) && WEXITSTATUS(status) != kWorkFailed && w.received.size() >= kHeader &&
      size == w.received.size() - kHeader) {
    w.result.complete = true;
    w.result.status = WEXITSTATUS(status);
    w.result.payload = w.received.substr(kHeader);
  } else {
    w.result.failure = Describe(status);
  }
  w.received.clear();
}

// Forks the worker of item; false with why when no process could be made.
bool Start(std::size_t item, Worker& w, const std::map<std::size_t, Worker>& pending, const DemoWork& work,
           std::string& why) {
  int fds[2];
  if (::pipe(fds) != 0) {
    why = std::strerror(errno);
    return false;
  }
  // What the coordinator has buffered must not be written twice.
  std::cout.flush();
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    why = std::strerror(errno);
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (pid == 0) {
    ::close(fds[0]);
    for (const auto& entry : pending)
      if (entry.second.fd >= 0) ::close(entry.second.fd);
    BeWorker(item, fds[1], work);
  }
  ::close(fds[1]);
  w.pid = pid;
  w.fd = fds[0];
  return true;
}

// Reads what the running workers have written; a worker whose pipe ends is reaped.
void Wait(std::map<std::size_t, Worker>& pending, long& running) {
  std::vector<pollfd> polled;
  std::vector<Worker*> owners;
  for (auto& entry : pending)
    if (entry.second.fd >= 0) {
      polled.push_back({entry.second.fd, POLLIN, 0});
      owners.push_back(&entry.second);
    }
  if (polled.empty()) return;
  if (::poll(polled.data(), polled.size(), -1) < 0) return; // EINTR: the caller comes back
  char buffer[1 << 16];
  for (std::size_t i = 0; i < polled.size(); ++i) {
    if (!polled[i].revents) continue;
    Worker& w = *owners[i];
    const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
    if (n > 0) {
      w.received.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    ::close(w.fd);
    w.fd = -1;
    int status = 0;
    while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    Finish(w, status);
    --running;
  }
}

} // namespace

void RunInWorkers(std::size_t count, long jobs, const DemoWork& work, const DemoDeliver& deliver) {
  jobs = std::max(1L, jobs);
  const std::size_t waiting = kWaitingPerJob * static_cast<std::size_t>(jobs);
  std::map<std::size_t, Worker> pending; // started and not yet delivered
  std::size_t next = 0, delivered = 0;
  long running = 0;
  while (delivered < count) {
    while (running < jobs && next < count && next < delivered + waiting) {
      Worker w;
      std::string why;
      if (!Start(next, w, pending, work, why)) {
        if (running > 0) break; // again once a worker is done
        w.finished = true;
        w.result.failure = "could not be given a worker process: " + why;
      } else {
        ++running;
      }
      pending.emplace(next++, std::move(w));
    }
    const auto first = pending.find(delivered);
    if (first != pending.end() && first->second.finished) {
      deliver(delivered, first->second.result);
      pending.erase(first);
      ++delivered;
      continue;
    }
    Wait(pending, running);
  }
}

} // namespace xlator_demo
