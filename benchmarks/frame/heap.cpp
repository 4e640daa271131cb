// Replaces operator new and operator delete in every form that the tests' support library does, which keeps those out.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "frame/targets.h"

namespace {

// The alignment makes the header's size a multiple of what operator new must honour, so the memory
// just behind it is aligned as well.
struct alignas(__STDCPP_DEFAULT_NEW_ALIGNMENT__) tBlockHeader {
  std::ptrdiff_t size;
};

constinit std::atomic<std::ptrdiff_t> bytesInUse = 0;
constinit std::atomic<std::ptrdiff_t> mostInUse = 0;

}  // namespace

std::ptrdiff_t heapInUse() { return bytesInUse; }

std::ptrdiff_t heapPeak() { return mostInUse; }

void resetHeapPeak() { mostInUse = bytesInUse.load(); }

void* operator new(std::size_t size) {
  // The bound keeps the sum from wrapping and the size within ptrdiff_t. Size 0 still gets a
  // block, for its header.
  void* const block = size < PTRDIFF_MAX - sizeof(tBlockHeader) ? std::malloc(sizeof(tBlockHeader) + size) : nullptr;
  if (!block) throw std::bad_alloc();
  auto* const header = new (block) tBlockHeader{static_cast<std::ptrdiff_t>(size)};
  const std::ptrdiff_t inUse = bytesInUse += header->size;
  // A failed exchange reloads most, so the loop ends once this thread has raised the peak or
  // another has raised it at least as far.
  for (std::ptrdiff_t most = mostInUse; inUse > most && !mostInUse.compare_exchange_weak(most, inUse);) {
  }
  return header + 1;
}

void operator delete(void* memory) noexcept {
  if (!memory) return;
  tBlockHeader* const header = static_cast<tBlockHeader*>(memory) - 1;
  bytesInUse -= header->size;
  std::free(header);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// The size is ignored, as the header already holds it.
void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { operator delete(memory); }
