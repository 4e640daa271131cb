#pragma once

#include <cstddef>

// The blocks in use, those of shared libraries included. Unlike a leak checker, it also counts what is still reachable.
std::size_t countHeapBlocks();
