// The test programs replace the allocators, to count allocations and make them fail. On Linux they replace the C
// library's, which operator new and cJSON use too, so that what the C library allocates for the library (a FILE, a
// loaded library) fails as well. Under a sanitizer, which owns the C library's allocators, and on Windows, where the
// DLLs keep their own, they replace operator new and cJSON's allocator, which reaches only the code linked into the
// program.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>

// Those of all threads, less the ones freed.
std::size_t countLiveAllocations();

// Watches the calling thread's allocations while it lives.
class tAllocationWatch {
 public:
  // The failing-th allocation fails; with 0, none does.
  explicit tAllocationWatch(std::size_t failing = 0);
  tAllocationWatch(const tAllocationWatch&) = delete;
  tAllocationWatch& operator=(const tAllocationWatch&) = delete;
  ~tAllocationWatch();

  bool hasFailed() const { return failing != 0 && count >= failing; }

  const std::size_t failing;
  std::size_t count = 0;
  std::size_t largest = 0;
};

// Where a sweep samples a road.
struct tAllocationSampling {
  std::size_t stride = 1;
  bool isWholeAtEnds = true;  // false: every stride-th of the whole road, however long, for a quick sample
};

// Runs some work once without a failure, to count its allocations, and then fails the first of them in the next round,
// the second in the one after, and so on. Work of more than kWholeRoad allocations is sampled: all of the first and
// the last kWholeEnds fail in turn, and every stride-th between them. The sweep ends with the first round past the
// allocations counted in which none failed, or once the test has failed. For it to reach every allocation, each round
// has to start from the same state. A sweep that takes long may be shared out among cases: one of parts takes every
// parts-th of the failing rounds, from its part on, after the round that counts.
//
//   for (tAllocationSweep sweep; sweep.next();) {
//     tStatus2 status;
//     sweep.run([&] { work(status); });
//     EXPECT_THAT(status, HasCode(sweep.hasFailed() ? kStatusOutOfMemory : 0));
//   }
class tAllocationSweep {
 public:
  static constexpr std::size_t kWholeRoad = 5000;
  static constexpr std::size_t kWholeEnds = 500;

  explicit tAllocationSweep(tAllocationSampling sampling = {}, std::size_t part = 0, std::size_t parts = 1)
      : sampling(sampling), part(part), parts(parts) {}

  bool next();

  // Once a round. Gives what the work returns.
  template <typename tWork>
  auto run(tWork work) {
    const struct tWatch : tAllocationWatch {
      explicit tWatch(tAllocationSweep& sweep) : tAllocationWatch(sweep.failing), sweep(sweep) {}
      ~tWatch() {
        sweep.failed = hasFailed();
        if (failing == 0) sweep.length = count;
      }
      tAllocationSweep& sweep;
    } watch(*this);
    return work();
  }

  // Whether this round's work came as far as the failing allocation.
  bool hasFailed() const { return failed; }

 private:
  const tAllocationSampling sampling;
  const std::size_t part;
  const std::size_t parts;
  std::size_t rounds = 0;  // that fail an allocation, this part's or not
  bool started = false;
  std::size_t failing = 0;
  std::size_t length = 0;  // as counted in the first round
  bool failed = false;
  std::optional<testing::ScopedTrace> trace;
};

// For a sweep that loads the library in each round. Under a sanitizer, where a round takes many times as long, it is a
// sample of the whole road, which finds leaks but does not try each allocation.
extern const tAllocationSampling kSamplingWhenReloading;
