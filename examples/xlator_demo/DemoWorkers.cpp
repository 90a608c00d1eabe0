// DemoWorkers.cpp - worker processes of xlator_demo: fork, pipes, poll, results in order.
//
// A worker is forked before it is needed and waits for the number of its item
// on a socket of its own, so that a job whose worker has ended starts the next
// item at once instead of after a fork. Each worker works one item, sends its
// payload on a second pipe and exits.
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
#include <sys/socket.h>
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
  int item = -1;   // the coordinator's end of the socket its item goes through; -1 once sent
  int result = -1; // the read end of the pipe its result comes through; -1 once it ended
};

struct Pending {
  Worker worker;
  std::string received;
  bool finished = false;
  DemoWorkerResult result;
};

// Moves size bytes with io (read or write) through fd, again after a signal;
// false on an error or at the end of the pipe.
template <class Io, class Byte>
bool Whole(Io io, int fd, Byte* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = io(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  return Whole(::write, fd, data, size);
}

bool ReadAll(int fd, char* data, std::size_t size) {
  return Whole(::read, fd, data, size);
}

void Close(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The worker's side: never returns. It waits for its item (none: it was not
// needed and ends at once), works it and sends the payload. The result pipe
// closes when the process ends, so that the coordinator reads its end only
// once the worker has exited.
[[noreturn]] void BeWorker(int itemFd, int resultFd, const DemoWork& work) {
  std::uint64_t item = 0;
  if (!ReadAll(itemFd, reinterpret_cast<char*>(&item), sizeof item)) ::_exit(0);
  ::close(itemFd);
  int status = kWorkFailed;
  std::string payload;
  try {
    status = work(static_cast<std::size_t>(item), payload);
    const std::uint64_t size = payload.size();
    char header[kHeader];
    std::memcpy(header, &size, kHeader);
    if (!WriteAll(resultFd, header, kHeader) || !WriteAll(resultFd, payload.data(), payload.size()))
      status = kWorkFailed;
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

void Finish(Pending& p, int status) {
  p.finished = true;
  std::uint64_t size = 0;
  if (p.received.size() >= kHeader) std::memcpy(&size, p.received.data(), kHeader);
  if (WIFEXITED(status) && WEXITSTATUS(status) != kWorkFailed && p.received.size() >= kHeader &&
      size == p.received.size() - kHeader) {
    p.result.complete = true;
    p.result.status = WEXITSTATUS(status);
    p.result.payload = p.received.substr(kHeader);
  } else {
    p.result.failure = Describe(status);
  }
  p.received.clear();
}

void Reap(pid_t pid, int& status) {
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

class Pool {
public:
  Pool(const DemoWork& work, std::map<std::size_t, Pending>& pending) : _work(work), _pending(pending) {}
  ~Pool() {
    for (Worker& w : _spare) {
      Close(w.item);
      Close(w.result);
      int status = 0;
      Reap(w.pid, status);
    }
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // A worker waiting for its item: a spare, or one forked now; false with why when none could be made.
  bool Take(Worker& w, std::string& why) {
    if (_spare.empty() && !Fork(why)) return false;
    w = _spare.back();
    _spare.pop_back();
    return true;
  }
  // Keeps count spares forked, as far as the system allows.
  void Stock(std::size_t count) {
    std::string why;
    while (_spare.size() < count && Fork(why)) {
    }
  }

private:
  bool Fork(std::string& why) {
    // The item goes through a socket, so that sending it to a worker that has
    // died is an error to the coordinator instead of a SIGPIPE.
    int item[2], result[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, item) != 0) {
      why = std::strerror(errno);
      return false;
    }
    if (::pipe(result) != 0) {
      why = std::strerror(errno);
      ::close(item[0]);
      ::close(item[1]);
      return false;
    }
    // What the coordinator has buffered must not be written twice.
    std::cout.flush();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
      why = std::strerror(errno);
      for (int fd : {item[0], item[1], result[0], result[1]})
        ::close(fd);
      return false;
    }
    if (pid == 0) {
      ::close(item[1]);
      ::close(result[0]);
      for (Worker& other : _spare) {
        Close(other.item);
        Close(other.result);
      }
      for (auto& entry : _pending)
        Close(entry.second.worker.result);
      BeWorker(item[0], result[1], _work);
    }
    ::close(item[0]);
    ::close(result[1]);
    _spare.push_back({pid, item[1], result[0]});
    return true;
  }

  const DemoWork& _work;
  std::map<std::size_t, Pending>& _pending;
  std::vector<Worker> _spare;
};

// Reads what the running workers have written; a worker whose pipe ends is reaped.
void Wait(std::map<std::size_t, Pending>& pending, long& running) {
  std::vector<pollfd> polled;
  std::vector<Pending*> owners;
  for (auto& entry : pending)
    if (entry.second.worker.result >= 0) {
      polled.push_back({entry.second.worker.result, POLLIN, 0});
      owners.push_back(&entry.second);
    }
  if (polled.empty()) return;
  if (::poll(polled.data(), polled.size(), -1) < 0) return; // EINTR: the caller comes back
  char buffer[1 << 16];
  for (std::size_t i = 0; i < polled.size(); ++i) {
    if (!polled[i].revents) continue;
    Pending& p = *owners[i];
    const ssize_t n = ::read(p.worker.result, buffer, sizeof buffer);
    if (n > 0) {
      p.received.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    Close(p.worker.result);
    int status = 0;
    Reap(p.worker.pid, status);
    Finish(p, status);
    --running;
  }
}

} // namespace

void RunInWorkers(std::size_t count, long jobs, const DemoWork& work, const DemoDeliver& deliver) {
  jobs = std::max(1L, jobs);
  const std::size_t waiting = kWaitingPerJob * static_cast<std::size_t>(jobs);
  // Spares enough for the jobs that end close together, fewer than the jobs.
  const std::size_t spares = static_cast<std::size_t>(jobs) / 2 + 1;
  std::map<std::size_t, Pending> pending; // started and not yet delivered
  Pool pool(work, pending);
  std::size_t next = 0, delivered = 0;
  long running = 0;
  while (delivered < count) {
    while (running < jobs && next < count && next < delivered + waiting) {
      Pending p;
      std::string why;
      if (pool.Take(p.worker, why)) {
        // A worker that died before reading its item ends its result pipe all the same.
        const std::uint64_t item = next;
        ::send(p.worker.item, &item, sizeof item, MSG_NOSIGNAL);
        Close(p.worker.item);
        ++running;
      } else if (running > 0) {
        break; // again once a worker is done
      } else {
        p.finished = true;
        p.result.failure = "could not be started: " + why;
      }
      pending.emplace(next++, std::move(p));
    }
    const auto first = pending.find(delivered);
    if (first != pending.end() && first->second.finished) {
      deliver(delivered, first->second.result);
      pending.erase(first);
      ++delivered;
      continue;
    }
    // Forked while the workers run, so that the next item need not wait for a fork.
    if (next < count) pool.Stock(std::min(spares, count - next));
    Wait(pending, running);
  }
}

} // namespace xlator_demo
