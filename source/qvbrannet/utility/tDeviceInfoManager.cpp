/*
 * Keeps a carrier's devices in a map under their lowest slots and makes sure that no slot belongs
 * to two of them. Adding checks each slot of the new device against the devices already held, and
 * the other methods rely on that.
 */
#include "qvbrannet/utility/tDeviceInfoManager.h"

#include <algorithm>

namespace nQVBRANNET100 {
namespace {

constexpr tReportingUnit kUnit{R"(source\qvbrannet\utility\tDeviceInfoManager)"};
constexpr tFailure kSlotClaimedTwice{kStatusSlotClaimedTwice, kUnit, 95};
constexpr tFailure kNoDeviceToRemove{kStatusUnknownDeviceIndex, kUnit, 121};
constexpr tFailure kNoDeviceToGet{kStatusUnknownDeviceIndex, kUnit, 145};

}  // namespace

tDeviceInfoManager::tDeviceInfoManager(const tDeviceInfoMap& initialDevices, tStatus2& status) {
  // The given keys are not used: each device is filed again under its own first slot, with the
  // same checks as a later addition.
  for (const auto& [index, device] : initialDevices) tDeviceInfoManager::addDeviceInfo(device, status);
}

void tDeviceInfoManager::addDeviceInfo(const tDeviceInfo& device, tStatus2& status) {
  for (const auto& [slot, card] : device.getCardInfoMap(status)) {
    // With a device in slots 2 and 3, one for 3 and 4 is refused because of 3.
    if (isSlotInUse(slot, status)) kSlotClaimedTwice.record(status);
  }
  guarded(status, [&] { devices.emplace(device.getFirstSlot(status), device); });
}

tCardInfoMap tDeviceInfoManager::removeDeviceInfo(u32 index, tStatus2& status) {
  const tDeviceInfo* const device = devices.findRecord(index);
  if (!device) kNoDeviceToRemove.record(status);
  return guarded(status, [&] {
    // Copied before the erase, which destroys the device and its map. The steps use device without
    // a null check, so they depend on guarded not running them after the failure above.
    tCardInfoMap cards = device->getCardInfoMap(status);
    devices.erase(index);
    return cards;
  });
}

const tDeviceInfo* tDeviceInfoManager::getDeviceInfo(u32 index, tStatus2& status) const {
  const tDeviceInfo* const device = devices.findRecord(index);
  if (!device) kNoDeviceToGet.record(status);
  return status.isFatal() ? nullptr : device;
}

void tDeviceInfoManager::getAllCardInfos(tCardInfoMap& cards, tStatus2& status) const {
  guarded(status, [&] {
    cards.clear();
    for (const auto& [index, device] : devices) {
      const tCardInfoMap& ofDevice = device.getCardInfoMap(status);
      // An insert skips slots that are already there, but as devices share none, no card is lost.
      cards.insert(ofDevice.begin(), ofDevice.end());
    }
  });
}

bool tDeviceInfoManager::isSlotInUse(u32 slot, tStatus2& status) const {
  // False after a failure too, so look at the status before taking a slot as free.
  return status.isNotFatal() && std::any_of(devices.begin(), devices.end(), [&](const auto& entry) {
           return entry.second.getCardInfoMap(status).contains(slot);
         });
}

}  // namespace nQVBRANNET100
