// The attributes of a session's carrier, devices and cards.

#include "common/stringConversions.h"
#include "qvbrannet/config/tBrannetConfig.h"

namespace nQVBRANNET100 {
namespace {

// Answers queries for numbers, arrays and strings about the carrier, one of its devices or one of
// its cards. Each public getter gives readInScope three readers, and the scope decides which one
// runs, on the object found at the index. That reader then chooses by attribute id, and an id it
// does not know is recorded as a failure. Answers come from the session's lists, which include
// edits not yet committed, from the carrier's driver, or from the sandbox. Read-only sessions can
// ask too, since the path goes through whenReady and not whenWritable.
constexpr tReportingUnit kDispatchUnit{R"(source\qvbrannet\config\tBrannetConfig.ipp)"};
constexpr tFailure kNullValue{kStatusNullArgument, kDispatchUnit, 35};
constexpr tFailure kIndexGivenForCarrier{kStatusSlotOutOfRange, kDispatchUnit, 48};
constexpr tFailure kNoCard{kStatusNoCardInSlot, kDispatchUnit, 79};
constexpr tFailure kUnknownScope{kStatusUnknownAttribute, kDispatchUnit, 97};

// These are for ids that a scope does not offer in the type asked for, and they name the session's
// unit. The failures above, for a bad scope, index or pointer, name the dispatch unit.
constexpr tFailure kUnknownCarrierU32{kStatusUnknownAttribute, kSessionUnit, 874};
constexpr tFailure kUnknownCarrierArray{kStatusUnknownAttribute, kSessionUnit, 933};
constexpr tFailure kUnknownCarrierString{kStatusUnknownAttribute, kSessionUnit, 968};
constexpr tFailure kUnknownDeviceU32{kStatusUnknownAttribute, kSessionUnit, 1018};
constexpr tFailure kUnknownDeviceArray{kStatusUnknownAttribute, kSessionUnit, 1053};
constexpr tFailure kUnknownDeviceString{kStatusUnknownAttribute, kSessionUnit, 1095};
constexpr tFailure kUnknownCardU32{kStatusUnknownAttribute, kSessionUnit, 1159};
constexpr tFailure kUnknownCardArray{kStatusUnknownAttribute, kSessionUnit, 1179};
constexpr tFailure kUnknownCardString{kStatusUnknownAttribute, kSessionUnit, 1211};

}  // namespace

// The readers run under the session's lock and get references into its lists, so they must not
// keep them past the call. They return nothing and hand their answer out through what they
// capture: the conditional returns below need both sides to be void.
template <typename tOfCarrier, typename tOfDevice, typename tOfCard>
void tBrannetConfig::readInScope(u32 scope, u32 index, tStatus2& status, tOfCarrier ofCarrier, tOfDevice ofDevice,
                                 tOfCard ofCard) {
  whenReady(status, [&] {
    switch (scope) {
      // The carrier has no index, so anything but kBrannetNone is refused here and not ignored.
      case kBrannetScopeCarrier: return index == kBrannetNone ? ofCarrier() : kIndexGivenForCarrier.record(status);
      case kBrannetScopeDevice:
        // The lookup is given the status itself, so nothing is recorded here when it finds no
        // device. For cards, the failure is recorded on this side.
        if (const tDeviceInfo* const device = devices.getDeviceInfo(index, status)) ofDevice(*device);
        return;
      case kBrannetScopeCard: return cards.contains(index) ? ofCard(cards.at(index)) : kNoCard.record(status);
      default: return kUnknownScope.record(status);
    }
  });
}

// Numbers

void tBrannetConfig::getAttributeU32(u32 scope, u32 index, u32 id, u32* value, tStatus2& status) {
  // A session that is not ready reports just that, without a second failure for the pointer. The
  // readers below write through the pointer unchecked, because whenReady runs its body only while
  // the status is not fatal.
  if (ready && !value) kNullValue.record(status);
  readInScope(
      scope, index, status, [&] { *value = getCarrierAttributeU32(id, status); },
      [&](const tDeviceInfo& device) { *value = getDeviceAttributeU32(device, id, status); },
      [&](const tCardInfo& card) {
        // An unknown id leaves the caller's value untouched for a card, whereas the carrier and
        // device readers return kBrannetNone, which is written.
        if (const std::optional<u32> known = getCardAttributeU32(card, id, status)) *value = *known;
      });
}

u32 tBrannetConfig::getCarrierAttributeU32(u32 id, tStatus2& status) {
  switch (id) {
    // Counts the session's edited list, so a device inserted but not yet committed is included.
    case kBrannetCarrierDeviceCount: return static_cast<u32>(devices.getDeviceInfoMap().size());
    case kBrannetCarrierIsSimulated: return carrierInfo.simulated;
    case kBrannetCarrierValue10003: return carrierInfo.value10003;
    case kBrannetCarrierProductId: return carrierInfo.productId;
    case kBrannetCarrierLeftFlag: return carrierInfo.leftFlag;
    case kBrannetCarrierRightFlag: return carrierInfo.rightFlag;
    case kBrannetCarrierValue10007: return carrierInfo.value10007;
    case kBrannetCarrierValue10008: return carrierInfo.value10008;
    // From here on the driver is asked at each read, while the carrier values above date from the
    // last refresh. kBrannetNone stands where a card's query passes its slot.
    case kBrannetCarrierValue10009: return proxy.getValue(kBrannetNone, kCarrierGetValue10009, status);
    case kBrannetCarrierValue10010: return proxy.getValue(kBrannetNone, kCarrierGetValue10010, status);
    case kBrannetCarrierValue10011: return proxy.getValue(kBrannetNone, kCarrierGetValue10011, status);
  }
  kUnknownCarrierU32.record(status);
  return kBrannetNone;
}

u32 tBrannetConfig::getDeviceAttributeU32(const tDeviceInfo& device, u32 id, tStatus2& status) {
  switch (id) {
    case kBrannetDeviceCardCount: return static_cast<u32>(device.getCardInfoMap(status).size());
    case kBrannetDeviceAllCardsCombinable: return device.allCardsCombinable(status);
    case kBrannetDeviceIsSimulated: return device.isSimulated(status);
    case kBrannetDeviceProductId: return device.getProductId(status);
    case kBrannetDeviceAllCardsPresent: return device.allCardsPresent(status);
    // The driver is asked by slot, and the device's first slot speaks for the whole device.
    case kBrannetDeviceValue20006: return proxy.getDeviceValue(device.getFirstSlot(status), status);
  }
  kUnknownDeviceU32.record(status);
  return kBrannetNone;
}

// An empty result means that the id is unknown, which keeps it apart from every number a card may
// report.
std::optional<u32> tBrannetConfig::getCardAttributeU32(const tCardInfo& card, u32 id, tStatus2& status) {
  switch (id) {
    case kBrannetCardProductId: return card.productId;
    case kBrannetCardReportedValue: return card.reportedValue;
    case kBrannetCardIsPresent: return card.present;
    case kBrannetCardIsSimulated: return card.simulated;
    // Derived from the product id: a record that carries kBrannetEmptySlotProductId gives 0, any
    // other gives 1.
    case kBrannetCardOccupiesSlot: return card.productId != kBrannetEmptySlotProductId;
    case kBrannetCardValue30006: return proxy.getCardValue(card.slot, status);
    case kBrannetCardValue30007: return proxy.getValue(card.slot, kCarrierGetCardValue30007, status);
    // Looked up in the capabilities by the card's class, without asking the driver.
    case kBrannetCardClassValue: return capabilities->getCardClassValue(card.cardClass, status);
    case kBrannetCardValue30009: return proxy.getValue(card.slot, kCarrierGetCardValue30009, status);
  }
  kUnknownCardU32.record(status);
  return std::nullopt;
}

// Arrays

void tBrannetConfig::getAttributeU32Array(u32 scope, u32 index, u32 id, std::vector<u32>& values, tStatus2& status) {
  // Cards offer no arrays, so that reader records a failure for every id and leaves the values
  // alone. An unknown id of the carrier or a device empties them instead.
  readInScope(
      scope, index, status, [&] { values = getCarrierAttributeU32Array(id, status); },
      [&](const tDeviceInfo& device) { values = getDeviceAttributeU32Array(device, id, status); },
      [&](const tCardInfo&) { kUnknownCardArray.record(status); });
}

std::vector<u32> tBrannetConfig::getCarrierAttributeU32Array(u32 id, tStatus2& status) const {
  switch (id) {
    case kBrannetCarrierDeviceIndexes: return devices.getDeviceInfoMap().getKeys();
    // Simulated cards that no device holds yet are listed as well.
    case kBrannetCarrierCardSlots: return cards.getKeys();
    // The same list that a commit checks, so a caller can see beforehand which slots may stand in
    // its way.
    case kBrannetCarrierChangedSlots: return collectChangedSlots(status);
  }
  kUnknownCarrierArray.record(status);
  return {};
}

std::vector<u32> tBrannetConfig::getDeviceAttributeU32Array(const tDeviceInfo& device, u32 id, tStatus2& status) const {
  if (id == kBrannetDeviceCardSlots) return device.getCardInfoMap(status).getKeys();
  kUnknownDeviceArray.record(status);
  return {};
}

// Strings

void tBrannetConfig::getAttributeString(u32 scope, u32 index, u32 id, std::string& text, tStatus2& status) {
  readInScope(
      scope, index, status, [&] { text = getCarrierAttributeString(id, status); },
      [&](const tDeviceInfo& device) { text = getDeviceAttributeString(device, id, status); },
      [&](const tCardInfo& card) { text = getCardAttributeString(card, id, status); });
}

// An unknown id records its failure and still goes through the conversion at the end, with a text
// that nothing has filled.
std::string tBrannetConfig::getCarrierAttributeString(u32 id, tStatus2& status) {
  tName text;
  switch (id) {
    case kBrannetCarrierObjectNames: text = getCarrierObjectNames(status); break;
    case kBrannetCarrierName: sandbox->getSourceObjectName(carrier, text, status); break;
    default: kUnknownCarrierString.record(status);
  }
  return nRELVO100::narrowed(text, status);
}

// Joins the names with line breaks between them and none at the end: objects named A, B and C give
// three lines, and no objects give an empty text.
tName tBrannetConfig::getCarrierObjectNames(tStatus2& status) {
  tGUIDVector objects;
  proxy.getGUIDVector(objects, status);
  tName names;
  for (const tGUID& object : objects) {
    // A fresh name for each object, so that a lookup that fills nothing in cannot repeat the name
    // before it.
    tName name;
    sandbox->getSourceObjectName(object, name, status);
    // The first object is told by its address, which works only because the loop takes references.
    // With copies, the first name would get a line break too.
    if (&object != &objects.front()) names += u'\n';
    names += name;
  }
  return names;
}

std::string tBrannetConfig::getDeviceAttributeString(const tDeviceInfo& device, u32 id, tStatus2& status) {
  // Both strings are found through the device's first slot, so it is read once before the id is
  // looked at.
  const u32 slot = device.getFirstSlot(status);
  tName text;
  switch (id) {
    case kBrannetDeviceTopology: sandbox->getDeviceTopology(slot, text, status); break;
    case kBrannetDeviceName:
      // Without a reader the text stays empty. The device's GUID is looked up in the same reader
      // that then gives the name, so both come from one view of the store.
      if (const tStoreReader* const reader = sandbox->getReader(status)) {
        text = reader->getName(sandbox->getDeviceGUIDAtSlot(*reader, slot, status), status);
      }
      break;
    default: kUnknownDeviceString.record(status);
  }
  return nRELVO100::narrowed(text, status);
}

std::string tBrannetConfig::getCardAttributeString(const tCardInfo& card, u32 id, tStatus2& status) {
  tName text;
  switch (id) {
    case kBrannetCardTopology: sandbox->getCardTopology(card.slot, text, status); break;
    // Returned as the driver gives it, past the conversion below, which is for wide text only.
    case kBrannetCardValue30203: return proxy.getBytes(card.slot, status);
    default: kUnknownCardString.record(status);
  }
  return nRELVO100::narrowed(text, status);
}

}  // namespace nQVBRANNET100
