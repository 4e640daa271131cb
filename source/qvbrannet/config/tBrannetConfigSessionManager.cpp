#include "qvbrannet/config/tBrannetConfigSessionManager.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/diagnostics/diagnostics.h"
#include "platform/os/processes.h"
#include "platform/sync/iSync.h"
#include "platform/sync/lockFiles.h"
#include "platform/sync/tMemBlockReferenceBase.h"
#include "platform/text/utf8.h"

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

// Who lives is told by the byte locks of one file, which the system holds for a process and drops when it ends,
// however that happens, and which no child inherits. Byte k is held while this process owns record k. A carrier's byte,
// far above them, is held while this process has the carrier's read-write session: that lock alone lets one writer in,
// whatever the table says. Two carriers whose bytes fall together share a writer, which refuses one and never admits
// two.
constexpr char kLocksName[] = "qvBrannetConfigSessionLocks.lock";
constexpr u64 kCarrierBytes = u64{1} << 32;
constexpr u64 kCarrierByteSpan = u64{1} << 40;

constexpr tFailure kCannotTell{kStatusNamedObjectUnavailable, kUnit, 700};
constexpr tFailure kNoMemoryToTell{kStatusOutOfMemory, kUnit, 701};
constexpr tFailure kNoHandlesToTell{kStatusTooManyOpenFiles, kUnit, 702};
constexpr tFailure kNoHandlesToLock{kStatusTooManyOpenFiles, kUnit, 703};

// A session of this process: its record as it was written, and the record's index, whose byte this process holds. One
// that is admitted but not yet filled has neither handle nor object, and its record stays free in the table.
struct tOwnSession {
  tSessionRecord record;
  std::size_t slot;

  bool isFilled() const { return record.handle != 0; }
};

// All are null or empty while the table is closed in this process. The table is this process's copy, read at each lock
// and written back at each unlock: another process may cut the file behind the memory short at any time, and a view
// of it would then kill this one. A handle becomes a session only through this process's own list: an address that
// any process may write into the table is never called through. The lock file is opened here once: its byte locks
// belong to that descriptor, and another copy of the library in the process holds its own.
constinit tSyncHandle mutex;
constinit std::unique_ptr<tMemBlockReferenceBase> memory;
constinit std::unique_ptr<nOS::tSharedFile> locks;
constinit std::unique_ptr<tSessionTable> localTable;
constinit std::vector<tOwnSession> ownSessions;
constinit u64 incarnation = 0;  // the process's when it opened the table

bool checkOpen(tStatus2& status) {
  if (!mutex || !memory || !locks || !localTable) kNotOpen.record(status);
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
  locks.reset();  // drops every byte that this process holds
}

// Where the system cannot tell whether a file of run/ is still in place (no descriptor or handle, no memory, no right):
// what it refused, naming the file and the system's words.
void recordDoubt(const nOS::tSharedFile& file, nOS::tSharedFile::tPlace place, tStatus2& status) {
  using tPlace = nOS::tSharedFile::tPlace;
  guarded(status, [&] {
    nRELVO100::tDescription description;
    description.set(nRELVO100::kUsageFilePath, nQVTQXS100::fromUTF8(file.openFailure().path));
    description.set(nRELVO100::kUsageOffendingText, nQVTQXS100::fromUTF8(file.describePlaceFailure()));
    const tFailure& failure = place == tPlace::kNoHandles  ? kNoHandlesToTell
                              : place == tPlace::kNoMemory ? kNoMemoryToTell
                                                           : kCannotTell;
    failure.record(description, status);
  });
}

// A child of fork that calls the library starts afresh, and at its end does nothing with what it inherited: its
// parent's sessions, records and bytes stay the parent's. The platform has closed the child's copies of the files
// already, so the objects go without touching anything that the parent holds.
//
// So does a process that closed the library's files behind its back, as a daemon closes every descriptor that it does
// not know: its byte locks went with them, and another process may hold its carriers by now, so its sessions have
// ended. The objects go without closing the numbers, which may be other files' now. And so does a process whose lock
// file or table another process removed, renamed or replaced: the next process locks the file that the name leads to
// now, and may hold this one's carriers by then. Nothing is written, and the next session opens the files afresh.
//
// Where the system cannot tell whether the files are still in place, nothing ends: the call fails with what the system
// refused, and keeps the sessions and their locks, so that the next call asks again.
bool forgetStale(tStatus2& status) {
  if (!localTable) return false;
  bool isStale = incarnation != nOS::getProcessIncarnation();
  const nOS::tSharedFile* doubted = nullptr;
  nOS::tSharedFile::tPlace doubt = nOS::tSharedFile::tPlace::kInPlace;
  for (const nOS::tSharedFile* const file : {static_cast<const nOS::tSharedFile*>(locks.get()), memory->getFile()}) {
    if (isStale || !file) continue;
    const nOS::tSharedFile::tPlace place = file->findPlace();
    isStale = place == nOS::tSharedFile::tPlace::kMoved;
    if (place != nOS::tSharedFile::tPlace::kInPlace && !doubted) std::tie(doubted, doubt) = std::pair(file, place);
  }
  if (!isStale) {
    if (doubted) recordDoubt(*doubted, doubt, status);
    return false;
  }
  ownSessions.clear();
  localTable.reset();
  memory.reset();
  locks.reset();
  mutex.reset();
  return true;
}

// A file that is cut short, torn or unreadable is taken for an empty table: each live process writes its records back
// at its next lock, and the byte locks keep what the lost records said.
void readTable(tStatus2& status) {
  tStatus2 reading;
  memory->read(localTable.get(), sizeof(tSessionTable), reading);
  if (reading.getCode() == kStatusSharedMemoryCut) {
    *localTable = {};
  } else {
    status.merge(reading);
  }
}

void writeTable(tStatus2& status) { memory->write(localTable.get(), sizeof(tSessionTable), status); }

// Whatever another process wrote over them.
void restoreOwnRecords() {
  for (const tOwnSession& own : ownSessions)
    localTable->records[own.slot] = own.isFilled() ? own.record : tSessionRecord{};
}

bool isInUse(const tSessionRecord& record) { return record.handle != 0 || record.object != 0; }

tOwnSession* findOwnSession(u64 handle) {
  const auto own = std::find_if(ownSessions.begin(), ownSessions.end(), [&](const tOwnSession& candidate) {
    return candidate.isFilled() && candidate.record.handle == handle;
  });
  return own == ownSessions.end() ? nullptr : &*own;
}

bool isOwnSlot(std::size_t slot) {
  return std::any_of(ownSessions.begin(), ownSessions.end(), [&](const tOwnSession& own) { return own.slot == slot; });
}

// FNV-1a over the GUID's bytes.
u64 carrierByte(const tYZGUID& device) {
  unsigned char bytes[sizeof device];
  std::memcpy(bytes, &device, sizeof device);
  u64 hash = 0xCBF29CE484222325;
  for (const unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001B3;
  return kCarrierBytes + hash % kCarrierByteSpan;
}

bool isOwnWriter(u64 byte) {
  return std::any_of(ownSessions.begin(), ownSessions.end(), [&](const tOwnSession& own) {
    return own.record.mode == kBrannetReadWrite && carrierByte(own.record.device) == byte;
  });
}

// A lock that the system refuses says nothing of other processes, as a file system without locks refuses every one: the
// failure names the file and the system's words, and the next call asks again.
void recordRefusal(nOS::tSharedFile::tByteLock outcome, tStatus2& status) {
  guarded(status, [&] {
    nRELVO100::tDescription description;
    description.set(nRELVO100::kUsageFilePath, nQVTQXS100::fromUTF8(locks->openFailure().path));
    description.set(nRELVO100::kUsageOffendingText, nQVTQXS100::fromUTF8(locks->describeLockFailure()));
    using tByteLock = nOS::tSharedFile::tByteLock;
    const tFailure& failure = outcome == tByteLock::kNoMemory    ? kNoMemoryToTell
                              : outcome == tByteLock::kNoHandles ? kNoHandlesToLock
                                                                 : kCannotTell;
    failure.record(description, status);
  });
}

// Whether the system says that another process holds the byte; true where it cannot say, with the failure recorded,
// so that doubt frees nothing.
bool isHeldElsewhere(u64 byte, tStatus2& status) {
  const nOS::tSharedFile::tByteLock outcome = locks->testByte(byte);
  if (outcome == nOS::tSharedFile::tByteLock::kDone) return false;
  if (outcome != nOS::tSharedFile::tByteLock::kHeldElsewhere) recordRefusal(outcome, status);
  return true;
}

// Takes the byte for this process; false when another process holds it or the system refuses, which is recorded.
bool takeByte(u64 byte, tStatus2& status) {
  const nOS::tSharedFile::tByteLock outcome = locks->lockByte(byte);
  if (outcome == nOS::tSharedFile::tByteLock::kDone) return true;
  if (outcome != nOS::tSharedFile::tByteLock::kHeldElsewhere) recordRefusal(outcome, status);
  return false;
}

// A record lives while this process's own list holds its index, or another process holds the index's byte: neither a
// process id nor anything else that the record says counts. Records of versions that knew no byte locks have no
// holder, and have ended.
bool isAlive(std::size_t slot, tStatus2& status) { return isOwnSlot(slot) || isHeldElsewhere(slot, status); }

bool isWriterAlive(const tYZGUID& device, tStatus2& status) {
  const u64 byte = carrierByte(device);
  return isOwnWriter(byte) || isHeldElsewhere(byte, status);
}

}  // namespace

tSessionTable* tManager::lock(tStatus2& status) {
  if (status.isFatal()) return nullptr;
  forgetStale(status);
  if (status.isNotFatal() && !localTable) open(status);
  if (status.isNotFatal()) mutex->acquire(iSync::kWaitForever, status);
  if (status.isFatal()) return nullptr;
  readTable(status);
  if (status.isFatal()) {
    withOwnStatus(status, [](tStatus2& own) { mutex->release(own); });
    return nullptr;
  }
  restoreOwnRecords();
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
  incarnation = nOS::getProcessIncarnation();
  if (status.isNotFatal()) return;
  detachTable();
  mutex.reset();
}

// A process needs no mutex to die, so memory that exists at the first call may be gone at the second. The memory's gate
// and its file's exclusive lock are taken nowhere but here, under the table's mutex, so the waits for them wait for no
// process that does not hold the mutex too; the lock file's bytes are never waited for.
void tManager::attachTable(tStatus2& status) {
  locks = openLockFile(kLocksName, status);
  if (status.isFatal()) return;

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

// A record that its owner was killed in the middle of writing has no living owner either.
void tManager::removeDeadSessions(tStatus2& status) {
  if (status.isFatal() || !localTable) return;
  for (std::size_t slot = 0; slot < localTable->records.size(); ++slot) {
    tSessionRecord& record = localTable->records[slot];
    if (!isInUse(record)) continue;
    const bool alive = isAlive(slot, status);
    if (status.isFatal()) return;
    if (!alive) record = {};
  }
}

// This process's records go; the bytes go with the lock file.
void tManager::close(tStatus2& status) {
  if (status.isFatal() || forgetStale(status) || status.isFatal() || !localTable) return;
  {
    const tSyncLock held(mutex.get(), status);
    readTable(status);
    for (const tOwnSession& own : ownSessions) localTable->records[own.slot] = {};
    ownSessions.clear();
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

// Read-only sessions are always let in. A read-write one is refused while a live process holds the carrier's byte,
// whatever the table says of it.
bool tManager::isOpenAllowed(tSessionTable& table, const nQVVANT100::tGUID& device, u32 mode, tStatus2& status) {
  if (!checkOpen(status) || !checkLocked(table, status)) return false;
  const tSessionRecord* const existing = findSessionByDevice(table, device, status);
  if (status.isFatal()) return false;
  if (mode == kBrannetReadOnly || (!existing && mode != kBrannetReadWrite)) return true;  // the session refuses a mode
  if (mode != kBrannetReadWrite || (existing && existing->mode > kBrannetReadWrite)) kUnknownMode.record(status);
  if (status.isFatal()) return false;
  const bool refused = isWriterAlive(device.getPlain(), status);
  return status.isNotFatal() && !refused;
}

void tManager::addSession(tSessionTable& table, const nQVVANT100::tGUID& device, u64 handle, u32 mode, u64 object,
                          tStatus2& status) {
  const std::optional<std::size_t> slot = admitSession(table, device, mode, status);
  if (!slot) return;
  fillSession(table, *slot, handle, object, status);
  if (status.isFatal()) withdrawSession(&table, *slot);
}

// The carrier's byte is taken last, and is what admits a writer even if another process has gone round the table.
std::optional<std::size_t> tManager::admitSession(tSessionTable& table, const nQVVANT100::tGUID& device, u32 mode,
                                                  tStatus2& status) {
  if (!isOpenAllowed(table, device, mode, status)) {
    kNotAdmitted.record(status);
    return std::nullopt;
  }
  guarded(status, [&] { ownSessions.reserve(ownSessions.size() + 1); });
  if (status.isFatal()) return std::nullopt;

  std::size_t slot = 0;
  for (; slot < table.records.size(); ++slot) {
    if (table.records[slot].object != 0 || isOwnSlot(slot)) continue;
    if (takeByte(slot, status)) break;
    if (status.isFatal()) return std::nullopt;
  }
  if (slot == table.records.size()) {
    kTableFull.record(status);
    return std::nullopt;
  }

  const tSessionRecord record{0, device.getPlain(), mode, nOS::getProcessId(), 0};
  if (mode == kBrannetReadWrite && !takeByte(carrierByte(record.device), status)) {
    locks->unlockByte(slot);
    kNotAdmitted.record(status);
    return std::nullopt;
  }
  ownSessions.push_back({record, slot});
  table.records[slot] = {};
  return slot;
}

void tManager::fillSession(tSessionTable& table, std::size_t slot, u64 handle, u64 object, tStatus2& status) {
  if (!checkOpen(status) || !checkLocked(table, status)) return;
  if (handle == 0) return kNullHandle.record(status);
  const auto own = std::find_if(ownSessions.begin(), ownSessions.end(), [&](const tOwnSession& candidate) {
    return candidate.slot == slot && !candidate.isFilled();
  });
  if (own == ownSessions.end()) return kNotAdmitted.record(status);
  own->record.handle = handle;
  own->record.object = object;
  table.records[slot] = own->record;
}

// The carrier's byte goes only when no other session of this process writes to the carrier.
void tManager::withdrawSession(tSessionTable* table, std::size_t slot) {
  const auto own = std::find_if(ownSessions.begin(), ownSessions.end(),
                                [&](const tOwnSession& candidate) { return candidate.slot == slot; });
  if (own == ownSessions.end() || !locks) return;
  const tOwnSession removed = *own;
  ownSessions.erase(own);
  if (table) table->records[slot] = {};
  locks->unlockByte(slot);
  const u64 byte = carrierByte(removed.record.device);
  if (removed.record.mode == kBrannetReadWrite && !isOwnWriter(byte)) locks->unlockByte(byte);
}

void tManager::removeSession(tSessionTable& table, u64 handle, tStatus2& status) {
  if (!checkOpen(status) || !checkLocked(table, status)) return;
  const tOwnSession* const own = findOwnSession(handle);
  if (!own) return kNothingToRemove.record(status);
  withdrawSession(&table, own->slot);
}

const tSessionRecord* tManager::findSessionByDevice(tSessionTable& table, const nQVVANT100::tGUID& device,
                                                    tStatus2& status) {
  const tSessionRecord* found = nullptr;
  for (std::size_t slot = 0; slot < table.records.size(); ++slot) {
    tSessionRecord& record = table.records[slot];
    if (!isInUse(record)) continue;
    char text[kGUIDTextSize] = "";
    formatGUID(record.device, text, status);
    const bool matches = nQVVANT100::tGUID::fromString(text, status) == device;
    if (status.isFatal()) return nullptr;
    if (!matches) continue;

    const bool alive = isAlive(slot, status);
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
