#include "qvbrannet/config/tBrannetConfigSessionManager.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/diagnostics/diagnostics.h"
#include "platform/os/processes.h"
#include "platform/sync/iSync.h"
#include "platform/sync/tLifeMark.h"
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

// A session of this process: its record as it was written, and the mark that shows other processes that it lives.
struct tOwnSession {
  tSessionRecord record;
  std::unique_ptr<tLifeMark> mark;
};

// All four are null or empty while the table is closed in this process. The table is this process's copy, read at each
// lock and written back at each unlock: another process may cut the file behind the memory short at any time, and a
// view of it would then kill this one. A handle becomes a session only through this process's own list: an address
// that any process may write into the table is never called through.
constinit tSyncHandle mutex;
constinit std::unique_ptr<tMemBlockReferenceBase> memory;
constinit std::unique_ptr<tSessionTable> localTable;
constinit std::vector<tOwnSession> ownSessions;

bool checkOpen(tStatus2& status) {
  if (!mutex || !memory || !localTable) kNotOpen.record(status);
  return status.isNotFatal();
}

bool checkLocked(const tSessionTable& table, tStatus2& status) {
  if (status.isNotFatal() && !table.locked) kNotLocked.record(status);
  return status.isNotFatal();
}

void detachTable() {
  ownSessions.clear();
  localTable.reset();
  if (memory) memory->closeSharedMemory();
  memory.reset();
}

void readTable(tStatus2& status) { memory->read(localTable.get(), sizeof(tSessionTable), status); }
void writeTable(tStatus2& status) { memory->write(localTable.get(), sizeof(tSessionTable), status); }

bool isInUse(const tSessionRecord& record) { return record.handle != 0 || record.object != 0; }

bool isSame(const tSessionRecord& one, const tSessionRecord& other) {
  return std::memcmp(&one, &other, sizeof one) == 0;
}

tOwnSession* findOwnSession(u64 handle) {
  const auto own = std::find_if(ownSessions.begin(), ownSessions.end(),
                                [&](const tOwnSession& candidate) { return candidate.record.handle == handle; });
  return own == ownSessions.end() ? nullptr : &*own;
}

// Every field is in the name, so that a record forged after a live one, with another carrier or mode, has no mark.
std::string markName(const tSessionRecord& record) {
  unsigned char bytes[sizeof record];
  std::memcpy(bytes, &record, sizeof record);
  std::string name = "qvBrannetConfigSession-";
  for (const unsigned char byte : bytes) {
    name += "0123456789abcdef"[byte >> 4];
    name += "0123456789abcdef"[byte & 0xF];
  }
  return name;
}

// The owner's process id alone proves nothing: the system hands ids out again, and anyone may write one into the
// table. This process knows its own records; another's lives while that process holds the record's mark. True after
// a failure, so that nothing is cleared on a guess.
bool isAlive(const tSessionRecord& record, tStatus2& status) {
  if (record.owner != nOS::getProcessId()) return tLifeMark::isHeld(markName(record), status);
  return std::any_of(ownSessions.begin(), ownSessions.end(),
                     [&](const tOwnSession& own) { return isSame(own.record, record); });
}

}  // namespace

tSessionTable* tManager::lock(tStatus2& status) {
  if (!localTable) open(status);
  if (status.isNotFatal()) mutex->acquire(iSync::kWaitForever, status);
  if (status.isFatal()) return nullptr;
  readTable(status);
  if (status.isFatal()) {
    withOwnStatus(status, [](tStatus2& own) { mutex->release(own); });
    return nullptr;
  }
  localTable->locked = 1;
  return localTable.get();
}

void tManager::unlock(tStatus2& status) {
  if (!checkOpen(status)) return;
  localTable->locked = 0;
  withOwnStatus(status, writeTable);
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
  if (status.isFatal()) return;

  localTable = std::make_unique<tSessionTable>();
  if (isNew) {
    initializeTable(*localTable, status);
  } else {
    readTable(status);
    removeDeadSessions(status);
  }
  writeTable(status);
}

void tManager::initializeTable(tSessionTable& table, tStatus2& status) {
  if (status.isNotFatal()) table = {};
}

// Records with this process's id go too: at the opening they are those of an earlier process with that id, and at the
// closing this process's own. A record that its owner was killed in the middle of writing has no living owner either.
void tManager::removeDeadSessions(tStatus2& status) {
  if (status.isFatal() || !localTable) return;
  const u32 self = nOS::getProcessId();
  for (tSessionRecord& record : localTable->records) {
    if (isInUse(record) && (record.owner == self || !isAlive(record, status))) record = {};
  }
}

void tManager::close(tStatus2& status) {
  if (status.isFatal() || !localTable) return;
  {
    const tSyncLock held(mutex.get(), status);
    readTable(status);
    removeDeadSessions(status);
    writeTable(status);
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
  const tOwnSession* const own = findOwnSession(handle);
  if (!own) kUnknownHandle.record(status);
  return status.isFatal() ? nullptr : reinterpret_cast<tBrannetConfig*>(own->record.object);
}

bool tManager::isOpenAllowed(tSessionTable& table, const nQVVANT100::tGUID& device, u32 mode, tStatus2& status) {
  if (!checkOpen(status) || !checkLocked(table, status)) return false;
  const tSessionRecord* const existing = findSessionByDevice(table, device, status);
  if (!existing || mode == kBrannetReadOnly) return status.isNotFatal();
  if (mode != kBrannetReadWrite || existing->mode > kBrannetReadWrite) kUnknownMode.record(status);
  return status.isNotFatal() && existing->mode == kBrannetReadOnly;
}

// Nothing may fail once the table holds the record.
void tManager::addSession(tSessionTable& table, const nQVVANT100::tGUID& device, u64 handle, u32 mode, u64 object,
                          tStatus2& status) {
  if (!isOpenAllowed(table, device, mode, status)) return kNotAdmitted.record(status);
  const auto free = std::find_if(table.records.begin(), table.records.end(),
                                 [](const tSessionRecord& record) { return record.object == 0; });
  if (free == table.records.end()) return kTableFull.record(status);
  const tSessionRecord record{handle, device.getPlain(), mode, nOS::getProcessId(), object};
  guarded(status, [&] {
    ownSessions.reserve(ownSessions.size() + 1);
    std::unique_ptr<tLifeMark> mark = tLifeMark::hold(markName(record), status);
    if (!mark) return;
    ownSessions.push_back({record, std::move(mark)});
    *free = record;
  });
}

// Twins that another process has written beside the record go with it.
void tManager::removeSession(tSessionTable& table, u64 handle, tStatus2& status) {
  if (!checkOpen(status) || !checkLocked(table, status)) return;
  const tOwnSession* const own = findOwnSession(handle);
  if (!own) return kNothingToRemove.record(status);
  for (tSessionRecord& record : table.records) {
    if (record.handle == handle && record.owner == own->record.owner) record = {};
  }
  std::erase_if(ownSessions, [&](const tOwnSession& candidate) { return &candidate == own; });
}

const tSessionRecord* tManager::findSessionByDevice(tSessionTable& table, const nQVVANT100::tGUID& device,
                                                    tStatus2& status) {
  const tSessionRecord* found = nullptr;
  for (tSessionRecord& record : table.records) {
    if (!isInUse(record)) continue;
    char text[kGUIDTextSize] = "";
    formatGUID(record.device, text, status);
    const bool matches = nQVVANT100::tGUID::fromString(text, status) == device;
    if (status.isFatal()) return nullptr;
    if (!matches) continue;

    const bool alive = isAlive(record, status);
    if (status.isFatal()) return nullptr;
    if (!alive) {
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
