/*
 * Sends operator new, operator delete and cJSON through one pair of functions that keep a count of
 * live blocks and can refuse a chosen allocation. A watch puts itself into a thread-local pointer,
 * and the allocations of that thread are counted against it until the chosen number comes up. The
 * sweep chooses that number for each round, from the length counted in the first round and from
 * whether the last round failed.
 */
#include "support/allocations.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

#include "support/allocationFaults.h"

namespace {

thread_local tAllocationWatch* watch = nullptr;
// Initialised at compile time, since constructors of other globals may allocate before this file's
// own have run.
constinit std::atomic<std::size_t> live = 0;

// Where the C library counts for itself, its malloc fails in place of this.
void* allocate(std::size_t size) noexcept {
  if (!kCLibraryIsWatched && isFailingAllocation(size)) {
    errno = ENOMEM;
    return nullptr;
  }
  // malloc may answer a size of 0 with null, which operator new would take for a failure.
  void* const memory = std::malloc(std::max<std::size_t>(size, 1));
  if (memory) live.fetch_add(1, std::memory_order_relaxed);
  return memory;
}

void release(void* memory) noexcept {
  if (memory) live.fetch_sub(1, std::memory_order_relaxed);
  std::free(memory);
}

const struct tJSONHooks : cJSON_Hooks {
  tJSONHooks() : cJSON_Hooks{allocate, release} { cJSON_InitHooks(this); }
} hooks;

}  // namespace

bool isFailingAllocation(std::size_t size) noexcept {
  if (!watch) return false;
  watch->largest = std::max(watch->largest, size);
  // The count goes on after the failure, so exactly one allocation fails. It is at least 1 here,
  // so a failing of 0 never matches.
  return ++watch->count == watch->failing;
}
#ifdef RELVOU_SANITIZED
const tAllocationSampling kSamplingWhenReloading{101, false};
#else
const tAllocationSampling kSamplingWhenReloading{50, true};
#endif

std::size_t countLiveAllocations() { return live; }

// Watches on one thread do not nest: when an inner one ends, the pointer is null and the outer one
// counts no more.
tAllocationWatch::tAllocationWatch(std::size_t failing) : failing(failing) { watch = this; }
tAllocationWatch::~tAllocationWatch() { watch = nullptr; }

bool tAllocationSweep::next() {
  // The old trace has to go before a new one is made, since GoogleTest keeps them as a stack.
  trace.reset();
  if (testing::Test::HasFailure()) return false;
  if (!std::exchange(started, true)) {
    trace.emplace(__FILE__, __LINE__, "failing no allocation");
    return true;
  }
  // Steps on until a round falls to this part: with 3 parts, part 1 takes the second, fifth and
  // eighth failing rounds.
  do {
    // Past the allocations counted, a round in which none failed has come to the work's end. Before, it only met a
    // shorter road than the first, which filled a cache perhaps.
    if (failing > length && !failed) return false;

    if (!sampling.isWholeAtEnds) {
      // With a stride of 101, the allocations 1, 102, 203 and so on fail.
      failing += failing == 0 ? 1 : sampling.stride;
    } else if (length > kWholeRoad && failing >= kWholeEnds && failing < length - kWholeEnds) {
      // The minimum keeps a stride from jumping into the last stretch: with a length of 6010 and a
      // stride of 50, 5500 is followed by 5511, not 5550, and the last 500 all fail.
      failing = std::min(failing + sampling.stride, length - kWholeEnds + 1);
    } else {
      ++failing;
    }
  } while (rounds++ % parts != part);
  trace.emplace(__FILE__, __LINE__, "failing allocation " + std::to_string(failing) + " of " + std::to_string(length));
  return true;
}

void* operator new(std::size_t size) {
  void* const memory = allocate(size);
  return memory ? memory : throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* memory) noexcept { release(memory); }
void operator delete(void* memory, std::size_t) noexcept { release(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { release(memory); }
