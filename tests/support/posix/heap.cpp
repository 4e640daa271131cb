/*
 * Answers with the count of live blocks that the replaced operator new and cJSON hooks keep.
 */
#include "support/heap.h"

#include "support/allocations.h"

std::size_t countHeapBlocks() { return countLiveAllocations(); }
