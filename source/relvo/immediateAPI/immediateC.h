// The part of the immediate API that has plain C types: numeric attributes, and the functions for the host environment.
// Compiles as C. immediateAPI.h has the rest, and says what holds for devices and threads.
//
// Every function returns a status code, which is negative for a failure. common/statusCodes.h, which this includes,
// names them.
#pragma once

#include <stdint.h>

#include "common/statusCodes.h"
#include "platform/base/export.h"
#include "platform/host/handles.h"

#ifdef __cplusplus
extern "C" {
#endif

// None of these can be set.
enum tU32SwitchAttribute {
  kSwitchSupportsMulticardDevices = 10000,
  kSwitchNumberOfCards = 10001,
  kSwitchExtTrigOutPullEnable = 10002,
  kSwitchAttribute10003 = 10003  // whatever the driver side means by it
};

enum tI32SwitchAttribute { kSwitchPowerBudgetOverride = 11000 };

// The device's name is in the system's code page. A failure leaves the value as it was.
RELVOU_API int32_t getU32SwitchAttribute(const char* device, uint32_t attribute, uint32_t* value);
RELVOU_API int32_t setU32SwitchAttribute(const char* device, uint32_t attribute, uint32_t value);
RELVOU_API int32_t getI32SwitchAttribute(const char* device, uint32_t attribute, int32_t* value);
RELVOU_API int32_t setI32SwitchAttribute(const char* device, uint32_t attribute, int32_t value);

// Strings and arrays are passed as pointers to the caller's handle variables. An input that is null at any level is
// empty. An output's handle is created if it is null, and otherwise resized or replaced; it is the caller's to dispose
// of, after a failure too.
//
// Handles come from the memory manager of the first of these modules that there is:
//  1. the one in the calling thread's slot, if SetGXRTTLSIndex has named a slot;
//  2. the one given to SetGXRTModule;
//  3. the program itself, if it exports DSNewHandle and DSDisposeHandle;
//  4. gxrt.dll or gxffrt.dll: one that is loaded, else one beside this library, else one in the program's folder or
//     the system's (on Windows, never one in the current folder), or on the loader's search path (on Linux, which
//     takes in the current folder only where LD_LIBRARY_PATH names it or has an empty entry).
// A call that needs a function which that module lacks fails, and logs the function's name.

// The module is an HMODULE, or what dlopen returned; null takes it back.
RELVOU_API void SetGXRTModule(void* module);

// The slot is from TlsAlloc or pthread_key_create; 0xFFFFFFFF takes it back.
RELVOU_API void SetGXRTTLSIndex(uint32_t slot);

// The two functions above end by calling these, which do nothing.
RELVOU_API void SetGXRTModuleHook(void* module);
RELVOU_API void SetGXRTTLSIndexHook(uint32_t slot);

// In ascending order. Unless all is set, only the switches that are present, enabled and of a supported model.
RELVOU_API int32_t gxGetInstalledSwitches(uint8_t all, tHostStringArray* devices);
RELVOU_API int32_t gxGetDeviceIDFromDeviceGUIDString(const tHostString* guid, tHostString* device);

// Into natural order: "ch9" before "ch10".
RELVOU_API int32_t gxSmartSortStrings(tHostStringArray* strings);

RELVOU_API int32_t gxGetU32SwitchAttribute(const tHostString* device, uint32_t attribute, uint32_t* value);
RELVOU_API int32_t gxSetU32SwitchAttribute(const tHostString* device, uint32_t attribute, uint32_t value);
RELVOU_API int32_t gxGetI32SwitchAttribute(const tHostString* device, uint32_t attribute, int32_t* value);
RELVOU_API int32_t gxSetI32SwitchAttribute(const tHostString* device, uint32_t attribute, int32_t value);

RELVOU_API int32_t gxGetSwitchTopologies(const tHostString* device, tHostStringArray* topologies);
RELVOU_API int32_t gxGetCurrentTopology(const tHostString* device, tHostString* topology);
RELVOU_API int32_t gxGetNumberOfBanks(const tHostString* device, const tHostString* topology, uint32_t* banks);

// One list a row. Empty strings fill up the shorter rows.
RELVOU_API int32_t gxGetMuxList(const tHostString* device, const tHostString* topology, tHostStringTable* muxes);
RELVOU_API int32_t gxGetAnalogBusList(const tHostString* device, const tHostString* topology, tHostStringTable* buses);

// Takes the names of all the device's channels, in any order, and gives the id of each.
RELVOU_API int32_t gxGetChannelIDMapping(const tHostString* device, const tHostStringArray* channels,
                                         tHostU32Array* ids);

// One connection a row: the number of its channels, their ids, and zeros. The flag says whether the topology is the
// current one, which is what the ids belong to.
RELVOU_API int32_t gxGetCurrentConnections(const tHostString* device, const tHostString* topology,
                                           uint8_t* topologyMatches, tHostU32Table* connections);
RELVOU_API int32_t gxGetCurrentLazyConnections(const tHostString* device, const tHostString* topology,
                                               uint8_t* topologyMatches, tHostU32Table* connections);

RELVOU_API int32_t gxSetRelayCount(const tHostString* device, const tHostString* relay, uint32_t count);
RELVOU_API int32_t gxGetRelayClosedCount(const tHostString* device, const tHostString* relay, uint32_t* count);

RELVOU_API int32_t gxGetHasSlowCommDevice(const tHostString* device, uint8_t* isSlow);
RELVOU_API int32_t gxSetExtTrigOutPullEnable(const tHostString* device, uint32_t enable);

// The driver side's three values, and the first two multiplied by an eighth of the third. With a null pointer among
// them, nothing is written and the call succeeds.
RELVOU_API int32_t gxGetScanlistMemoryInfo(const tHostString* device, double* firstScaled, double* secondScaled,
                                           uint32_t* first, uint32_t* second, uint32_t* third);

RELVOU_API int32_t gxUpgradeFPGACode(const tHostString* device, const tHostString* imagePath);

// One element a byte.
RELVOU_API int32_t gxGetBootFlashContents(const tHostString* device, tHostU32Array* contents);

RELVOU_API int32_t gxGetInsertionLossInDB(const tHostString* device, const tHostString* name, const double* hertz,
                                          double* lossInDB, double* degreesCelsius);

#ifdef __cplusplus
}
#endif
