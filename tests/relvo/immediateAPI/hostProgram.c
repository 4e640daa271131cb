// The C headers and the status codes compile as C, and a program that exports a memory manager is taken for the host.

#define RELVOU_BUILDING_HOST
#include "platform/host/gxrt.h"
#include "relvo/immediateAPI/immediateC.h"
#include "testHost.h"

extern tTestHostState testHostState;

int main(void) {
  uint32_t cards = 0;
  if (getU32SwitchAttribute(NULL, kSwitchNumberOfCards, &cards) != kStatusMissingValue) return 1;

  tHostStringArray strings = NULL;
  if (gxSmartSortStrings(&strings) != kStatusSuccess || (*strings)->count != 0) return 2;
  if (testHostState.liveHandles != 1) return 3;
  return DSDisposeHandle((tHostHandle)strings);
}
