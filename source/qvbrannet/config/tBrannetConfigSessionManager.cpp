#include "qvbrannet/config/tBrannetConfigSessionManager.h"

#include <algorithm>

#include "platform/diagnostics/diagnostics.h"
#include "platform/os/processes.h"
#include "platform/sync/iSync.h"
#include "platform/sync/tMemBlockReferenceBase.h"

namespace nQVBRANNET100 {
namespace {

using tManager = tBrannetConfigSessionManager;

constexpr tReportingUnit kUnit{R"(source\qvbrannet\config\tBrannetConfigSessionManager)"};
constexpr tFailure kNoTable{kStatusCarrierCannotHandle, kUnit, 200};
constexpr tFailure kNullHandle{kStatusNullArgument, kUnit, 220};
constexpr tFailure kUnknownHandle{kStatusUnknownSession, kUnit, 234};
constexpr tFailure kNotAdmitted{kStatusSessionNotRegistered, kUnit, 257};
constexpr tFailure kTableFull{kStatusTooManySessions, kUnit, 272};
constexpr tFailure kNothingToRemove{kStatusSessionNotRegistered, kUnit, 305};
constexpr tFailure kUnknownMode{kStatusCarrierCannotHandle, kUnit, 397};
constexpr tFailure kNotOpen{kStatusCarrierCannotHandle, kUnit, 634};
constexpr tFailure kNotLocked{kStatusCarrierCannotHandle, kUnit, 648};

constexpr iSync::tParam kMutexParameters{iSync::kMutex, 0x1000D, "qvBrannetConfigSessionInformationMutex"};
constexpr char kMemoryName[] = "qvBrannetConfigSessionManagerSharedMemory";

// All three are null while the table is closed in this process.
constinit tSyncHandle mutex;
constinit std::unique_ptr<tMemBlockReferenceBase> memory;
constinit tSessionTable* sharedTable = nullptr;

bool checkOpen(tStatus2& status) {
  if (!mutex || !memory || !sharedTable) kNotOpen.record(status);
  return status.isNotFatal();
}

bool checkLocked(const tSessionTable& table, tStatus2& status) {
  if (status.isNotFatal() && !table.locked) kNotLocked.record(status);
  return status.isNotFatal();
}

void detachTable() {
  sharedTable = nullptr;
  if (memory) memory->closeSharedMemory();
  memory.reset();
}

auto* findOwnRecord(auto& table, u64 handle) {
  const u32 self = nOS::getProcessId();
  const auto record = std::find_if(table.records.begin(), table.records.end(), [&](const tSessionRecord& candidate) {
    return candidate.handle == handle && candidate.owner == self;
  });
  return record == table.records.end() ? nullptr : &*record;
}

}  // namespace

tSessionTable* tManager::lock(tStatus2& status) {
  if (!sharedTable) open(status);
  if (status.isNotFatal()) mutex->acquire(iSync::kWaitForever, status);
  if (status.isFatal()) return nullptr;
  sharedTable->locked = 1;
  return sharedTable;
}

void tManager::unlock(tStatus2& status) {
  if (!checkOpen(status)) return;
  sharedTable->locked = 0;
  withOwnStatus(status, [](tStatus2& own) { mutex->release(own); });
}

void tManager::open(tStatus2& status) {
  mutex.reset(syncOpen(kMutexParameters, status));
  {
    const tSyncLock held(mutex.get(), status);
    guarded(status, [&] { attachTable(status); });
  }
  if (status.isNotFatal()) return;
  detachTable();
  mutex.reset();
}

// A process needs no mutex to die, so memory that exists at the first call may be gone at the second.
void tManager::attachTable(tStatus2& status) {
  memory = std::make_unique<tMemBlockReferenceBase>();
  tStatus2 opening;
  bool isNew;
  do {
    opening.clear();
    memory->openSharedMemory(kMemoryName, sizeof(tSessionTable), tMemBlockReferenceBase::kCreateNew, opening);
    isNew = opening.getCode() != kStatusAlreadyExists;
    if (isNew) break;
    opening.clear();
    memory->openSharedMemory(kMemoryName, sizeof(tSessionTable), tMemBlockReferenceBase::kOpenExisting, opening);
  } while (opening.getCode() == kStatusNoSuchMemory);
  status.merge(opening);

  sharedTable = static_cast<tSessionTable*>(memory->getPointer(status));
  if (!sharedTable) return;
  isNew ? initializeTable(*sharedTable, status) : removeDeadSessions(status);
}

void tManager::initializeTable(tSessionTable& table, tStatus2& status) {
  if (status.isNotFatal()) table = {};
}

// Records with this process's id go too: at the opening they are those of an earlier process with that id. A record
// that its owner was killed in the middle of writing has no living owner either.
void tManager::removeDeadSessions(tStatus2& status) {
  if (status.isFatal() || !sharedTable) return;
  const u32 self = nOS::getProcessId();
  for (tSessionRecord& record : sharedTable->records) {
    const bool inUse = record.handle != 0 || record.object != 0;
    if (inUse && (record.owner == self || nOS::isProcessDead(record.owner))) record = {};
  }
}

void tManager::close(tStatus2& status) {
  if (status.isFatal() || !sharedTable) return;
  {
    const tSyncLock held(mutex.get(), status);
    removeDeadSessions(status);
    detachTable();
  }
  mutex.reset();
}

tBrannetConfig* tManager::findSessionObject(u64 handle, tStatus2& status) {
  const tSessionTableLock held(status);
  if (checkOpen(status) && !held.table) kNoTable.record(status);
  return status.isFatal() ? nullptr : lookupHandle(*held.table, handle, status);
}

tBrannetConfig* tManager::lookupHandle(const tSessionTable& table, u64 handle, tStatus2& status) {
  if (!checkLocked(table, status)) return nullptr;
  if (handle == 0) kNullHandle.record(status);
  const tSessionRecord* const record = findOwnRecord(table, handle);
  if (!record) kUnknownHandle.record(status);
  return status.isFatal() ? nullptr : reinterpret_cast<tBrannetConfig*>(record->object);
}

bool tManager::isOpenAllowed(tSessionTable& table, const nQVVANT100::tGUID& device, u32 mode, tStatus2& status) {
  if (!checkOpen(status) || !checkLocked(table, status)) return false;
  const tSessionRecord* const existing = findSessionByDevice(table, device, status);
  if (!existing || mode == kBrannetReadOnly) return status.isNotFatal();
  if (mode != kBrannetReadWrite || existing->mode > kBrannetReadWrite) kUnknownMode.record(status);
  return status.isNotFatal() && existing->mode == kBrannetReadOnly;
}

void tManager::addSession(tSessionTable& table, const nQVVANT100::tGUID& device, u64 handle, u32 mode, u64 object,
                          tStatus2& status) {
  if (!isOpenAllowed(table, device, mode, status)) return kNotAdmitted.record(status);
  const auto free = std::find_if(table.records.begin(), table.records.end(),
                                 [](const tSessionRecord& record) { return record.object == 0; });
  if (free == table.records.end()) return kTableFull.record(status);
  *free = {handle, device.getPlain(), mode, nOS::getProcessId(), object};
}

void tManager::removeSession(tSessionTable& table, u64 handle, tStatus2& status) {
  if (!checkOpen(status) || !checkLocked(table, status)) return;
  tSessionRecord* const record = findOwnRecord(table, handle);
  if (!record) return kNothingToRemove.record(status);
  *record = {};
}

const tSessionRecord* tManager::findSessionByDevice(tSessionTable& table, const nQVVANT100::tGUID& device,
                                                    tStatus2& status) {
  const tSessionRecord* found = nullptr;
  for (tSessionRecord& record : table.records) {
    char text[kGUIDTextSize] = "";
    formatGUID(record.device, text, status);
    const bool matches = nQVVANT100::tGUID::fromString(text, status) == device;
    if (status.isFatal()) return nullptr;
    if (!matches) continue;

    if (nOS::isProcessDead(record.owner)) {
      record = {};
    } else {
      found = &record;
      if (record.mode == kBrannetReadWrite) break;
    }
  }
  return found;
}

void tManager::formatGUID(const tYZGUID& guid, char* buffer, tStatus2& status) {
  if (!buffer) status.setCode(kStatusBadPointer);
  if (status.isFatal()) return;
  const auto& bytes = guid.data4;
  kevSPrintf(buffer, kGUIDTextSize, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid.data1, guid.data2,
             guid.data3, bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]);
}

}  // namespace nQVBRANNET100
