// The strings and arrays of the host environment Gravix. Compiles as C.
//
// A handle points at a master pointer, which points at a block of the host's memory manager. Resizing may move the
// block, but not the master pointer. A block is as long as its counts say, and a table is stored row by row.
#pragma once

#include <stdint.h>

typedef void** tHostHandle;

typedef struct {
  int32_t length;
  char text[1];  // in the system's code page, without a terminating zero
} tHostStringBlock, **tHostString;

typedef struct {
  int32_t count;
  tHostString strings[1];
} tHostStringArrayBlock, **tHostStringArray;

typedef struct {
  int32_t rows;
  int32_t columns;
  tHostString strings[1];
} tHostStringTableBlock, **tHostStringTable;

typedef struct {
  int32_t count;
  uint32_t values[1];
} tHostU32ArrayBlock, **tHostU32Array;

typedef struct {
  int32_t rows;
  int32_t columns;
  uint32_t values[1];
} tHostU32TableBlock, **tHostU32Table;

// What the memory manager's functions return.
enum tHostError { kHostSuccess = 0, kHostBadArgument = 1, kHostOutOfMemory = 2 };

// The element type of a numeric array.
enum tHostTypeCode { kHostTypeU32 = 7 };
