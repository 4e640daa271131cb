// The operations of a read-write session.

#include "qvbrannet/config/tBrannetConfig.h"

#include <cstring>

#include "common/stringConversions.h"
#include "qvbrannet/tumbit/tStaticBrannetInformation.h"

namespace nQVBRANNET100 {
namespace {

// Edits the devices and cards of one carrier in memory and in a sandbox, and brings both back in
// line with the store. The public operations all pass through whenWritable, which takes the
// session's lock and reloads stale information before the body runs. Inserting a device takes
// cards that no device holds, and removing one leaves its cards behind as unassigned. A commit
// first checks the edited lists, then stores the sandbox and reads everything back. Bus line
// requests and the self-test go to the carrier's driver and leave the lists alone.
constexpr tFailure kChangesPending{kStatusChangesPending, kSessionUnit, 295};
constexpr tFailure kNullDetected{kStatusNullArgument, kSessionUnit, 332};
constexpr tFailure kNullResult{kStatusNullArgument, kSessionUnit, 357};
// The third value follows this line's position, so it changes when lines are added above, while
// its neighbours' values are fixed.
constexpr tFailure kNullSlots{kStatusNullArgument, kSessionUnit, __LINE__};
constexpr tFailure kNameTaken{kStatusDeviceNameTaken, kSessionUnit, 383};
constexpr tFailure kNoCardToInsert{kStatusSlotOutOfRange, kSessionUnit, 412};
constexpr tFailure kCardInUse{kStatusCardInUse, kSessionUnit, 420};
constexpr tFailure kChosenNameTooLong{kStatusDeviceNameTooLong, kSessionUnit, 466};
constexpr tFailure kNoDeviceToRemove{kStatusSlotOutOfRange, kSessionUnit, 494};
constexpr tFailure kCardMissing{kStatusNoCardInSlot, kSessionUnit, 535};
constexpr tFailure kCardUnassigned{kStatusCardUnassigned, kSessionUnit, 550};
constexpr tFailure kMixedModels{kStatusCardsNotCombinable, kSessionUnit, 565};
constexpr tFailure kInsertingIntoRealCarrier{kStatusCarrierNotSimulated, kSessionUnit, 662};
constexpr tFailure kInsertingIntoDevice{kStatusSlotOccupied, kSessionUnit, 670};
constexpr tFailure kInsertingOverCard{kStatusSlotOccupied, kSessionUnit, 678};
constexpr tFailure kRemovingFromRealCarrier{kStatusCarrierNotSimulated, kSessionUnit, 702};
constexpr tFailure kRemovingFromDevice{kStatusSlotOccupied, kSessionUnit, 713};
constexpr tFailure kNoCardToRemove{kStatusSlotOutOfRange, kSessionUnit, 721};
constexpr tFailure kOutOfRange{kStatusSlotOutOfRange, kSessionUnit, 766};

// The buffer must have room for kBrannetChosenNameSize characters, one of them the terminator, so
// the longest name that fits is one character shorter. The length is that of the narrowed text,
// which can differ from the wide one. A name that is too long leaves the buffer untouched.
void copyChosenName(const tName& name, char* buffer, u32& result, tStatus2& status) {
  std::string narrow;
  nQVRUNE::wideToNarrowDefault(name, narrow, status);
  if (status.isFatal()) return;
  if (narrow.size() >= kBrannetChosenNameSize) {
    result = kBrannetBadName;
    return kChosenNameTooLong.record(status);
  }
  std::memcpy(buffer, narrow.c_str(), narrow.size() + 1);
}

}  // namespace

// Slots count from 1: with 18 card slots, 1 and 18 pass, 0 and 19 fail. The answer is taken from
// the status, so a failure recorded earlier gives false even for a good slot. Device indexes and
// bus lines are held to the same range.
bool tBrannetConfig::checkInRange(u32 slot, tStatus2& status) const {
  if (slot < 1 || slot > capabilities->cardSlots) kOutOfRange.record(status);
  return status.isNotFatal();
}

void tBrannetConfig::refreshDeviceInformation(tStatus2& status) {
  // Set before anything can fail, so that every early way out leaves the next operation to try
  // again.
  isDeviceInformationStale = true;
  sandbox->update(status);
  tDeviceInfoMap stored;
  sandbox->readDeviceInfoMap(false, stored, status);
  tDeviceInfoManager storedDevices(stored, status);
  tCardInfoMap storedCards;
  storedDevices.getAllCardInfos(storedCards, status);
  // The new lists are built aside and swapped in only when both are complete, so a failure up to
  // here keeps the old pair, which still match each other. The swap also drops simulated cards
  // that no stored device holds.
  if (status.isFatal()) return;
  devices.swap(storedDevices);
  cards.swap(storedCards);
  proxy.getCarrierInfo(carrierInfo, status);
  isDeviceInformationStale = status.isFatal();
}

// The carrier

// What the session shows is what its commit would store, so the edits go with the reset: kept, they could hold changes
// that the store refuses (as after a restore over the store) and that nothing shows.
void tBrannetConfig::reset(tStatus2& status) {
  whenWritable(status, [&] {
    client->reset(status);
    sandbox->discardChanges(status);
    refreshDeviceInformation(status);
  });
}

void tBrannetConfig::resetConfiguration(tStatus2& status) {
  whenWritable(status, [&] {
    // Pending edits are refused here because the reset below would discard them without a word.
    if (sandbox->hasChanges(status)) return kChangesPending.record(status);
    sandbox->allOrNothing(status, [&] {
      sandbox->removeAllDevices(status);
      sandbox->commit(status);
    });
    // This enters whenWritable again while the outer operation still holds the session's lock, so
    // the same thread asks for that lock twice.
    reset(status);
  });
}

void tBrannetConfig::selfTest(tStatus2& status) {
  whenWritable(status, [&] { client->selfTest(status); });
}

void tBrannetConfig::isIntegratedRelayTestPathDetected(u32* detected, tStatus2& status) {
  whenWritable(status, [&] {
    // Checked inside the operation, so that a session that is not ready or is read-only has that
    // recorded first.
    if (!detected) return kNullDetected.record(status);
    *detected = proxy.isIntegratedRelayTestPathDetected(status);
  });
}

// The analog bus

void tBrannetConfig::controlAnalogBusLine(u32 line, u32 a, u32 b, tCarrierCode code, u32* answer, tStatus2& status) {
  whenWritable(status, [&] {
    if (!checkInRange(line, status)) return;
    const u32 reply = proxy.analogBusLineControl(line, a, b, code, status);
    // Written whatever the status says, so a caller must look at the status before using the
    // answer. A line out of range leaves it untouched.
    if (answer) *answer = reply;
  });
}

void tBrannetConfig::reserveAnalogBusLine(u32 line, u32 a, u32 b, tStatus2& status) {
  controlAnalogBusLine(line, a, b, kCarrierReserveLine, nullptr, status);
}

void tBrannetConfig::unreserveAnalogBusLine(u32 line, u32 a, tStatus2& status) {
  controlAnalogBusLine(line, a, kBrannetNone, kCarrierUnreserveLine, nullptr, status);
}

void tBrannetConfig::isAnalogBusLineReservable(u32 line, u32 a, u32 b, u32& reservable, tStatus2& status) {
  controlAnalogBusLine(line, a, b, kCarrierIsLineReservable, &reservable, status);
}

// Devices

void tBrannetConfig::insertDevice(const u32* slots, u32 slotCount, const char* name, bool useGivenName,
                                  char* chosenName, u32* result, tStatus2& status) {
  whenWritable(status, [&] {
    // This comes before the first write through the pointer. A null list of slots, by contrast, is
    // accepted as long as its count is 0.
    if (!result) return kNullResult.record(status);
    *result = kBrannetNone;
    if (!slots && slotCount > 0) return kNullSlots.record(status);

    tName deviceName;
    tName uniqueName;
    nQVRUNE::narrowToWideDefault(name ? name : "", deviceName, status);
    // A taken name is a failure only if the caller insists on it; otherwise the device gets
    // uniqueName, which this call fills in.
    const bool isTaken = sandbox->isDeviceNameTaken(deviceName, uniqueName, status);
    if (status.isFatal()) return;
    if (isTaken && useGivenName) {
      *result = kBrannetBadName;
      return kNameTaken.record(status);
    }

    // It has a guard of its own, so that a failure in here still reaches the lines below, which
    // turn it into a result. After a refused slot, addDevice is still called, with no cards and a
    // fatal status, and then leaves the list of devices as it was.
    guarded(status, [&] {
      addDevice(collectFreeCards({slots, slotCount}, *result, status), uniqueName, *result, status);
    });
    // A refusal already says why, so it is kept; other failures become kBrannetInsertFailed. A new
    // refusal code must not lie below kBrannetCardInUse, or it would be overwritten here.
    const bool isRefusal = *result >= kBrannetCardInUse && *result != kBrannetNone;
    if (status.isFatal() && !isRefusal) *result = kBrannetInsertFailed;
    if (chosenName) copyChosenName(uniqueName, chosenName, *result, status);
  });
}

tCardInfoMap tBrannetConfig::collectFreeCards(std::span<const u32> slots, u32& result, tStatus2& status) const {
  const auto refuse = [&](const tFailure& failure, tBrannetInsertResult reason) {
    failure.record(status);
    result = reason;
    return tCardInfoMap();
  };
  tCardInfoMap collected;
  u32 count = 0;
  for (const u32 slot : slots) {
    // Repeated slots count too: with 18 card slots, a nineteenth entry is refused even if it names
    // a slot already seen.
    if (++count > capabilities->cardSlots) return refuse(kOutOfRange, kBrannetTooManySlots);
    const tCardInfo* const card = cards.findRecord(slot);
    if (!card) return refuse(kNoCardToInsert, kBrannetSlotEmpty);
    if (devices.isSlotInUse(slot, status)) return refuse(kCardInUse, kBrannetCardInUse);
    // A card that is known but absent is still taken, and a refusal at a later slot replaces this
    // result. The commit is what objects to absent cards in a device.
    if (!card->present) result = kBrannetInsertedCardMissing;
    collected.emplace(slot, *card);
  }
  return collected;
}

void tBrannetConfig::addDevice(const tCardInfoMap& deviceCards, tName& name, u32& result, tStatus2& status) {
  tDeviceInfo device;
  device.setCards(deviceCards, sandbox->containsUnsupportedCard(deviceCards, status), true, result, status);
  // The device goes into a separate list first. The session's own list is replaced only after the
  // sandbox has accepted the device, which keeps the two in step.
  tDeviceInfoManager edited(devices.getDeviceInfoMap(), status);
  edited.addDeviceInfo(device, status);
  sandbox->allOrNothing(status, [&] { sandbox->addDevice(device, name, status); });
  if (status.isNotFatal()) devices.swap(edited);
}

void tBrannetConfig::removeDevice(u32 index, tStatus2& status) {
  whenWritable(status, [&] {
    if (!checkInRange(index, status)) return;
    if (!devices.getDeviceInfoMap().contains(index)) return kNoDeviceToRemove.record(status);
    // Both removals share one step, so that neither list loses the device alone. Its cards stay in
    // `cards`: their slots now count as changed, and a present one blocks the commit until another
    // device takes it.
    sandbox->allOrNothing(status, [&] {
      sandbox->removeDeviceAtSlot(index, status);
      devices.removeDeviceInfo(index, status);
    });
  });
}

// With cards in slots 2, 3 and 4 and a device that holds 2 and 3 unchanged, the result is slot 4
// alone.
std::vector<u32> tBrannetConfig::collectChangedSlots(tStatus2& status) const {
  tCardInfoMap assigned;
  devices.getAllCardInfos(assigned, status);
  return cards.getKeysNotMatchedBy(assigned);
}

void tBrannetConfig::commit(tStatus2& status) {
  whenWritable(status, [&] {
    // The three checks run to their end without stopping at the first finding, and all come before
    // the sandbox is stored.
    for (const auto& [index, device] : devices.getDeviceInfoMap()) {
      for (const auto& [slot, card] : device.getCardInfoMap(status)) {
        if (!card.present) kCardMissing.record(status);
      }
    }
    for (const u32 slot : collectChangedSlots(status)) {
      // The slots are keys of `cards`, so the lookup finds each one. An absent card may stay
      // unassigned; only a present one has to belong to a device.
      if (cards.at(slot).present) kCardUnassigned.record(status);
    }
    for (const auto& [index, device] : devices.getDeviceInfoMap()) {
      if (!device.hasSingleCardModel(status)) kMixedModels.record(status);
    }
    sandbox->commit(status);
    if (status.isFatal()) return;

    // Stored: what fails from here on is no failure of the commit, and the next operation tries it again.
    tStatus2 refreshing;
    refreshDeviceInformation(refreshing);
  });
}

// Simulated cards

void tBrannetConfig::insertSimulatedCard(u32 slot, u32 productId, tStatus2& status) {
  whenWritable(status, [&] {
    if (!checkInRange(slot, status)) return;
    if (!carrierInfo.simulated) return kInsertingIntoRealCarrier.record(status);
    if (devices.isSlotInUse(slot, status)) return kInsertingIntoDevice.record(status);
    if (cards.contains(slot)) return kInsertingOverCard.record(status);
    tCardInfo card;
    makeSimulatedCardInfo(productId, slot, card, status);
    // The card goes into `cards` only, not into the sandbox, so it lasts until a device takes it
    // or the next refresh replaces the list.
    if (status.isNotFatal()) cards.emplace(slot, card);
  });
}

void tBrannetConfig::removeSimulatedCard(u32 slot, tStatus2& status) {
  whenWritable(status, [&] {
    if (!checkInRange(slot, status)) return;
    if (!carrierInfo.simulated) return kRemovingFromRealCarrier.record(status);
    // A card held by a device can go only after removeDevice has released it.
    if (devices.isSlotInUse(slot, status)) return kRemovingFromDevice.record(status);
    if (cards.erase(slot) == 0) kNoCardToRemove.record(status);
  });
}

}  // namespace nQVBRANNET100
