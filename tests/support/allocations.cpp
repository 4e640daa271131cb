#include "support/allocations.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

thread_local tAllocationWatch* watch = nullptr;

void* allocate(std::size_t size) noexcept {
  if (watch) {
    watch->largest = std::max(watch->largest, size);
    if (++watch->count == watch->failing) return nullptr;
  }
  return std::malloc(std::max<std::size_t>(size, 1));
}

}  // namespace

tAllocationWatch::tAllocationWatch(std::size_t failing) : failing(failing) { watch = this; }
tAllocationWatch::~tAllocationWatch() { watch = nullptr; }

void* operator new(std::size_t size) {
  void* const memory = allocate(size);
  return memory ? memory : throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
