// Where the object model's instances live: every live object keeps its own
// bytes, whatever its size, the thread that made it and the one that releases
// it, and sits at an address its class's alignment allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "GYRBaseUnknown.h"

namespace {

// An instance whose bytes all carry its mark.
class Marked : public GYRBaseUnknown {
public:
  virtual bool Intact() const = 0;
};

template <std::size_t N>
class Probe final : public Marked {
public:
  explicit Probe(unsigned char mark) : _mark(mark) { std::memset(_bytes, mark, N); }
  bool Intact() const override {
    return std::all_of(_bytes, _bytes + N, [this](unsigned char b) { return b == _mark; });
  }

private:
  unsigned char _mark;
  unsigned char _bytes[N];
};

struct alignas(16) Wide {
  double values[2];
};

class WideProbe final : public Marked {
public:
  bool Intact() const override { return reinterpret_cast<std::uintptr_t>(&_wide) % 16 == 0; }

private:
  Wide _wide{};
};

// An object of the k-th kind: sizes in several classes, below and above the largest small one.
Marked* Make(int k, unsigned char mark) {
  switch (k % 7) {
  case 0:
    return new Probe<1>(mark);
  case 1:
    return new Probe<24>(mark);
  case 2:
    return new Probe<41>(mark);
  case 3:
    return new Probe<100>(mark);
  case 4:
    return new Probe<230>(mark);
  case 5:
    return new Probe<400>(mark);
  default:
    return new WideProbe();
  }
}

long Live() {
  return GYRBaseUnknown::AllocationsMade() - GYRBaseUnknown::AllocationsReleased();
}

TEST(SystemObjectMemory, LiveObjectsKeepTheirBytesAndAlignment) {
  const long before = Live();
  std::vector<Marked*> objects;
  for (int i = 0; i < 20000; ++i)
    objects.push_back(Make(i, static_cast<unsigned char>(i % 251)));
  // Every other one goes, and as many come back in their place.
  for (std::size_t i = 0; i < objects.size(); i += 2)
    objects[i]->Release();
  for (std::size_t i = 0; i < objects.size(); i += 2)
    objects[i] = Make(static_cast<int>(i) + 3, static_cast<unsigned char>((i + 7) % 251));
  for (const Marked* object : objects) {
    EXPECT_TRUE(object->Intact());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object) % alignof(Marked), 0u);
  }
  for (Marked* object : objects)
    object->Release();
  EXPECT_EQ(Live(), before);
}

// Objects made on some threads are released on others; the threads end, and
// what they released is handed out again, to the main thread among others.
TEST(SystemObjectMemory, ObjectsCrossThreadsAndOutliveTheirMakers) {
  const long before = Live();
  std::mutex lock;
  std::vector<Marked*> handed;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 5000; ++i) {
        Marked* object = Make(i + t, static_cast<unsigned char>((i + t) % 251));
        const std::lock_guard<std::mutex> hold(lock);
        handed.push_back(object);
      }
    });
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int released = 0; released < 4000;) {
        Marked* object = nullptr;
        {
          const std::lock_guard<std::mutex> hold(lock);
          if (!handed.empty()) {
            object = handed.back();
            handed.pop_back();
          }
        }
        if (!object) {
          std::this_thread::yield();
          continue;
        }
        EXPECT_TRUE(object->Intact());
        object->Release();
        ++released;
      }
    });
  for (std::thread& thread : threads)
    thread.join();
  std::vector<Marked*> again;
  for (int i = 0; i < 20000; ++i)
    again.push_back(Make(i, static_cast<unsigned char>((i + 11) % 251)));
  for (const Marked* object : handed)
    EXPECT_TRUE(object->Intact());
  for (const Marked* object : again)
    EXPECT_TRUE(object->Intact());
  for (Marked* object : handed)
    object->Release();
  for (Marked* object : again)
    object->Release();
  EXPECT_EQ(Live(), before);
}

} // namespace
