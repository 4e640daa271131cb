#include "simulator/switch/cards.h"

#include <algorithm>
#include <cmath>

#include "platform/store/storageSessions.h"
#include "relvo/vrxWrappers/tVRXSwitch.h"
#include "simulator/switches.h"

namespace nSimulator {
namespace {

using namespace nQVSTOV100;
using namespace nQVTQXA100;

constexpr tFailure kCardMissing{kStatusCardMissing, simulatorUnit("cards"), __LINE__};

u32 toMicroseconds(f64 seconds) { return static_cast<u32>(std::llround(seconds * 1e6)); }

}  // namespace

std::optional<tCardSet> findCards(const tGUID& device, tStatus2& status) {
  if (!tVRXSwitch::isBrannetSwitchGUID(device, nullptr, status)) return std::nullopt;

  tCardSet cards;
  const tScopedStorageSession session(tURL(), status);
  cards.carrier = tStorageSessionReaderWithLock(session.get(), status).getParent(device.getPlain(), status);
  nQVBROD120::tDriverBroker::startDriver(cards.carrier, status);

  const tStorageSessionReaderWithLock store(session.get(), status);
  cards.modelID = store.getAttributeU32(device.getPlain(), kAttributeDeviceProductID, status);
  for (const tYZGUID& card : store.getChildren(device.getPlain(), status)) {
    const u32 slot = store.getAttributeU32(card, kAttributeSlot, status);
    cards.firstSlot = cards.count++ == 0 ? slot : std::min(cards.firstSlot, slot);
    if (!nStorageSessionMultiClass::isPresent(store, card, status)) kCardMissing.record(tDescription(), status);
  }

  const tVRXSwitch model(device, status);
  const tVRXSwitchCapabilities& capabilities = model.getSwitchCapabilities(status);
  const f64 closeTime = capabilities.getSettlingTimeInSeconds(status);
  const f64 openTime = capabilities.getOpenSettlingTimeInSeconds(status);
  cards.closeSettlingTime = toMicroseconds(closeTime);
  cards.openSettlingTime = toMicroseconds(openTime < 0 ? closeTime : openTime);
  return cards;
}

}  // namespace nSimulator
