#include "relvo/tumbitUtilities/tBrannetTopologyValidator.h"

#include "platform/objects/registration.h"
#include "platform/store/tCapabilitiesAccessor.h"
#include "qvbrannet/tumbit/tBaseTumbitSession.h"
#include "relvo/caps/tBrannetCapabilitiesManager.h"

REGISTER_CLASS(nRELVO100::tBrannetTopologyValidator)

namespace nRELVO100 {
namespace {

using namespace nQVTQXA100;
using nQVBRANNET100::tStoreReader;

constexpr tReportingUnit kUnit{R"(.\source\relvo\tumbitUtilities\tBrannetTopologyValidator)"};
constexpr tFailure kNoCards{kStatusDeviceWithoutCards, kUnit, 155};
constexpr tFailure kOnlyOneCardAllowed{kStatusCardsNotCombinable, kUnit, 162};
constexpr tFailure kCardOfAnotherModel{kStatusInvalidDeviceName, kUnit, 197};
constexpr tFailure kWrongTopology{kStatusUnknownTopologyName, kUnit, 225};
constexpr tFailure kOverlapsEnd{kStatusCardDoesNotFit, kUnit, 277};
constexpr tFailure kOverlapsCard{kStatusCardDoesNotFit, kUnit, 295};

// What is read after a failure is not worth a finding.
struct tDeviceCheck {
  const tStoreReader& reader;
  tStatus2& findings;
  tStatus2& status;

  void report(const tFailure& finding) {
    if (status.isNotFatal()) finding.record(findings);
  }

  u32 getModelAttribute(const tYZGUID& object, tAttributeID id) {
    const tYZGUID model = reader.getClassIDForObject(object, status);
    return nQVSTOV100::tCapabilitiesAccessor::getClassU32Attribute(reader.getHostURL(), model, id, status);
  }

  void checkCarrierSlots(const tName& carrierName) {
    const std::vector<tYZGUID> cards = nQVBRANNET100::findCardsOfCarrier(reader, carrierName, status);
    for (const tYZGUID& card : cards) {
      const u32 width = getModelAttribute(card, kAttributeCardSlotWidth);
      if (width <= 1) continue;
      const tYZGUID carrier = reader.getObjectGUIDFromName(carrierName, kStorageClassCarrier, status);
      const u64 slot = reader.getAttributeU32(card, kAttributeSlot, status);
      const u64 lastSlot = slot + width - 1;
      if (lastSlot > getModelAttribute(carrier, kAttributeCarrierSlotCount)) return report(kOverlapsEnd);
      for (const tYZGUID& other : cards) {
        const u32 otherSlot = reader.getAttributeU32(other, kAttributeSlot, status);
        if (otherSlot > slot && otherSlot <= lastSlot) return report(kOverlapsCard);
      }
    }
  }

  void checkDevice(const tYZGUID& device) {
    const u32 productId = getModelAttribute(device, kAttributeDeviceProductID);
    if (nQVBRANNET100::isPlaceholder(productId)) return;
    const std::vector<tYZGUID> cards = reader.getChildren(device, status);
    const tBrannetCapabilities* const model = tBrannetCapabilitiesManager::getCapabilities(productId, status);
    if (!model) return;
    if (cards.empty()) return report(kNoCards);
    if (cards.size() > 1 && !model->supportsMulticardDevices(status)) return report(kOnlyOneCardAllowed);

    checkCarrierSlots(reader.getAttributeString(cards.front(), kAttributeCarrierName, status));
    if (findings.isFatal()) return;
    for (const tYZGUID& card : cards) {
      const u32 cardProductId = getModelAttribute(card, kAttributeCardProductID);
      if (nQVBRANNET100::getDeviceProductIdForCard(cardProductId, status) != productId) {
        return report(kCardOfAnotherModel);
      }
    }

    tName expected;
    nQVBRANNET100::topologyNameFor(productId, static_cast<u32>(cards.size()), expected, status);
    if (reader.getAttributeString(device, kAttributeTopologyName, status) != expected) report(kWrongTopology);
  }
};

}  // namespace

u32 tBrannetTopologyValidator::checkDeviceState(const tStoreReader& reader, const tYZGUID& device, tStatus2& findings,
                                                tStatus2& status) {
  if (findings.isNotFatal()) guarded(status, [&] { tDeviceCheck{reader, findings, status}.checkDevice(device); });
  return findings.isFatal() || status.isFatal();
}

}  // namespace nRELVO100
