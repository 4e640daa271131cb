/*
 * Answers immediate-mode questions from a capability view that the derived class supplies. Each
 * operation asks getCapabilityView first and, when that is null, returns a fallback or leaves the
 * outputs untouched; the failure is already in the status.
 */
#include "relvo/switchDriver/tCardBackedClient.h"

#include "relvo/switchDriver/iBrannetCapability.h"

namespace nRELVO100 {

// With or without a view, a failure comes out as UINT32_MAX, because tBrannetCapability uses the
// same value.
u32 tCardBackedClient::getNumberOfRelays(tStatus2& status) {
  const auto* const view = getCapabilityView(status);
  return view ? view->getNumberOfRelays(status) : UINT32_MAX;
}

u32 tCardBackedClient::getNumberOfRows(tStatus2& status) {
  const auto* const view = getCapabilityView(status);
  return view ? view->getNumberOfRows(status) : UINT32_MAX;
}

// Here and in getNumberOfBanks a failure gives 0. The second test is needed because a view can
// exist and still fail, and its 0xFFFFFFFF would otherwise get through.
u32 tCardBackedClient::getNumberOfColumns(tStatus2& status) {
  const auto* const view = getCapabilityView(status);
  const u32 columns = view ? view->getNumberOfColumns(status) : 0;
  return status.isFatal() ? 0 : columns;
}

u32 tCardBackedClient::getNumberOfBanks(const tName& topology, tStatus2& status) {
  const auto* const view = getCapabilityView(status);
  const u32 banks = view ? view->getNumberOfBanks(topology, status) : 0;
  return status.isFatal() ? 0 : banks;
}

u32 tCardBackedClient::getWireMode(const tName& channel, tStatus2& status) {
  const auto* const view = getCapabilityView(status);
  return view ? view->getWireMode(channel, status) : UINT32_MAX;
}

// FOR_EACH_RATING passes two names; only the getter is needed here, as the view's method has the
// same name.
#define DEFINE_RATING(getter, storeGetter)                                                        \
  void tCardBackedClient::getter(const tName& channel, f64& value, tStatus2& status) {            \
    if (const auto* const view = getCapabilityView(status)) view->getter(channel, value, status); \
  }
FOR_EACH_RATING(DEFINE_RATING)

void tCardBackedClient::getInitiallyConnectedChannelState(const tName& topology, tNames& connections,
                                                          tStatus2& status) {
  if (const auto* const view = getCapabilityView(status))
    view->getInitiallyConnectedChannelState(topology, connections, status);
}

u32 tCardBackedClient::getSupportsMulticardDevices(tStatus2& status) {
  const auto* const view = getCapabilityView(status);
  return view ? view->getSupportsMulticardDevices(status) : 0;
}

}  // namespace nRELVO100
