// The configuration API of Brannet carriers. Compiles as C.
//
// Every function returns a status code, which is negative for a failure. common/statusCodes.h, which this includes,
// names them. Text is in the system's code page. Any thread may call, and the functions that take a session run one at
// a time in a process.
//
// Edits stay inside their session until they are committed. One that fails leaves the session as it was.
#pragma once

#include <stdint.h>

#include "common/statusCodes.h"
#include "platform/base/export.h"
#include "qvbrannet/qvBrannetConstants.h"

#ifdef __cplusplus
extern "C" {
#endif

// Means something only in the process that opened it, and is never 0.
typedef uint64_t tBrannetSession;

// The host is "" for this machine, the mode a tBrannetSessionMode and the reason a tBrannetOpenReason. At most 64
// sessions are open on a machine; those of a process end with it, when it unloads the library, or where the files of
// the platform directory's run/ that it holds are removed, renamed or replaced, or closed behind its back: its calls
// through them then answer -225406.
RELVOU_API int32_t qvBrannetConfig_Open(const char* resourceName, const char* hostName, uint32_t mode,
                                        tBrannetSession* session, uint32_t* reason);

// Drops what was not committed.
RELVOU_API int32_t qvBrannetConfig_Close(tBrannetSession session);

// Attributes: a tBrannetScope, an index or a product id, and a tBrannetAttribute or tBrannetStaticAttribute.
//
// Arrays and strings report their full length and copy as much as fits, so a null buffer asks for the length. A string
// gets NO terminating zero. After a failure neither the buffer nor the length is written.

RELVOU_API int32_t qvBrannetConfig_GetAttributeU32(tBrannetSession session, uint32_t scope, uint32_t index,
                                                   uint32_t attribute, uint32_t* value);
RELVOU_API int32_t qvBrannetConfig_GetAttributeU32Array(tBrannetSession session, uint32_t scope, uint32_t index,
                                                        uint32_t attribute, uint32_t* buffer, uint32_t capacity,
                                                        uint32_t* actualCount);
RELVOU_API int32_t qvBrannetConfig_GetAttributeString(tBrannetSession session, uint32_t scope, uint32_t index,
                                                      uint32_t attribute, char* buffer, uint32_t size,
                                                      uint32_t* fullLength);
RELVOU_API int32_t qvBrannetConfig_GetStaticAttributeU32(uint32_t scope, uint32_t productId, uint32_t attribute,
                                                         uint32_t* value);
RELVOU_API int32_t qvBrannetConfig_GetStaticAttributeU32Array(uint32_t scope, uint32_t productId, uint32_t attribute,
                                                              uint32_t* buffer, uint32_t capacity,
                                                              uint32_t* actualCount);
RELVOU_API int32_t qvBrannetConfig_GetStaticAttributeString(uint32_t scope, uint32_t productId, uint32_t attribute,
                                                            char* buffer, uint32_t size, uint32_t* fullLength);

// All the rest need a read-write session.

// Stops and starts the carrier, brings the stored devices in line with its cards, and drops the edits that were not
// committed, and the simulated cards inserted since: the session then shows the store as it is, which a commit that
// the store refused (-88505) needs to go on.
RELVOU_API int32_t qvBrannetConfig_Reset(tBrannetSession session);

// Removes every stored device and resets, so that each card of a real carrier becomes a device of its own. Refused
// while inserted or removed devices wait for their commit.
RELVOU_API int32_t qvBrannetConfig_ResetConfiguration(tBrannetSession session);

RELVOU_API int32_t qvBrannetConfig_SelfTest(tBrannetSession session);
RELVOU_API int32_t qvBrannetConfig_IsIntegratedRelayTestPathDetected(tBrannetSession session, uint32_t* detected);

// Makes a device of cards that belong to none. A null or empty name is generated. The result is a
// tBrannetInsertResult.
RELVOU_API int32_t qvBrannetConfig_InsertDevice(tBrannetSession session, const uint32_t* slots, uint32_t slotCount,
                                                const char* name, uint32_t* result);

// The same, but a name that is taken is varied. The chosen name goes, with its terminating zero, into a buffer of
// kBrannetChosenNameSize, if one is given. When it cannot, the call fails but the device stays inserted.
RELVOU_API int32_t qvBrannetConfig_InsertDeviceWithUniqueName(tBrannetSession session, const uint32_t* slots,
                                                              uint32_t slotCount, const char* name, char* chosenName,
                                                              uint32_t* result);

// Its cards become free for other devices.
RELVOU_API int32_t qvBrannetConfig_RemoveDevice(tBrannetSession session, uint32_t deviceIndex);

// Stores the edits, all or none, and gives the carrier its new devices. Every card that is present must belong to a
// device, and every device's cards must be present and of one model.
RELVOU_API int32_t qvBrannetConfig_Commit(tBrannetSession session);

// The line lies between 1 and the carrier's number of slots. All three words go to the carrier unchanged.
RELVOU_API int32_t qvBrannetConfig_ReserveAnalogBusLine(tBrannetSession session, uint32_t line, uint32_t a, uint32_t b);
RELVOU_API int32_t qvBrannetConfig_UnreserveAnalogBusLine(tBrannetSession session, uint32_t line, uint32_t a);
RELVOU_API int32_t qvBrannetConfig_IsAnalogBusLineReservable(tBrannetSession session, uint32_t line, uint32_t a,
                                                             uint32_t b, uint32_t* reservable);

// Only for a simulated carrier, and for a slot that belongs to no device.
RELVOU_API int32_t qvBrannetConfig_InsertSimulatedCard(tBrannetSession session, uint32_t slot, uint32_t productId);
RELVOU_API int32_t qvBrannetConfig_RemoveSimulatedCard(tBrannetSession session, uint32_t slot);

#ifdef __cplusplus
}
#endif
