#include "support/allocations.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

namespace {

thread_local tAllocationWatch* watch = nullptr;
constinit std::atomic<std::size_t> live = 0;

void* allocate(std::size_t size) noexcept {
  if (watch) {
    watch->largest = std::max(watch->largest, size);
    if (++watch->count == watch->failing) {
      errno = ENOMEM;
      return nullptr;
    }
  }
  live.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(std::max<std::size_t>(size, 1));
}

void release(void* memory) noexcept {
  if (memory) live.fetch_sub(1, std::memory_order_relaxed);
  std::free(memory);
}

const struct tJSONHooks : cJSON_Hooks {
  tJSONHooks() : cJSON_Hooks{allocate, release} { cJSON_InitHooks(this); }
} hooks;

}  // namespace

#ifdef RELVOU_SANITIZED
const std::size_t kStrideWhenReloading = 17;
#else
const std::size_t kStrideWhenReloading = 1;
#endif

std::size_t countLiveAllocations() { return live; }

tAllocationWatch::tAllocationWatch(std::size_t failing) : failing(failing) { watch = this; }
tAllocationWatch::~tAllocationWatch() { watch = nullptr; }

bool tAllocationSweep::next() {
  trace.reset();
  if (!std::exchange(failed, false) || testing::Test::HasFailure()) return false;
  failing += failing == 0 ? 1 : stride;
  trace.emplace(__FILE__, __LINE__, "failing allocation " + std::to_string(failing));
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
