/*
 * Turns a set of cards into one device: checks that they can act together, takes the device's
 * model from the card in the lowest slot and looks up that model's name. setCards does this once,
 * and the getters then answer from the stored cards, with checkHasCards in front so that a device
 * without cards reports a failure. Models are compared through one table, by the device that a
 * card leads to. Comparison and both stream directions share one list of fields.
 */
#include "qvbrannet/utility/tDeviceInfo.h"

#include <algorithm>
#include <tuple>

#include "common/streamItems.h"
#include "common/stringConversions.h"
#include "platform/objects/registration.h"
#include "qvbrannet/tumbit/tStaticBrannetInformation.h"

REGISTER_CLASS(nQVBRANNET100::tDeviceInfo)
REGISTER_CLASS(nQVBRANNET100::tDeviceInfoMap)

namespace nQVBRANNET100 {
namespace {

constexpr tReportingUnit kUnit{R"(source\qvbrannet\utility\tDeviceInfo)"};
constexpr tFailure kGivenNoCards{kStatusCarrierCannotHandle, kUnit, 133};
constexpr tFailure kGivenCardsTwice{kStatusCarrierCannotHandle, kUnit, 140};
constexpr tFailure kNotCombinable{kStatusCarrierCannotHandle, kUnit, 166};
constexpr tFailure kUnsupportedCard{kStatusCarrierCannotHandle, kUnit, 172};
constexpr tFailure kPartlySimulated{kStatusCarrierCannotHandle, kUnit, 178};
constexpr tFailure kMixedModels{kStatusCardsNotCombinable, kUnit, 187};
constexpr tFailure kHasNoCards{kStatusCarrierCannotHandle, kUnit, 379};

// Two card ids can lead to one device: 29811 and 29963 both give 29968. The device's id need not
// be a card's id, so 29968 looked up as a card gives kBrannetUnsupportedProductId.
constexpr struct {
  u32 device;
  u32 cards[2];
} kDeviceModels[] = {
    {29896, {29896, 29896}}, {29931, {29931, 29931}}, {29968, {29811, 29963}}, {29969, {29812, 29965}},
    {29970, {29813, 29966}}, {29971, {29814, 29967}}, {30075, {30073, 30074}}, {30078, {30076, 30077}},
    {30081, {30079, 30080}}, {30084, {30082, 30083}}, {30087, {30085, 30086}}, {30090, {30088, 30089}},
    {30475, {30420, 0}},
};

u32 deviceModelOf(u32 cardProductId) {
  for (const auto& model : kDeviceModels) {
    if (model.cards[0] == cardProductId || model.cards[1] == cardProductId) return model.device;
  }
  return kBrannetUnsupportedProductId;
}

// Goes on after a failure: the status keeps the first finding, and the result the last.
void checkCombination(const tCardInfoMap& cards, bool hasUnsupportedCard, bool allowMixedModels, u32& result,
                      tStatus2& status) {
  const auto refuse = [&](const tFailure& failure, tBrannetInsertResult reason) {
    failure.record(status);
    result = reason;
  };
  // Needs at least one card. The card in the lowest slot is the one that the others are measured
  // against.
  const tCardInfo& first = cards.begin()->second;
  for (const auto& [slot, card] : cards) {
    // The order of the tests decides which reason a card gets: one that is not combinable is
    // reported as that, even if it is also simulated differently.
    if (!card.combinable) {
      refuse(kNotCombinable, kBrannetCardNotCombinable);
    } else if (hasUnsupportedCard) {
      refuse(kUnsupportedCard, kBrannetCardUnsupported);
    } else if (card.simulated != first.simulated) {
      // Simulated and real cards cannot share a device.
      refuse(kPartlySimulated, kBrannetInsertFailed);
    } else if (deviceModelOf(card.productId) != deviceModelOf(first.productId)) {
      // With mixed models allowed this is a finding but no failure, so the cards are still taken.
      // Cards 29811 and 29812 lead to devices 29968 and 29969 and end here; 29811 and 29963 do
      // not.
      result = kBrannetInsertedMixedModels;
      if (!allowMixedModels) kMixedModels.record(status);
    }
  }
}

}  // namespace

u32 getDeviceProductIdForCard(u32 cardProductId, tStatus2& status) {
  return status.isFatal() ? u32{kBrannetEmptySlotProductId} : deviceModelOf(cardProductId);
}

void tDeviceInfo::setCards(const tCardInfoMap& newCards, bool hasUnsupportedCard, bool allowMixedModels, u32& result,
                           tStatus2& status) {
  guarded(status, [&] {
    if (newCards.empty()) {
      result = kBrannetNoSlots;
      return kGivenNoCards.record(status);
    }
    if (!cards.empty()) {
      result = kBrannetInsertFailed;
      return kGivenCardsTwice.record(status);
    }
    // A single card has nothing to be combined with, so it is taken even if it is unsupported or
    // not combinable.
    if (newCards.size() > 1) checkCombination(newCards, hasUnsupportedCard, allowMixedModels, result, status);
    if (status.isFatal()) return;
    // Leaves kBrannetInsertedMixedModels from the check above in place.
    if (result == kBrannetNone) result = kBrannetInserted;

    // Copying can throw, swapping the maps does not change anything halfway. A copy that fails
    // therefore leaves the device without cards, and setCards can be called again.
    tCardInfoMap copy = newCards;
    cards.swap(copy);
    // After a mixed insertion the lowest slot alone decides: 29811 there makes the device a 29968,
    // whatever the others are.
    productId = getDeviceProductIdForCard(cards.begin()->second.productId, status);
    const tName& name = tStaticBrannetInformation::get(status).getDeviceModelName(productId, status);
    nQVRUNE::wideToNarrowDefault(name, modelName, status);
  });
}

bool tDeviceInfo::checkHasCards(tStatus2& status) const {
  // Also false for a failure that came in with the status, so the getters then give their fallback
  // values even if the device has cards.
  if (cards.empty()) kHasNoCards.record(status);
  return status.isNotFatal();
}

const tCardInfoMap& tDeviceInfo::getCardInfoMap(tStatus2& status) const {
  checkHasCards(status);
  // The reference is to the device's own map, which is empty when the check fails for lack of
  // cards, so a caller may loop over it before looking at the status.
  return cards;
}

u32 tDeviceInfo::getProductId(tStatus2& status) const {
  return checkHasCards(status) ? productId : u32{kBrannetEmptySlotProductId};
}

u32 tDeviceInfo::getFirstSlot(tStatus2& status) const {
  // The map is ordered by slot, so its first key is the lowest slot.
  return checkHasCards(status) ? cards.begin()->first : kBrannetNone;
}

u32 tDeviceInfo::isSimulated(tStatus2& status) const {
  return checkHasCards(status) ? cards.begin()->second.simulated : 0;
}

// Only the lowest bit of a flag counts.
bool tDeviceInfo::allCardsHave(u32 tCardInfo::*flag, tStatus2& status) const {
  // The check has to come first, as all_of is true for an empty map.
  return checkHasCards(status) &&
         std::all_of(cards.begin(), cards.end(), [&](const auto& entry) { return entry.second.*flag & 1; });
}

bool tDeviceInfo::allCardsCombinable(tStatus2& status) const { return allCardsHave(&tCardInfo::combinable, status); }
bool tDeviceInfo::allCardsPresent(tStatus2& status) const { return allCardsHave(&tCardInfo::present, status); }

bool tDeviceInfo::hasSingleCardModel(tStatus2& status) const {
  return checkHasCards(status) && std::all_of(cards.begin(), cards.end(), [&](const auto& entry) {
           // Compares what the cards lead to, not their own ids. Cards that are in no row of the
           // table count as one model, since they share kBrannetUnsupportedProductId.
           return deviceModelOf(entry.second.productId) == deviceModelOf(cards.begin()->second.productId);
         });
}

// Has to stand before its users, because its return type is deduced from the body. The order is
// the stream's.
auto tDeviceInfo::fieldsOf(auto& device) {
  return std::tie(device.cards, device.productId, device.guid, device.modelName);
}

bool tDeviceInfo::operator==(const tDeviceInfo& other) const { return fieldsOf(*this) == fieldsOf(other); }

void tDeviceInfo::writeExternal(iObjectWriter& writer, tStatus2& status) const {
  nRELVO100::writeFields(writer, fieldsOf(*this), status);
}

void tDeviceInfo::readExternal(iObjectReader& reader, tStatus2& status) {
  // The product id and the name are taken as they were sent, not derived again from the cards.
  nRELVO100::readFields(reader, fieldsOf(*this), status);
}

}  // namespace nQVBRANNET100
