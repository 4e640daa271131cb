#include "support/allocationFaults.h"

// A program cannot replace the C library's allocators for the DLLs it loads.
const bool kCLibraryIsWatched = false;
