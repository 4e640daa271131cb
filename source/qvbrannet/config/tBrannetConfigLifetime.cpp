// Opening and closing a session.

#include <algorithm>
#include <chrono>

#include "common/stringConversions.h"
#include "platform/driver/tDriverBroker.h"
#include "qvbrannet/caps/tCapabilitiesManager.h"
#include "qvbrannet/config/tBrannetConfig.h"
#include "qvbrannet/config/tBrannetConfigSessionManager.h"

namespace nQVBRANNET100 {
namespace {

using nQVBROD120::tDriverBroker;
using tManager = tBrannetConfigSessionManager;

constexpr tFailure kUnknownMode{kStatusUnknownSessionMode, kSessionUnit, 60};
constexpr tFailure kNullArgument{kStatusNullArgument, kSessionUnit, 156};
constexpr tFailure kNullReason{kStatusNullArgument, kSessionUnit, 162};
constexpr tFailure kNoTableToOpenIn{kStatusCarrierCannotHandle, kSessionUnit, 179};
constexpr tFailure kOpenRefused{kStatusCarrierInUse, kSessionUnit, 194};
constexpr tFailure kNoTableToCloseIn{kStatusCarrierCannotHandle, kSessionUnit, 247};

constinit std::vector<std::unique_ptr<tBrannetConfig>> openSessions;
constinit u64 lastHandle = 0;

// A handle is never given twice in the process, so that one that was closed never reaches a later session: each is
// above the last, and no lower than the steady clock's count of nanoseconds, which goes on from one copy of the library
// to the next that the process loads, whereas a count of this copy's would start afresh. An open takes far longer than
// a nanosecond, so every earlier handle lies below the clock. No two processes are likely to hold the same number
// either, whatever they leave in the table.
u64 makeHandle() {
  const auto now =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
  return lastHandle = std::max(lastHandle + 1, static_cast<u64>(now.count()));
}

// Where the session could not be filled in, or the table not written after it: nothing of it stays, not even where
// the table cannot be locked now.
void withdraw(std::size_t slot, tBrannetConfig* built) {
  tStatus2 own;
  const tSessionTableLock held(own);
  tManager::withdrawSession(held.table, slot);
  std::erase_if(openSessions, [&](const auto& owned) { return owned.get() == built; });
}

}  // namespace

// The session is admitted first, which keeps every other writer of the carrier out, and then built with the table
// unlocked: its start may wait for the store's writers, and a process that is stopped while it saves would otherwise
// hold up every other process that so much as opens a session.
void tBrannetConfig::open(const char* resourceName, const char* host, u32 mode, u64* session, u32* reason,
                          tStatus2& status) {
  if (!resourceName || !session || !host) kNullArgument.record(status);
  if (!reason) kNullReason.record(status);
  guarded(status, [&] {
    *reason = kBrannetNone;
    tName name;
    nQVRUNE::narrowToWideDefault(resourceName, name, status);
    const nQVVANT100::tGUID carrier = getDeviceGUIDFromName(name, host, status);

    std::optional<std::size_t> slot;
    {
      const tSessionTableLock held(status);
      if (!held.table) return kNoTableToOpenIn.record(status);
      // Only a live writer of the carrier refuses; a failure to tell is no refusal, and has no reason.
      if (!tManager::isOpenAllowed(*held.table, carrier, mode, status)) {
        if (status.isFatal()) return;
        if (mode == kBrannetReadWrite) *reason = kBrannetReadWriteRefused;
        if (mode == kBrannetReadOnly) *reason = kBrannetReadOnlyRefused;
        return kOpenRefused.record(status);
      }
      slot = tManager::admitSession(*held.table, carrier, mode, status);
    }

    std::unique_ptr<tBrannetConfig> opened;
    guarded(status, [&] {
      openSessions.reserve(openSessions.size() + 1);  // Nothing may fail once the table has the record.
      opened.reset(new tBrannetConfig(name, host, carrier, mode, status));
    });
    tBrannetConfig* const built = opened.get();
    const u64 handle = makeHandle();
    if (slot && status.isNotFatal()) {
      const tSessionTableLock held(status);
      if (!held.table) kNoTableToOpenIn.record(status);
      if (status.isNotFatal()) tManager::fillSession(*held.table, *slot, handle, reinterpret_cast<u64>(built), status);
      if (status.isNotFatal()) openSessions.push_back(std::move(opened));
    }
    if (slot && status.isFatal()) withdraw(*slot, built);
    *session = status.isFatal() ? 0 : handle;
    *reason = status.isFatal() ? kBrannetSessionFailed : kBrannetOpened;
  });
}

// The session is destroyed with the table unlocked, as it was built: `closed` outlives the table's lock.
void tBrannetConfig::close(u64 handle, tStatus2& status) {
  std::unique_ptr<tBrannetConfig> closed;
  const tSessionTableLock held(status);
  if (!held.table) return kNoTableToCloseIn.record(status);
  const tBrannetConfig* const session = tManager::lookupHandle(*held.table, handle, status);
  tManager::removeSession(*held.table, handle, status);
  const auto owned = std::find_if(openSessions.begin(), openSessions.end(),
                                  [&](const auto& candidate) { return candidate.get() == session; });
  if (!session || owned == openSessions.end()) return;
  closed = std::move(*owned);
  openSessions.erase(owned);
}

void tBrannetConfig::destroyOpenSessions() { openSessions.clear(); }

nQVVANT100::tGUID tBrannetConfig::getDeviceGUIDFromName(const tName& resourceName, const std::string& host,
                                                        tStatus2& status) {
  tName wideHost;
  nQVRUNE::narrowToWideDefault(host, wideHost, status);
  const nQVSTOV100::tScopedStorageSession storage(nQVSTOV100::tURL(wideHost, status), status);
  const tStoreReader reader(storage.get(), status);
  return tReaderTumbitSession({}, reader).getCarrierGUID(resourceName, status);
}

tBrannetConfig::tBrannetConfig(const tName& resourceName, const std::string& host, const nQVVANT100::tGUID& carrier,
                               u32 mode, tStatus2& status)
    : carrier(carrier), mode(mode) {
  if (mode != kBrannetReadOnly && mode != kBrannetReadWrite) kUnknownMode.record(status);
  guarded(status, [&] {
    createClient(host, status);
    proxy.initialize(carrier, host, status);
    synchronizer.initialize(carrier, host, status);
    sandbox = std::make_unique<tSandboxTumbitSession>(resourceName, host, status);
    refreshDeviceInformation(status);
    capabilities = tCapabilitiesManager::getCapabilities(carrierInfo.productId, status);
    lock.reset(syncOpen({}, status));
  });
  ready = status.isNotFatal();
}

void tBrannetConfig::createClient(const std::string& host, tStatus2& status) {
  std::unique_ptr<nQVVANT100::tObject, nQVBROD120::tClientDestroyer> created(
      isHostLocal(host, status)
          ? tDriverBroker::createDriverClient(carrier, host, status)
          : tDriverBroker::createDriverClient(carrier, host, kRemoteTimeoutInMilliseconds, status));
  client.reset(nQVVANT100::objectCast<tCarrierDriverClient>(created.get()));
  if (!client) return status.setCode(kStatusWrongClass);
  created.release();
}

}  // namespace nQVBRANNET100
