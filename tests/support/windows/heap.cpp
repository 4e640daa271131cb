#include "support/heap.h"

#include <malloc.h>

// A DLL does not use the program's operator new, but it does share the C library's heap.
std::size_t countHeapBlocks() {
  std::size_t count = 0;
  for (_HEAPINFO block{}; _heapwalk(&block) == _HEAPOK;) count += block._useflag == _USEDENTRY;
  return count;
}
