/*
 * Stops a carrier in two steps: the finalize code goes to the driver, and then the store's record
 * of the carrier is changed. Each step has a status of its own, so a refusal by the driver does
 * not keep the store from being updated. A status that had failed before the call prevents both.
 */
#include "qvbrannet/driver/tCarrierDriverFinalizer.h"

#include "common/stringConversions.h"
#include "platform/objects/registration.h"
#include "qvbrannet/driver/carrierCodes.h"
#include "qvbrannet/tumbit/tumbitSessions.h"

REGISTER_CLASS(nQVBRANNET100::tCarrierDriverFinalizer)

namespace nQVBRANNET100 {
namespace {

void storeCarrierAsStopped(const tYZGUID& carrier, const std::string& narrowHost, tStatus2& status) {
  tName host;
  nRELVO100::widenNarrowString(narrowHost, host, status);
  const nQVSTOV100::tScopedStorageSession storage(nQVSTOV100::tURL(host, status), status);

  // Only a failure of the check itself counts: a carrier in an illegal state is stopped like any other.
  tStatus2 findings;
  tStoreReader(storage.get(), status).isInIllegalState(carrier, findings, status);

  tStoreWriter writer(storage.get(), status);
  tWriterTumbitSession session(carrier, writer);
  session.resolveCarrierName(writer, status);
  session.markAllCardsMissing(status);
  session.removeAbsentPlaceholderDevices(status);
  // The commit comes last, so that the marks and the removals made above go into the store
  // together.
  session.commit(status);
}

}  // namespace

tCarrierDriverFinalizer::tCarrierDriverFinalizer() = default;
tCarrierDriverFinalizer::~tCarrierDriverFinalizer() = default;

void tCarrierDriverFinalizer::initialize(nQVBROD120::iDriverProxy& proxy, tStatus2& status) {
  if (status.isFatal()) return;
  withOwnStatus(status, [&](tStatus2& own) { proxy.control(kCarrierFinalize, nullptr, nullptr, own); });
  withOwnStatus(status, [&](tStatus2& own) {
    storeCarrierAsStopped(proxy.getDeviceGUID().getPlain(), proxy.getHostName(), own);
  });
}

}  // namespace nQVBRANNET100
