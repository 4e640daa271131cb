/*
 * Finds the shared client of a device in two steps: the hardware configuration turns the name into
 * a GUID, and the GUID leads to an entry whose client the driver broker creates on demand. Both
 * results are remembered in maps. The retriever's mutex guards the maps and each entry's mutex
 * guards its creation and use; the first is released before the second is taken, so a slow device
 * does not block the maps. What the broker created is destroyed with the retriever.
 */
#include "relvo/switchDriver/tImmediateModeClientRetriever.h"

#include "common/status.h"
#include "common/stringConversions.h"
#include "platform/driver/tDriverBroker.h"
#include "platform/store/storageSessions.h"
#include "platform/store/tCapabilitiesAccessor.h"
#include "platform/store/tHOLConfiguration.h"

namespace nRELVO100 {
namespace {

using nQVBROD120::tDriverBroker;
using nQVVANT100::objectCast;

constexpr tReportingUnit kUnit{R"(.\source\relvo\switchDriver\tImmediateModeClientRetriever)"};
constexpr tFailure kModelHasNoClient{kStatusDeviceNotSupported, kUnit, 99};
constexpr tFailure kNameNotConfigured{kStatusUnknownDeviceName, kUnit, 196};
constexpr tFailure kBrokerGaveNothing{kStatusCannotHandle, kUnit, 298};
constexpr u32 kLineOfKnownUnusableClient = 220;
constexpr u32 kLineOfUnusableClient = 278;

constexpr char kLoopbackAddress[] = "127.0.0.1";

// A failure to destroy goes into a status of its own and is dropped, so that it cannot mix with
// what createClient reports. The destructor has nobody to report it to.
void destroy(nQVVANT100::tObject* driverClient) {
  tStatus2 dropped;
  tDriverBroker::destroyDriverClient(driverClient, dropped);
}

}  // namespace

tImmediateModeClientRetriever::~tImmediateModeClientRetriever() {
  // No lock is taken, so no thread may still use the retriever or a tSharedClient from it. Entries
  // whose client was never created have nothing to destroy.
  for (const auto& [guid, entry] : clients) {
    if (entry.driverClient) destroy(entry.driverClient);
  }
}

tYZGUID tImmediateModeClientRetriever::getDeviceGuidByDeviceName(const std::string& system, const tName& device,
                                                                 tStatus2& status) {
  return guarded(status, [&]() -> tYZGUID {
    const auto* const configuration = nQVSTOVAI100::getHOLConfigInstance(widened(system, status), status);
    if (status.isFatal()) return {};

    // Held over the question to the configuration too, or an answer from before a change could be kept after it.
    const std::lock_guard lock(mutex);
    // After a change any name may mean another device, so all names are forgotten. The clients can
    // stay, because they are found by GUID and not by name.
    if (configuration->isVRXConfigurationChanged(changeCounter, status)) guids.clear();
    if (status.isFatal()) return {};
    if (const auto known = guids.find(device); known != guids.end()) return known->second;

    // A separate status keeps the configuration's own failure from the caller, who gets one that
    // names the device instead. Running out of memory is passed on unchanged, since it does not
    // show that the name is unknown.
    tStatus2 lookup;
    const tYZGUID guid = configuration->getDeviceConfiguration().getDeviceGuidByDeviceIdentifier(device, lookup);
    // Only a success is remembered, so a name that was not found is looked up again at the next
    // call.
    if (lookup.isNotFatal()) return guids[device] = guid;
    if (lookup.getCode() == kStatusOutOfMemory) {
      status.merge(lookup);
      return {};
    }
    kNameNotConfigured.record(tDescription().set(kUsageDeviceName, device), status);
    return {};
  });
}

tSharedClient* tImmediateModeClientRetriever::getClientByDeviceGuid(const std::string& system, const tName& device,
                                                                    const tYZGUID& guid, tStatus2& status) {
  return guarded(status, [&] {
    tSharedClient& entry = findOrAddEntry(guid);
    // Threads that want the same device wait here while one of them creates the client, and then
    // find it ready.
    const std::lock_guard lock(entry.mutex);
    // An object of the wrong kind is not asked for twice. If the broker gave no object at all,
    // this flag stays false and the next call tries again.
    if (entry.isUnusable) {
      reportInvalidDeviceName(device, kComponent, kUnit.file, kLineOfKnownUnusableClient, status);
    } else if (!entry.client) {
      createClient(system, device, guid, entry, status);
    }
    return entry.client ? &entry : nullptr;
  });
}

tSharedClient* tImmediateModeClientRetriever::getClient(const std::string& system, const tName& device,
                                                        tStatus2& status) {
  return getClientByDeviceGuid(system, device, getDeviceGuidByDeviceName(system, device, status), status);
}

tSharedClient& tImmediateModeClientRetriever::findOrAddEntry(const tYZGUID& guid) {
  const std::lock_guard lock(mutex);
  // The reference stays valid after the lock is released, because a std::map does not move its
  // elements when others are added, and nothing erases them.
  return clients[guid];
}

void tImmediateModeClientRetriever::createClient(const std::string& system, const tName& device, const tYZGUID& guid,
                                                 tSharedClient& entry, tStatus2& status) {
  const std::string_view host = system == kLoopbackAddress ? "" : system.c_str();
  nQVVANT100::tObject* const object = tDriverBroker::createDriverClient(guid, host, status);
  if (!object) {
    // Null without a failure gets one recorded here, or the caller would see a null client and no
    // reason for it.
    return status.isFatal() ? checkDeviceHasDriverClient(system, guid, status) : kBrokerGaveNothing.record(status);
  }

  auto* const driverClient = objectCast<nQVBROD120::iDriverClient>(object);
  // The driver client need not be the immediate-mode client itself, so it is asked for one. The
  // entry keeps both pointers, one to destroy and one to use.
  auto* const client = guarded(status, [&] {
    const nQVVANT100::tClass& wanted = iImmediateModeClient::staticGetClass();
    return driverClient ? objectCast<iImmediateModeClient>(driverClient->queryInterface(wanted, status)) : nullptr;
  });
  if (client && status.isNotFatal()) {
    entry.driverClient = driverClient;
    entry.client = client;
  } else {
    // Destroys the object as the broker returned it, since the cast to a driver client may have
    // given null.
    destroy(object);
    // Running out of memory says nothing of the client, so the next call tries again.
    if (status.getCode() == kStatusOutOfMemory) return;
    entry.isUnusable = true;
    status.clear();
    reportInvalidDeviceName(device, kComponent, kUnit.file, kLineOfUnusableClient, status);
  }
}

// Replaces the broker's failure by a plainer one, if the cause is a model that the installed software cannot drive.
void tImmediateModeClientRetriever::checkDeviceHasDriverClient(const std::string& system, const tYZGUID& guid,
                                                               tStatus2& status) {
  using namespace nQVSTOV100;
  using enum nQVTQXA100::tAttributeID;

  // With its own status, a failure of this check leaves the broker's failure as it was.
  tStatus2 own;
  const bool hasNoClient = guarded(own, [&] {
    const tURL url(widened(system, own), own);
    const tScopedStorageSession session(url, own);
    const tYZGUID model = tStorageSessionReaderWithLock(session.get(), own).getClassIDForObject(guid, own);
    // Both must hold: the store names no client class and does not mark the model as supported.
    // With either one present, the broker's failure stands.
    return tCapabilitiesAccessor::getClassStringAttribute(url, model, kAttributeClientClassName, own).empty() &&
           tCapabilitiesAccessor::getClassU32Attribute(url, model, kAttributeIsSupported, own) == 0;
  });
  if (!hasNoClient || own.isFatal()) return;
  status.clear();
  kModelHasNoClient.record(status);
}

}  // namespace nRELVO100
