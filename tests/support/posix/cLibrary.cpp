// The C library's allocators, replaced so that the library's allocations and those that the C library makes for it
// (a FILE, a loaded library, a copied string) count and fail alike. Each forwards to the allocator that it stands in
// front of, the C library's own or a sanitizer's, so that a sanitizer still sees every block. free is not replaced.

#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

#include "support/allocationFaults.h"

const bool kCLibraryIsWatched = true;

namespace {

// Set while the calling thread looks up the allocator behind this one, in case the look-up allocates.
thread_local bool isLookingUp = false;

// The C library's loader does not recover from an allocation that fails inside it: a library whose dependency could not
// be recorded fails to load again, with a symbol missing. So what dlopen allocates counts, but does not fail.
thread_local bool isInLoader = false;

// The next definition of the function named, found on its first use: before the program's constructors, the C++
// runtime already allocates.
template <typename tFunction>
class tNext {
 public:
  explicit constexpr tNext(const char* name) : name(name) {}

  // Null only while the look-up itself allocates.
  tFunction* get() noexcept {
    tFunction* found = function.load(std::memory_order_acquire);
    if (found || isLookingUp) return found;
    isLookingUp = true;
    found = reinterpret_cast<tFunction*>(dlsym(RTLD_NEXT, name));
    isLookingUp = false;
    function.store(found, std::memory_order_release);
    return found;
  }

 private:
  const char* const name;
  std::atomic<tFunction*> function = nullptr;
};

constinit tNext<void*(std::size_t)> nextMalloc("malloc");
constinit tNext<void*(std::size_t, std::size_t)> nextCalloc("calloc");
constinit tNext<void*(void*, std::size_t)> nextRealloc("realloc");
constinit tNext<int(void**, std::size_t, std::size_t)> nextPosixMemalign("posix_memalign");
constinit tNext<void*(std::size_t, std::size_t)> nextAlignedAlloc("aligned_alloc");
constinit tNext<void*(std::size_t, std::size_t)> nextMemalign("memalign");
constinit tNext<void*(const char*, int)> nextDlopen("dlopen");

bool fails(std::size_t size) noexcept { return isFailingAllocation(size) && !isInLoader; }

// What a failed allocation gives.
void* fail() noexcept {
  errno = ENOMEM;
  return nullptr;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
  auto* const next = nextMalloc.get();
  return next && !fails(size) ? next(size) : fail();
}

void* calloc(std::size_t count, std::size_t size) {
  auto* const next = nextCalloc.get();
  return next && !fails(count * size) ? next(count, size) : fail();
}

// Shrinking counts as well, since the block may move. A size of 0 frees the block, which cannot fail.
void* realloc(void* memory, std::size_t size) {
  auto* const next = nextRealloc.get();
  return next && (size == 0 || !fails(size)) ? next(memory, size) : fail();
}

int posix_memalign(void** memory, std::size_t alignment, std::size_t size) {
  auto* const next = nextPosixMemalign.get();
  return next && !fails(size) ? next(memory, alignment, size) : ENOMEM;
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  auto* const next = nextAlignedAlloc.get();
  return next && !fails(size) ? next(alignment, size) : fail();
}

void* memalign(std::size_t alignment, std::size_t size) {
  auto* const next = nextMemalign.get();
  return next && !fails(size) ? next(alignment, size) : fail();
}

// Visible, as the C library declares it, so that the program can export it.
[[gnu::visibility("default")]] void* dlopen(const char* file, int mode) {
  auto* const next = nextDlopen.get();
  if (!next) return nullptr;
  isInLoader = true;
  void* const library = next(file, mode);
  isInLoader = false;
  return library;
}

}  // extern "C"
