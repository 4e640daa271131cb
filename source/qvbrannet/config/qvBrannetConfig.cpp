/*
 * Implements the C functions as thin wrappers that turn a status object into a returned code.
 * Calls on sessions run one at a time under a process lock, look up the handle, and forward to the
 * session object. Static attributes need no session and skip that lock. Arrays and strings are
 * first read into a local container and reach the caller's memory only after success.
 */
#include "qvbrannet/config/qvBrannetConfig.h"

#include <algorithm>
#include <mutex>

#include "platform/os/processes.h"

#include "qvbrannet/config/tBrannetConfig.h"
#include "qvbrannet/config/tBrannetConfigSessionManager.h"
#include "qvbrannet/config/tStaticAttributes.h"

namespace {

using namespace nQVBRANNET100;

constexpr tReportingUnit kUnit{R"(source\qvbrannet\config\qvBrannetConfig)"};
constexpr tFailure kNullCount{kStatusNullArgument, kUnit, 284};
constexpr tFailure kNullLength{kStatusNullArgument, kUnit, 329};
constexpr tFailure kNullStaticCount{kStatusNullArgument, kUnit, 394};
constexpr tFailure kNullStaticLength{kStatusNullArgument, kUnit, 430};
constexpr tFailure kNullReservable{kStatusNullArgument, kUnit, 620};

constexpr iSync::tParam kProcessLockParameters{iSync::kMutex, 0xC};

// Made at the first call that can: one that finds no memory for it fails, and the next call tries again. The mutex
// that guards the making is the caller's threads', and is only held inside the fork gate.
std::mutex makingProcessLock;
tSyncHandle processLock;

// Returns null with a failed status when the lock cannot be made, so the status has to be checked
// before the pointer is used.
iSync* getProcessLock(tStatus2& status) {
  const std::lock_guard held(makingProcessLock);
  if (!processLock) processLock.reset(syncOpen(kProcessLockParameters, status));
  return processLock.get();
}

// Each call starts with a status of its own, so nothing carries over from an earlier failure.
template <typename tBody>
i32 run(tBody body) {
  tStatus2 status;
  guarded(status, [&] { body(status); });
  return status.getCode();
}

// The fork gate comes first and the lock last. Destruction runs the other way, so the lock is
// released while the gate is still held. Keep that order, or a fork could slip in while the lock
// is taken.
template <typename tBody>
i32 runLocked(tBody body) {
  return run([&](tStatus2& status) {
    // A child that fork made while another thread was in here would find the lock held for good.
    const nOS::tForkGate forkGate;
    iSync* const lock = getProcessLock(status);
    if (status.isFatal()) return;
    const tSyncLock held(lock, status);
    // The body is skipped when the lock could not be taken, and the caller gets that failure as
    // the code.
    if (status.isNotFatal()) body(status);
  });
}

// Gives null whenever the status is fatal, so callers can test the pointer alone; the reason is
// already in the status.
tBrannetConfig* findSession(tBrannetSession handle, tStatus2& status) {
  tBrannetConfig* const session = tBrannetConfigSessionManager::findSessionObject(handle, status);
  return status.isFatal() ? nullptr : session;
}

// Suits methods that take the caller's arguments in the same order and the status last. The lookup
// happens under the lock, and the lock is held until the operation returns, so no other locked
// call can close the session in between.
template <typename tOperation, typename... tArguments>
i32 callSession(tBrannetSession handle, tOperation operation, tArguments... arguments) {
  return runLocked([&](tStatus2& status) {
    if (tBrannetConfig* const session = findSession(handle, status)) (session->*operation)(arguments..., status);
  });
}

// The caller's side of an array or a string.
template <typename tElement>
struct tOutput {
  tElement* buffer;
  u32 capacity;
  u32* length;

  // The read callback fills a container of the requested kind and reports through the same status.
  // A null length is refused before the callback runs, so in that case not even the session handle
  // is looked up.
  template <typename tSequence, typename tRead>
  void fill(const tFailure& nullLength, tStatus2& status, tRead read) const {
    if (!length) return nullLength.record(status);
    tSequence elements;
    read(elements);
    // Leaves before the first write, which keeps the caller's length and buffer untouched after a
    // failure.
    if (status.isFatal()) return;
    *length = static_cast<u32>(elements.size());
    // With 5 elements and a capacity of 3, the length becomes 5 and the first 3 are copied. The
    // caller sees the cut by comparing the length with its capacity.
    if (buffer) std::copy_n(elements.begin(), std::min<std::size_t>(elements.size(), capacity), buffer);
  }
};

}  // namespace

// There is no handle to look up yet, so this goes to the static open directly, still under the
// lock.
i32 qvBrannetConfig_Open(const char* resourceName, const char* hostName, u32 mode, tBrannetSession* session,
                         u32* reason) {
  return runLocked(
      [&](tStatus2& status) { tBrannetConfig::open(resourceName, hostName, mode, session, reason, status); });
}

i32 qvBrannetConfig_Close(tBrannetSession session) {
  return runLocked([&](tStatus2& status) {
    // The lookup serves only as a check: a handle it rejects returns that failure, and close is
    // not called.
    if (findSession(session, status)) tBrannetConfig::close(session, status);
  });
}

i32 qvBrannetConfig_GetAttributeU32(tBrannetSession session, u32 scope, u32 index, u32 attribute, u32* value) {
  return callSession(session, &tBrannetConfig::getAttributeU32, scope, index, attribute, value);
}

i32 qvBrannetConfig_GetAttributeU32Array(tBrannetSession session, u32 scope, u32 index, u32 attribute, u32* buffer,
                                         u32 capacity, u32* actualCount) {
  return runLocked([&](tStatus2& status) {
    // The lookup sits inside the callback, so its failure and that of the attribute both stop fill
    // before it writes.
    tOutput<u32>{buffer, capacity, actualCount}.fill<std::vector<u32>>(kNullCount, status, [&](auto& values) {
      if (auto* found = findSession(session, status))
        found->getAttributeU32Array(scope, index, attribute, values, status);
    });
  });
}

i32 qvBrannetConfig_GetAttributeString(tBrannetSession session, u32 scope, u32 index, u32 attribute, char* buffer,
                                       u32 size, u32* fullLength) {
  return runLocked([&](tStatus2& status) {
    tOutput<char>{buffer, size, fullLength}.fill<std::string>(kNullLength, status, [&](auto& text) {
      if (auto* found = findSession(session, status)) found->getAttributeString(scope, index, attribute, text, status);
    });
  });
}

// Uses run rather than runLocked, so static queries can overlap with each other and with a session
// call that holds the lock.
i32 qvBrannetConfig_GetStaticAttributeU32(u32 scope, u32 productId, u32 attribute, u32* value) {
  return run([&](tStatus2& status) { tStaticAttributes::getAttributeU32(scope, productId, attribute, value, status); });
}

i32 qvBrannetConfig_GetStaticAttributeU32Array(u32 scope, u32 productId, u32 attribute, u32* buffer, u32 capacity,
                                               u32* actualCount) {
  return run([&](tStatus2& status) {
    tOutput<u32>{buffer, capacity, actualCount}.fill<std::vector<u32>>(kNullStaticCount, status, [&](auto& values) {
      tStaticAttributes::getAttributeU32Array(scope, productId, attribute, values, status);
    });
  });
}

i32 qvBrannetConfig_GetStaticAttributeString(u32 scope, u32 productId, u32 attribute, char* buffer, u32 size,
                                             u32* fullLength) {
  return run([&](tStatus2& status) {
    tOutput<char>{buffer, size, fullLength}.fill<std::string>(kNullStaticLength, status, [&](auto& text) {
      tStaticAttributes::getAttributeString(scope, productId, attribute, text, status);
    });
  });
}

i32 qvBrannetConfig_Reset(tBrannetSession session) { return callSession(session, &tBrannetConfig::reset); }

i32 qvBrannetConfig_ResetConfiguration(tBrannetSession session) {
  return callSession(session, &tBrannetConfig::resetConfiguration);
}

i32 qvBrannetConfig_SelfTest(tBrannetSession session) { return callSession(session, &tBrannetConfig::selfTest); }

i32 qvBrannetConfig_IsIntegratedRelayTestPathDetected(tBrannetSession session, u32* detected) {
  return callSession(session, &tBrannetConfig::isIntegratedRelayTestPathDetected, detected);
}

// Shares insertDevice with the function below. True stands for a name that must not be varied, and
// the null is the buffer for the chosen name, which this variant does not report.
i32 qvBrannetConfig_InsertDevice(tBrannetSession session, const u32* slots, u32 slotCount, const char* name,
                                 u32* result) {
  return callSession(session, &tBrannetConfig::insertDevice, slots, slotCount, name, true, nullptr, result);
}

i32 qvBrannetConfig_InsertDeviceWithUniqueName(tBrannetSession session, const u32* slots, u32 slotCount,
                                               const char* name, char* chosenName, u32* result) {
  return callSession(session, &tBrannetConfig::insertDevice, slots, slotCount, name, false, chosenName, result);
}

i32 qvBrannetConfig_RemoveDevice(tBrannetSession session, u32 deviceIndex) {
  return callSession(session, &tBrannetConfig::removeDevice, deviceIndex);
}

i32 qvBrannetConfig_Commit(tBrannetSession session) { return callSession(session, &tBrannetConfig::commit); }

i32 qvBrannetConfig_ReserveAnalogBusLine(tBrannetSession session, u32 line, u32 a, u32 b) {
  return callSession(session, &tBrannetConfig::reserveAnalogBusLine, line, a, b);
}

i32 qvBrannetConfig_UnreserveAnalogBusLine(tBrannetSession session, u32 line, u32 a) {
  return callSession(session, &tBrannetConfig::unreserveAnalogBusLine, line, a);
}

// Written out instead of using callSession because the method takes its result by reference, so
// the pointer must be checked before it is dereferenced.
i32 qvBrannetConfig_IsAnalogBusLineReservable(tBrannetSession session, u32 line, u32 a, u32 b, u32* reservable) {
  return runLocked([&](tStatus2& status) {
    tBrannetConfig* const found = findSession(session, status);
    if (!reservable) kNullReservable.record(status);
    // One test covers both the handle and the result pointer, since either failure makes the
    // status fatal.
    if (status.isNotFatal()) found->isAnalogBusLineReservable(line, a, b, *reservable, status);
  });
}

// Slot and product id are handed on as they came; this layer does not check them.
i32 qvBrannetConfig_InsertSimulatedCard(tBrannetSession session, u32 slot, u32 productId) {
  return callSession(session, &tBrannetConfig::insertSimulatedCard, slot, productId);
}

i32 qvBrannetConfig_RemoveSimulatedCard(tBrannetSession session, u32 slot) {
  return callSession(session, &tBrannetConfig::removeSimulatedCard, slot);
}
