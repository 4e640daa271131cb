#pragma once

#include <array>
#include <optional>

#include "qvbrannet/names.h"

namespace nQVBRANNET100 {

class tBrannetConfig;

// As it stands, a free record. The handle and the object mean something only to the owner: the handle is a number that
// the owner never gives twice, and the object the session's address. Any process that may write the table may write a
// record, so none is trusted: see tBrannetConfigSessionManager.
struct tSessionRecord {
  u64 handle = 0;
  tYZGUID device;
  u32 mode = kBrannetNone;
  u32 owner = kBrannetNone;  // a process id, which says nothing of who owns the record
  u64 object = 0;
};

// The open sessions of all processes, as they lie in shared memory.
struct tSessionTable {
  u32 locked = 0;  // only mirrors the mutex
  u32 unused = 0;
  std::array<tSessionRecord, 64> records;
};
static_assert(sizeof(tSessionRecord) == 40 && sizeof(tSessionTable) == 0xA08);

// This process's access to the table. A named mutex keeps other processes out, but the caller must keep other threads
// out. The operations that take a table need it locked, and the table that they take is this process's copy, which
// goes back to the shared memory at the unlock.
//
// What the table says is only input. This process finds its own sessions in its own memory, so the handles and
// addresses of the records are never called through. A record counts as alive only while this process's own list holds
// its index, or another process holds the index's lock, which the system takes away when that process ends; a writer is
// admitted only by a lock on its carrier, so no content of the table lets a second one in. A table that is cut short or
// unreadable is taken for an empty one, and each process writes its own records back at its next lock. Where the system
// cannot tell whether a lock is held, the call fails and frees nothing.
//
// A child of fork does nothing with the table or the sessions that it inherits, not even at its end; if it calls the
// library, it starts afresh, with no sessions.
class tBrannetConfigSessionManager {
 public:
  static constexpr std::size_t kGUIDTextSize = 37;

  // Opens the table at the first use. Null on a failure.
  static tSessionTable* lock(tStatus2& status);
  static void unlock(tStatus2& status);

  // Takes this process's sessions out of the table, without destroying them, and lets go of the table.
  static void close(tStatus2& status);

  // These find only this process's sessions, whatever the table says. The first takes the lock itself. Null on a
  // failure.
  static tBrannetConfig* findSessionObject(u64 handle, tStatus2& status);
  static tBrannetConfig* lookupHandle(const tSessionTable& table, u64 handle, tStatus2& status);

  // A carrier has any number of read-only sessions, and at most one read-write session.
  static bool isOpenAllowed(tSessionTable& table, const nQVVANT100::tGUID& device, u32 mode, tStatus2& status);

  static void addSession(tSessionTable& table, const nQVVANT100::tGUID& device, u64 handle, u32 mode, u64 object,
                         tStatus2& status);

  // addSession in two steps, so that the session can be built with the table unlocked: while it holds the table's
  // mutex, no process waits for a lock that a process without the mutex may hold (the table's own gate and shared lock,
  // waited for as the table is first opened, are taken nowhere else). The first admits the session as isOpenAllowed
  // does, and takes its record's lock and, for a writer, the carrier's, which keep every other writer out from then on;
  // it gives the record's index, or none with the failure recorded: -225407 where a live writer holds the carrier,
  // -225432 where the table has no free record, or what the system refused where it cannot tell whether a lock is held.
  // The record stays free in the table until the second step fills it, which fails (-225407) only where the process
  // lost its sessions in between. withdrawSession lets go of the session of that index, filled or not; it needs no
  // table, and frees the record in the one given, if any, so that it can let go even where the table cannot be locked.
  static std::optional<std::size_t> admitSession(tSessionTable& table, const nQVVANT100::tGUID& device, u32 mode,
                                                 tStatus2& status);
  static void fillSession(tSessionTable& table, std::size_t slot, u64 handle, u64 object, tStatus2& status);
  static void withdrawSession(tSessionTable* table, std::size_t slot);
  static void removeSession(tSessionTable& table, u64 handle, tStatus2& status);

  // The carrier's read-write session, or else its last read-only one, or null. Frees the carrier's records that are
  // not alive.
  static const tSessionRecord* findSessionByDevice(tSessionTable& table, const nQVVANT100::tGUID& device,
                                                   tStatus2& status);

  // In lower case and without braces, into a buffer of kGUIDTextSize.
  static void formatGUID(const tYZGUID& guid, char* buffer, tStatus2& status);

 private:
  static void open(tStatus2& status);
  static void attachTable(tStatus2& status);
  static void initializeTable(tSessionTable& table, tStatus2& status);
  static void removeDeadSessions(tStatus2& status);
};

// Holds the table for a scope. A failed unlock is merged into the status.
class tSessionTableLock {
 public:
  explicit tSessionTableLock(tStatus2& status) : table(tBrannetConfigSessionManager::lock(status)), status(status) {}
  tSessionTableLock(const tSessionTableLock&) = delete;
  tSessionTableLock& operator=(const tSessionTableLock&) = delete;
  ~tSessionTableLock() {
    if (table) withOwnStatus(status, tBrannetConfigSessionManager::unlock);
  }

  tSessionTable* const table;  // null when it could not be locked

 private:
  tStatus2& status;
};

}  // namespace nQVBRANNET100
