/*
 * Starts a carrier and then synchronizes its devices with the store. The start reads the carrier's
 * information, downloads the FPGA configuration to a real carrier, initializes it and reconciles
 * the stored devices with the cards it reports. Synchronization follows with a storage session of
 * its own, opened after the start has closed its session. It needs the reconciled store, because
 * the devices it sends are the stored ones.
 */
#include "qvbrannet/driver/tCarrierDriverInitializer.h"

#include "cfg/tCFGHandler.h"
#include "common/stringConversions.h"
#include "platform/directories/directories.h"
#include "platform/objects/registration.h"
#include "qvbrannet/caps/tCapabilitiesManager.h"
#include "qvbrannet/driver/tCarrierDriverProxy.h"
#include "qvbrannet/driver/tDeviceConfigurationSynchronizer.h"
#include "qvbrannet/tumbit/reconciliation.h"
#include "qvbrannet/tumbit/tumbitSessions.h"

REGISTER_CLASS(nQVBRANNET100::tCarrierDriverInitializer)

namespace nQVBRANNET100 {
namespace {

// A start that finds the store as the carrier is writes nothing, so that an account that may only read the store can
// use the carrier's devices.
void storeCarrierState(nQVSTOV100::iStorageSession* storage, const tYZGUID& carrier, const tCarrierInfo& information,
                       const tCardInfoMap& foundCards, tStatus2& status) {
  tStoreWriter::changeWhereNeeded(storage, status, [&](tStoreWriter& writer) {
    // The copy is made inside the function, so a run begins with the cards the carrier reported,
    // and readCards has a map it may change.
    tCardInfoMap cards = guarded(status, [&] { return foundCards; });
    tWriterTumbitSession session(carrier, writer);
    session.resolveCarrierName(writer, status);
    if (information.simulated) session.readCards(cards, status);  // its cards exist only in the store
    reconcileDevices(session, cards, status);
    session.setLeftRightAttribute(information.leftFlag, information.rightFlag, status);
  });
}

}  // namespace

tCarrierDriverInitializer::tCarrierDriverInitializer() = default;
tCarrierDriverInitializer::~tCarrierDriverInitializer() = default;

void tCarrierDriverInitializer::initialize(nQVBROD100::tDriverProxy& proxy, tStatus2& status) {
  // Only the GUID is taken from the proxy given, and a proxy of the newer interface is built on
  // it, so both entries share initializeCarrier.
  nQVBROD120::tDriverProxy localProxy(proxy.getDeviceGUID(), {});
  initializeCarrier(localProxy, status);
}

void tCarrierDriverInitializer::initializeCarrier(nQVBROD120::iDriverProxy& proxy, tStatus2& status) {
  guarded(status, [&] { startCarrier(proxy, status); });
  // This runs for an IVI-simulated carrier too. Only the reconciliation in startCarrier is skipped
  // for it, so it still gets the devices that the store already holds.
  tDeviceConfigurationSynchronizer synchronizer;
  synchronizer.initialize(proxy.getDeviceGUID(), proxy.getHostName(), status);
  synchronizer.synchronize(status);
}

void tCarrierDriverInitializer::startCarrier(nQVBROD120::iDriverProxy& proxy, tStatus2& status) {
  const tYZGUID& guid = proxy.getDeviceGUID().getPlain();
  tCarrierDriverProxy carrier;
  carrier.initialize(guid, proxy.getHostName(), status);
  tCarrierInfo information;
  // Needed before the start, because the simulated flag and the product id decide whether a
  // configuration is downloaded, and which one.
  carrier.getCarrierInfo(information, status);

  tName host;
  nRELVO100::widenNarrowString(proxy.getHostName(), host, status);
  const nQVSTOV100::tScopedStorageSession storage(nQVSTOV100::tURL(host, status), status);
  // This flag comes from the store, while information.simulated comes from the carrier. The first
  // becomes the selector and guards the store; the second decides on the download and on where the
  // cards are read.
  const bool isIVISimulated =
      nQVSTOV100::nStorageSessionModularInstr::isIVISimulated(tStoreReader(storage.get(), status), guid, status);

  if (!information.simulated) downloadFPGAConfiguration(proxy, information.productId, status);
  tCardInfoMap cards;
  carrier.controlWithSelector(isIVISimulated, cards, status);
  // Asked again because the carrier has been initialized since, so the flags that go into the
  // store are those it reports now.
  carrier.getCarrierInfo(information, status);
  if (!isIVISimulated) storeCarrierState(storage.get(), guid, information, cards, status);
}

void tCarrierDriverInitializer::downloadFPGAConfiguration(nQVBROD120::iDriverProxy& proxy, u32 productId,
                                                          tStatus2& status) {
  const tCapabilities* const capabilities = tCapabilitiesManager::getCapabilities(productId, status);
  guarded(status, [&] {
    nRELVO100::tCFGHandler file;
    file.load(nQVPELO100::getQuendra32DirectoryName(status) + capabilities->fpgaConfigurationFile, status);
    file.download(proxy, kCarrierDownloadConfiguration, status);
  });
}

}  // namespace nQVBRANNET100
