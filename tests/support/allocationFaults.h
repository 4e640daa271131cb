// Shared by the replacements of the allocators in support/: operator new and cJSON's here, the C library's where the
// system lets a program replace them.
#pragma once

#include <cstddef>

// Counts an allocation of the calling thread, and tells whether it is the one to fail.
bool isFailingAllocation(std::size_t size) noexcept;

// Whether the C library's own allocations are counted, and fail, as those of operator new and cJSON are. Where they
// are, operator new and cJSON reach them through malloc and count nothing themselves.
extern const bool kCLibraryIsWatched;
