// A memory manager that counts its handles, fills new memory with rubbish, and fails on request. For one thread.
#pragma once

typedef struct {
  int liveHandles;
  int failingRequest;  // which of the next requests for memory fails; 0 for none
  int disposalError;   // what DSDisposeHandle answers in place of its work, unless it is 0
} tTestHostState;      // exported as testHostState
