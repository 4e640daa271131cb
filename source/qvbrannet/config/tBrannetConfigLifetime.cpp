// Opening and closing a session.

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

}  // namespace

// The table stays locked while the session is built, so that of several processes exactly one is admitted.
void tBrannetConfig::open(const char* resourceName, const char* host, u32 mode, u64* session, u32* reason,
                          tStatus2& status) {
  if (!resourceName || !session || !host) kNullArgument.record(status);
  if (!reason) kNullReason.record(status);
  guarded(status, [&] {
    *reason = kBrannetNone;
    tName name;
    nQVRUNE::narrowToWideDefault(resourceName, name, status);
    const nQVVANT100::tGUID carrier = getDeviceGUIDFromName(name, host, status);

    const tSessionTableLock held(status);
    if (!held.table) return kNoTableToOpenIn.record(status);
    if (!tManager::isOpenAllowed(*held.table, carrier, mode, status)) {
      if (mode == kBrannetReadWrite) *reason = kBrannetReadWriteRefused;
      if (mode == kBrannetReadOnly) *reason = kBrannetReadOnlyRefused;
      return kOpenRefused.record(status);
    }

    openSessions.reserve(openSessions.size() + 1);  // Nothing may fail once the table has the record.
    std::unique_ptr<tBrannetConfig> opened(new tBrannetConfig(name, host, carrier, mode, status));
    const auto handle = reinterpret_cast<u64>(opened.get());
    tManager::addSession(*held.table, carrier, handle, mode, handle, status);
    if (status.isNotFatal()) openSessions.push_back(std::move(opened));
    *session = status.isFatal() ? 0 : handle;
    *reason = status.isFatal() ? kBrannetSessionFailed : kBrannetOpened;
  });
}

void tBrannetConfig::close(u64 handle, tStatus2& status) {
  const tSessionTableLock held(status);
  if (!held.table) return kNoTableToCloseIn.record(status);
  const tBrannetConfig* const session = tManager::lookupHandle(*held.table, handle, status);
  tManager::removeSession(*held.table, handle, status);
  std::erase_if(openSessions, [&](const auto& owned) { return owned.get() == session; });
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
