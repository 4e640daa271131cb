#include "support/allocationFaults.h"

// Where the C library's allocators stay as they are: on Windows, where a program cannot replace them for the DLLs it
// loads, and under a sanitizer, which replaces them itself and is not ready for calls of its own malloc before it has
// started.
const bool kCLibraryIsWatched = false;
