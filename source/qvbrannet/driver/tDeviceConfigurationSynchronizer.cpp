/*
 * Compares the devices in the store with those on one carrier and sends the carrier the
 * differences. The carrier's GUID and host must be set by initialize first; synchronize then opens
 * a storage session, while synchronizeCarrier works in the caller's. The reverse direction,
 * reconcileStoredDevices, changes only the store and sends the carrier nothing.
 */
#include "qvbrannet/driver/tDeviceConfigurationSynchronizer.h"

#include "common/stringConversions.h"
#include "platform/objects/registration.h"
#include "qvbrannet/driver/tCarrierDriverProxy.h"
#include "qvbrannet/tumbit/reconciliation.h"
#include "qvbrannet/tumbit/tumbitSessions.h"

REGISTER_CLASS(nQVBRANNET100::tDeviceConfigurationSynchronizer)

namespace nQVBRANNET100 {

tDeviceConfigurationSynchronizer::tDeviceConfigurationSynchronizer() = default;
tDeviceConfigurationSynchronizer::~tDeviceConfigurationSynchronizer() = default;

void tDeviceConfigurationSynchronizer::initialize(const nQVVANT100::tGUID& newCarrier, const std::string& newHost,
                                                  tStatus2& status) {
  guarded(status, [&] {
    host = newHost;
    carrier = newCarrier;
  });
}

void tDeviceConfigurationSynchronizer::synchronize(tStatus2& status) {
  guarded(status, [&] {
    tName wideHost;
    nQVRUNE::narrowToWideDefault(host, wideHost, status);
    const nQVSTOV100::tScopedStorageSession storage(nQVSTOV100::tURL(wideHost, status), status);
    synchronizeCarrier(storage.get(), status);
  });
}

void tDeviceConfigurationSynchronizer::synchronizeCarrier(nQVSTOV100::iStorageSession* storage, tStatus2& status) {
  guarded(status, [&] {
    const tStoreReader reader(storage, status);
    tReaderTumbitSession session(carrier.getPlain(), reader);
    session.resolveCarrierName(reader, status);

    tDeviceInfoMap stored;
    tDeviceInfoMap onCarrier;
    session.readDeviceInfoMap(true, stored, status);
    tCarrierDriverProxy proxy;
    proxy.initialize(carrier, host, status);
    proxy.getDeviceInfoMap(onCarrier, status);

    // Removal comes first, so that a changed device's index is free when its new form is sent.
    // Suppose the carrier has devices 2 and 3, and the store has 3 in another form and 5: this
    // loop removes 2 and 3, and the next sends 3 and 5. Both maps stay as they were read, so 3
    // still counts as unmatched there.
    for (const u32 index : onCarrier.getKeysNotMatchedBy(stored)) proxy.sendU32(index, status);
    for (const u32 index : stored.getKeysNotMatchedBy(onCarrier)) proxy.sendConfiguration(stored.at(index), status);
  });
}

void tDeviceConfigurationSynchronizer::reconcileStoredDevices(tStoreWriter& writer, tStatus2& status) {
  tWriterTumbitSession session(carrier.getPlain(), writer);
  session.resolveCarrierName(writer, status);
  if (session.isSimulated(status)) return;

  tCardInfoMap cards;
  session.readCards(cards, status);
  std::erase_if(cards, [](const auto& entry) { return !entry.second.present; });
  // The finalizer marks all cards of a stopped carrier missing. Returning here keeps its stored
  // devices from being reconciled with an empty set of cards.
  if (cards.empty()) return;
  session.removeStaleCards(status);
  reconcileDevices(session, cards, status);
}

}  // namespace nQVBRANNET100
