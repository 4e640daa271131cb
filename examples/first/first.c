// The C functions. Their strings and arrays are handles of a memory manager, which here is that of gxrt.dll.

#include <stdio.h>

#include "platform/host/gxrt.h"
#include "relvo/immediateAPI/immediateC.h"

static int32_t listSwitches(void) {
  tHostStringArray devices = NULL;
  const int32_t code = gxGetInstalledSwitches(0, &devices);
  if (!devices) return code;
  for (int32_t i = 0; i < (*devices)->count; ++i) {
    const tHostString name = (*devices)->strings[i];
    if (!name) continue;
    printf("%.*s\n", (int)(*name)->length, (*name)->text);
    DSDisposeHandle((tHostHandle)name);
  }
  DSDisposeHandle((tHostHandle)devices);
  return code;
}

int main(void) {
  uint32_t cards = 0;
  int32_t code = listSwitches();
  if (code >= 0) code = getU32SwitchAttribute("Carrier1Dev1", kSwitchNumberOfCards, &cards);
  if (code < 0) {
    fprintf(stderr, "Failed with %d\n", (int)code);
    return 1;
  }
  printf("Carrier1Dev1 has %u cards\n", (unsigned)cards);
  return 0;
}
