/*
 * Matches the stored devices slot by slot against the cards found in the carrier and writes the
 * differences through the session. Every stored card is first marked missing; then each device is
 * either removed whole or has its found cards marked present again, and the slots it keeps are
 * struck off the list of found cards. What is left on that list is added as devices of one card
 * each, and placeholder devices that are still missing go last.
 */
#include "qvbrannet/tumbit/reconciliation.h"

#include "qvbrannet/tumbit/tStaticBrannetInformation.h"

namespace nQVBRANNET100 {
namespace {

// Both cards are copies, so the fields that may differ can be blanked without touching the
// caller's maps.
bool isSameKindOfCard(tCardInfo a, tCardInfo b) {
  a.reportedValue = b.reportedValue = 0;
  a.present = b.present = 0;
  return a == b;
}

// An unknown model has the width -1 and so counts as narrow.
bool isWide(const tCardInfo& card, tStatus2& status) {
  return tStaticBrannetInformation::get(status).getCardSlotWidth(card.productId, status) >= 2;
}

// Whether a card that is gone could not be put back, since a neighbour covers its slot or it would cover one.
bool isCrowdedOut(u32 slot, const tCardInfo& card, const tCardInfoMap& foundCards, tStatus2& status) {
  // With a gone card in slot 5, a found card two slots wide in slot 4 covers it; if the gone card
  // was itself that wide, a found card in slot 6 is in its way.
  const tCardInfo* const before = foundCards.findRecord(slot - 1);
  return (before && isWide(*before, status)) || (isWide(card, status) && foundCards.contains(slot + 1));
}

// Gives the slots of the found cards that the device keeps: none when it is removed.
std::set<u32> reconcileDevice(tBaseTumbitSession& session, const tDeviceInfo& device, const tCardInfoMap& foundCards,
                              tStatus2& status) {
  std::set<u32> kept;
  for (const auto& [slot, stored] : device.getCardInfoMap(status)) {
    const tCardInfo* const found = foundCards.findRecord(slot);
    // One card that fails the test costs the whole device. Returning no slots leaves its other
    // found cards unclaimed, so they come back as devices of their own.
    if (found ? !isSameKindOfCard(*found, stored) : isCrowdedOut(slot, stored, foundCards, status)) {
      session.removeDeviceAtSlot(slot, status);
      return {};
    }
    if (!found) continue;
    kept.insert(slot);
    if (found->reportedValue != stored.reportedValue) session.setCardValue(slot, found->reportedValue, status);
  }
  session.markCardsPresent(kept, status);
  return kept;
}

void addDeviceOfOneCard(tBaseTumbitSession& session, u32 slot, const tCardInfo& card, tStatus2& status) {
  tCardInfoMap cards;
  cards.emplace(slot, card);
  tDeviceInfo device;
  u32 result = kBrannetNone;
  device.setCards(cards, session.containsUnsupportedCard(cards, status), false, result, status);
  tName generatedName;
  session.addDevice(device, generatedName, status);
}

}  // namespace

void reconcileDevices(tBaseTumbitSession& session, const tCardInfoMap& foundCards, tStatus2& status) {
  guarded(status, [&] {
    // Has to come first, since the later steps only ever mark cards as present.
    session.markAllCardsMissing(status);
    tDeviceInfoMap devices;
    session.readDeviceInfoMap(false, devices, status);

    // A copy, because the neighbour test needs the complete map for every device.
    tCardInfoMap unclaimed = foundCards;
    for (const auto& [index, device] : devices) {
      for (const u32 slot : reconcileDevice(session, device, foundCards, status)) unclaimed.erase(slot);
    }
    for (const auto& [slot, card] : unclaimed) addDeviceOfOneCard(session, slot, card, status);
    session.removeAbsentPlaceholderDevices(status);
  });
}

}  // namespace nQVBRANNET100
