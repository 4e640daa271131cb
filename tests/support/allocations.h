// The test programs replace operator new and cJSON's allocator, to count allocations and make them fail. On Windows
// that reaches only the code linked into the program, not its DLLs.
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

// Fails the first allocation of some work in the first round, the second in the second, and so on. The sweep ends after
// the round in which none failed, or once the test has failed. For it to reach every allocation, each round has to
// start from the same state.
//
//   for (tAllocationSweep sweep; sweep.next();) {
//     tStatus2 status;
//     sweep.run([&] { work(status); });
//     EXPECT_THAT(status, HasCode(sweep.hasFailed() ? kStatusOutOfMemory : 0));
//   }
class tAllocationSweep {
 public:
  // A stride above 1 samples.
  explicit tAllocationSweep(std::size_t stride = 1) : stride(stride) {}

  bool next();

  // Once a round. Gives what the work returns.
  template <typename tWork>
  auto run(tWork work) {
    const struct tWatch : tAllocationWatch {
      explicit tWatch(tAllocationSweep& sweep) : tAllocationWatch(sweep.failing), sweep(sweep) {}
      ~tWatch() { sweep.failed = hasFailed(); }
      tAllocationSweep& sweep;
    } watch(*this);
    return work();
  }

  // Whether this round's work came as far as the failing allocation.
  bool hasFailed() const { return failed; }

 private:
  const std::size_t stride;
  std::size_t failing = 0;
  bool failed = true;
  std::optional<testing::ScopedTrace> trace;
};

// For a sweep that loads the library in each round: 1, except under a sanitizer, where that would take many minutes.
extern const std::size_t kStrideWhenReloading;
