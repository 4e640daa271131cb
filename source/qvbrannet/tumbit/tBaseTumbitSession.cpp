/*
 * Reads and edits one carrier's tree of devices and cards in the store. The public operations run
 * their bodies through withReader or withWriter, which do nothing unless the session knows both
 * halves of its carrier's identity and the status is still good. Cards are found in two ways: by
 * the carrier name stored on them, or by walking from the carrier through its devices. Additions
 * and deletions pass through addObject and deleteObject, which keep changedObjects up to date for
 * hasChanges. The missing flag of a device is derived from its cards, so it is recomputed after
 * their flags change.
 */
#include "qvbrannet/tumbit/tBaseTumbitSession.h"

#include <algorithm>

#include "platform/store/tCapabilitiesAccessor.h"
#include "qvbrannet/tumbit/tStaticBrannetInformation.h"
#include "relvo/caps/tBrannetCapabilitiesManager.h"

namespace nQVBRANNET100 {
namespace {

using namespace nQVTQXA100;
using nQVSTOV100::nStorageSessionModularInstr;
using nQVSTOV100::nStorageSessionMultiClass;
using nQVSTOV100::tPropertyBag;

constexpr tReportingUnit kUnit{R"(source\qvbrannet\tumbit\tBaseTumbitSession)"};
constexpr tFailure kNoCardAtSlot{kStatusCarrierCannotHandle, kUnit, 745};
constexpr tFailure kNoCarrierName{kStatusCarrierCannotHandle, kUnit, 919};
constexpr tFailure kNoCarrierGUID{kStatusCarrierCannotHandle, kUnit, 924};
constexpr tFailure kModelWithoutTopology{kStatusCarrierCannotHandle, kUnit, __LINE__};

// For a number that the store need not have. Only a lack of memory is passed on, since it says nothing about that.
template <typename tRead>
u32 readOr(u32 fallback, tStatus2& status, tRead read) {
  // The read gets a status of its own, so that an absent number does not stop the caller's
  // remaining work.
  if (status.isFatal()) return fallback;
  tStatus2 own;
  const u32 value = read(own);
  if (own.getCode() == kStatusOutOfMemory) status.merge(own);
  return own.isFatal() ? fallback : value;
}

// The number belongs to the object's model class and not to the object, so the class is looked up
// first. A class without it gives kBrannetNone, while a failure to find the class stays in the
// caller's status.
u32 readProductId(const tStoreReader& reader, const tYZGUID& object, tAttributeID id, tStatus2& status) {
  const tYZGUID model = reader.getClassIDForObject(object, status);
  return readOr(kBrannetNone, status, [&](tStatus2& own) {
    return nQVSTOV100::tCapabilitiesAccessor::getClassU32Attribute(reader.getHostURL(), model, id, own);
  });
}

void readCardInfos(const tStoreReader& reader, const std::vector<tYZGUID>& objects, tCardInfoMap& cards,
                   tStatus2& status) {
  for (const tYZGUID& object : objects) {
    tCardInfo card;
    readCardInfo(reader, object, card, status);
    // If two cards claim one slot, the first in the list is kept. Cards read before a failure stay
    // in the map, so callers must look at the status before they use it.
    if (status.isNotFatal()) cards.emplace(card.slot, card);
  }
}

void updateMissingFlag(tStoreWriter& writer, const tYZGUID& device, tStatus2& status) {
  const std::vector<tYZGUID> cards = writer.getChildren(device, status);
  // A card without the flag counts as present. Flags of 0, 1 and 0 make the device missing; a
  // device without cards is not missing.
  const bool missing = std::any_of(cards.begin(), cards.end(), [&](const tYZGUID& card) {
    return readOr(0, status, [&](tStatus2& own) { return writer.getAttributeU32(card, kAttributeIsMissing, own); }) ==
           1;
  });
  writer.setAttributeU32(device, kAttributeIsMissing, missing, status);
}

void addStringProperty(tPropertyBag& bag, tAttributeID id, const tName& value) {
  bag.emplace(id, nQVPIRK100::makeValue(value));
}

void addU32Property(tPropertyBag& bag, tAttributeID id, u32 value) { bag.emplace(id, nQVPIRK100::makeValue(value)); }

tPropertyBag describeDevice(const tDeviceInfo& device, const tName& name, tStatus2& status) {
  const u32 productId = device.getProductId(status);
  tName topology;
  // The topology depends on how many cards the device has, so a device of two cards may get
  // another name than one of the same model with one card.
  topologyNameFor(productId, static_cast<u32>(device.getCardInfoMap(status).size()), topology, status);

  tPropertyBag bag;
  addStringProperty(bag, kAttributeObjectName, name);
  addStringProperty(bag, kAttributeTopologyName, topology);
  addU32Property(bag, kAttributeIsSimulated, device.isSimulated(status));
  addStringProperty(bag, kAttributeObjectModelName,
                    tStaticBrannetInformation::get(status).getDeviceModelName(productId, status));
  return bag;
}

tPropertyBag describeCard(const tCardInfo& card, const tName& device, const tName& carrier, tStatus2& status) {
  const auto& information = tStaticBrannetInformation::get(status);
  const std::span<const tName> topologies = information.getCardTopologies(card.productId, status);
  // The first topology is used below, and front() needs a list that is not empty. The check of the
  // status therefore has to stay between this and the bag.
  if (topologies.empty()) kModelWithoutTopology.record(status);
  if (status.isFatal()) return {};

  tPropertyBag bag;
  addStringProperty(bag, kAttributeObjectName,
                    nQVSTOV100::nStorageSessionBrannetCard::generateBrannetCardName(carrier, card.slot, status));
  addStringProperty(bag, kAttributeObjectModelName, information.getCardModelName(card.productId, status));
  addU32Property(bag, kAttributeReportedValue, card.reportedValue);
  // A new card starts with the first topology that its model lists.
  addStringProperty(bag, kAttributeTopologyName, topologies.front());
  addStringProperty(bag, kAttributeParentName, device);
  addStringProperty(bag, kAttributeCarrierName, carrier);
  addU32Property(bag, kAttributeSlot, card.slot);
  addU32Property(bag, kAttributeIsSimulated, card.simulated);
  return bag;
}

}  // namespace

void topologyNameFor(u32 productId, u32 cardCount, tName& topology, tStatus2& status) {
  // Cleared before anything can fail, so no name from an earlier call is left behind. A model
  // without a configuration for this number of cards leaves it empty too.
  topology.clear();
  guarded(status, [&] {
    if (isPlaceholder(productId)) {
      topology = productId == kBrannetEmptySlotProductId ? u"Invalid" : u"Unsupported";
    } else if (const auto* const model = nRELVO100::tBrannetCapabilitiesManager::getCapabilities(productId, status)) {
      if (const auto* const configuration = model->getConfiguration(cardCount, status)) {
        topology = configuration->displayName;
      }
    }
  });
}

void readCardInfo(const tStoreReader& reader, const tYZGUID& object, tCardInfo& card, tStatus2& status) {
  // Filled apart from the caller's card, which keeps its old contents if a read from the store
  // fails.
  tCardInfo read;
  read.slot = reader.getAttributeU32(object, kAttributeSlot, status);
  read.productId = readProductId(reader, object, kAttributeCardProductID, status);
  // Only the empty-slot placeholder is not combinable here; a card whose product ID could not be
  // read still is.
  read.combinable = read.productId != kBrannetEmptySlotProductId;
  read.present = nStorageSessionMultiClass::isPresent(reader, object, status);
  read.reportedValue = reader.getAttributeU32(object, kAttributeReportedValue, status);
  read.simulated =
      nStorageSessionModularInstr::isIVISimulated(reader, object, status) || reader.isSimulated(object, status);
  if (status.isFatal()) return;
  card = read;
  // Works from the product ID, so it has to follow the assignment.
  setModelFields(card, status);
}

std::vector<tYZGUID> findCardsOfCarrier(const tStoreReader& reader, const tName& carrier, tStatus2& status) {
  std::vector<tYZGUID> cards;
  reader.appendObjectsForStorageClass(kStorageClassCard, cards, status);
  // Goes by the carrier name written on the card and not by the tree, so a card is found even if
  // no device holds it.
  std::erase_if(cards, [&](const tYZGUID& card) {
    return reader.getAttributeString(card, kAttributeCarrierName, status) != carrier;
  });
  return cards;
}

// Also false when the status had already failed on entry. That makes every operation run through
// withReader or withWriter a no-op after an earlier failure, so callers can chain calls and check
// once at the end.
bool tBaseTumbitSession::checkReady(tStatus2& status) const {
  if (carrierName.empty()) kNoCarrierName.record(status);
  if (carrierGUID == tYZGUID{}) kNoCarrierGUID.record(status);
  return status.isNotFatal();
}

void tBaseTumbitSession::resolveCarrierGUID(tStatus2& status) {
  const nQVVANT100::tGUID found = getCarrierGUID(carrierName, status);
  // The old GUID stays if the lookup fails.
  if (status.isNotFatal()) carrierGUID = found.getPlain();
}

// Takes a reader from the caller rather than using withReader, which would refuse a session that
// has no name yet.
void tBaseTumbitSession::resolveCarrierName(const tStoreReader& reader, tStatus2& status) {
  tName found = reader.getName(carrierGUID, status);
  if (status.isNotFatal()) carrierName = std::move(found);
}

// Looking things up

nQVVANT100::tGUID tBaseTumbitSession::getCarrierGUID(const tName& name, tStatus2& status) {
  // Calls getReader directly, because withReader demands the very GUID that resolveCarrierGUID is
  // looking for.
  const tStoreReader* const reader = getReader(status);
  return reader ? reader->getObjectGUIDFromName(name, kStorageClassCarrier, status) : tYZGUID{};
}

tYZGUID tBaseTumbitSession::getCardGUIDAtSlot(const tStoreReader& reader, u32 slot, tStatus2& status) {
  for (const tYZGUID& device : reader.getChildren(carrierGUID, status)) {
    for (const tYZGUID& card : reader.getChildren(device, status)) {
      // The status is tested together with the number, so that a value returned by a failed read
      // is not taken for a match.
      if (reader.getAttributeU32(card, kAttributeSlot, status) == slot && status.isNotFatal()) return card;
    }
  }
  // Callers hand the zero GUID straight on to the store together with this status, so the failure
  // must be recorded here.
  kNoCardAtSlot.record(status);
  return {};
}

// Goes from the card up to its parent, which is why any slot of a device leads to it.
tYZGUID tBaseTumbitSession::getDeviceGUIDAtSlot(const tStoreReader& reader, u32 slot, tStatus2& status) {
  return reader.getParent(getCardGUIDAtSlot(reader, slot, status), status);
}

// Only additions and deletions fill changedObjects. A session that has merely set a card's value
// or missing flag reports no changes.
bool tBaseTumbitSession::hasChanges(tStatus2& status) { return !checkReady(status) || !changedObjects.empty(); }

// Needs the carrier's GUID but not its name, so it does without checkReady. False if there is no
// reader.
bool tBaseTumbitSession::isIVISimulated(tStatus2& status) {
  const tStoreReader* const reader = getReader(status);
  return reader && nStorageSessionModularInstr::isIVISimulated(*reader, carrierGUID, status);
}

bool tBaseTumbitSession::isSimulated(tStatus2& status) {
  const tStoreReader* const reader = getReader(status);
  return reader && reader->isSimulated(carrierGUID, status);
}

bool tBaseTumbitSession::isDeviceNameTaken(const tName& name, tName& uniqueName, tStatus2& status) {
  withReader(status, [&](const tStoreReader& reader) {
    // The store gives a free name back unchanged, so any difference means that the name is taken.
    // An empty name is returned as it is, without asking the store.
    uniqueName = name.empty() ? name : reader.getUniqueName(name, status);
  });
  return status.isFatal() || uniqueName != name;
}

bool tBaseTumbitSession::containsUnsupportedCard(const tCardInfoMap& cards, tStatus2& status) {
  // One card of an unknown model is enough. An empty map holds none and gives false.
  return !checkReady(status) || std::any_of(cards.begin(), cards.end(), [&](const auto& entry) {
    return !tStaticBrannetInformation::get(status).isKnownCardModel(entry.second.productId, status);
  });
}

void tBaseTumbitSession::getObjectName(const nQVVANT100::tGUID& object, tName& name, tStatus2& status) {
  withReader(status, [&](const tStoreReader& reader) { name = reader.getName(object.getPlain(), status); });
}

void tBaseTumbitSession::getCardTopology(u32 slot, tName& topology, tStatus2& status) {
  withReader(status, [&](const tStoreReader& reader) {
    topology = reader.getAttributeString(getCardGUIDAtSlot(reader, slot, status), kAttributeTopologyName, status);
  });
}

void tBaseTumbitSession::getDeviceTopology(u32 slot, tName& topology, tStatus2& status) {
  withReader(status, [&](const tStoreReader& reader) {
    topology = reader.getAttributeString(getDeviceGUIDAtSlot(reader, slot, status), kAttributeTopologyName, status);
  });
}

void tBaseTumbitSession::readCards(tCardInfoMap& cards, tStatus2& status) {
  withReader(status, [&](const tStoreReader& reader) {
    // Cleared only once a reader is there; a session that is not ready leaves the caller's map as
    // it was.
    cards.clear();
    readCardInfos(reader, findCardsOfCarrier(reader, carrierName, status), cards, status);
  });
}

void tBaseTumbitSession::readDeviceInfoMap(bool presentOnly, tDeviceInfoMap& devices, tStatus2& status) {
  withReader(status, [&](const tStoreReader& reader) {
    // Devices are found through the parent name on their cards. Cards in slots 2, 3 and 5 that
    // name A, A and B give two devices, and a device that no card names does not appear at all.
    std::map<tName, std::vector<tYZGUID>> cardsByDevice;
    for (const tYZGUID& card : findCardsOfCarrier(reader, carrierName, status)) {
      cardsByDevice[reader.getAttributeString(card, kAttributeParentName, status)].push_back(card);
    }

    devices.clear();
    for (const auto& [name, objects] : cardsByDevice) {
      const tYZGUID object = reader.getObjectGUIDFromName(name, kStorageClassDevice, status);
      // Skipped before its cards are read, so they cost nothing.
      if (presentOnly && !nStorageSessionMultiClass::isPresent(reader, object, status)) continue;
      tCardInfoMap cards;
      readCardInfos(reader, objects, cards, status);
      tDeviceInfo device(object);
      u32 result = kBrannetNone;
      device.setCards(cards, containsUnsupportedCard(cards, status), false, result, status);
      // The first slot is the key of the map, so of two devices with the same one only the first
      // by name is kept. It is fetched ahead of the check below, which then covers its failure as
      // well.
      const u32 index = device.getFirstSlot(status);
      if (status.isNotFatal()) devices.emplace(index, std::move(device));
    }
  });
}

// Adding and removing

// Everything that can be refused is settled before the first object is added.
void tBaseTumbitSession::addDevice(const tDeviceInfo& device, tName& name, tStatus2& status) {
  withWriter(status, [&](tStoreWriter& writer) {
    // For a carrier named Rack1 an empty name starts out as Rack1Dev1, which the store may still
    // vary. The result must be settled before the cards are described, since each card carries it
    // as its parent's name.
    tName uniqueName = writer.getUniqueName(name.empty() ? carrierName + u"Dev1" : name, status);
    const tPropertyBag deviceBag = describeDevice(device, uniqueName, status);
    std::vector<std::pair<tPropertyBag, bool>> cardBags;
    for (const auto& [slot, card] : device.getCardInfoMap(status)) {
      cardBags.emplace_back(describeCard(card, uniqueName, carrierName, status), card.present);
    }

    // The device goes in ahead of the cards that name it as their parent.
    addObject(writer, kStorageClassDevice, deviceBag, device.allCardsPresent(status), status);
    for (const auto& [bag, isPresent] : cardBags) addObject(writer, kStorageClassCard, bag, isPresent, status);
    // The caller's name changes only when the device and all its cards are in.
    if (status.isNotFatal()) name = std::move(uniqueName);
  });
}

void tBaseTumbitSession::addObject(tStoreWriter& writer, tStorageClass kind, const tPropertyBag& bag, bool isPresent,
                                   tStatus2& status) {
  const tYZGUID object = writer.addObject(kind, bag, status);
  // Noted before the missing flag is written, so that an object stays on record even if that write
  // fails.
  if (status.isNotFatal()) changedObjects.push_back(object);
  writer.setAttributeU32(object, kAttributeIsMissing, !isPresent, status);
}

void tBaseTumbitSession::deleteObject(tStoreWriter& writer, const tYZGUID& object, tStatus2& status) {
  writer.deleteObject(object, status);
  // Deleting an object that this session added takes it off the list, so the pair cancels out;
  // deleting one that was there before puts it on. Adding X, deleting X and deleting the older Y
  // leaves only Y. The erase must not run after a failed deletion, since the object is then still
  // a change.
  if (status.isNotFatal() && std::erase(changedObjects, object) == 0) changedObjects.push_back(object);
}

void tBaseTumbitSession::deleteWithChildren(tStoreWriter& writer, const tYZGUID& object, tStatus2& status) {
  // Fetched while the parent still exists, since it is the parent that is asked for them.
  const std::vector<tYZGUID> children = writer.getChildren(object, status);
  deleteObject(writer, object, status);
  for (const tYZGUID& child : children) deleteObject(writer, child, status);
}

void tBaseTumbitSession::removeDeviceAtSlot(u32 slot, tStatus2& status) {
  withWriter(status, [&](tStoreWriter& writer) {
    deleteWithChildren(writer, getDeviceGUIDAtSlot(writer, slot, status), status);
  });
}

void tBaseTumbitSession::removeAllDevices(tStatus2& status) {
  withWriter(status, [&](tStoreWriter& writer) {
    for (const tYZGUID& device : writer.getChildren(carrierGUID, status)) deleteWithChildren(writer, device, status);
  });
}

// Both conditions count: a placeholder that is present stays, and so does a missing device of a
// real model. The missing flags must be current before this is called.
void tBaseTumbitSession::removeAbsentPlaceholderDevices(tStatus2& status) {
  withWriter(status, [&](tStoreWriter& writer) {
    for (const tYZGUID& device : writer.getChildren(carrierGUID, status)) {
      if (!nStorageSessionMultiClass::isPresent(writer, device, status) &&
          isPlaceholder(readProductId(writer, device, kAttributeDeviceProductID, status))) {
        deleteWithChildren(writer, device, status);
      }
    }
  });
}

void tBaseTumbitSession::removeStaleCards(tStatus2& status) {
  withWriter(status, [&](tStoreWriter& writer) {
    for (const tYZGUID& card : findCardsOfCarrier(writer, carrierName, status)) {
      // Collects what is wrong with the card, apart from the caller's status, so that an illegal
      // card does not end the sweep. Only the card is deleted, not its device.
      tStatus2 findings;
      if (writer.isInIllegalState(card, findings, status)) deleteObject(writer, card, status);
    }
  });
}

// Setting attributes

void tBaseTumbitSession::markAllCardsMissing(tStatus2& status) {
  withWriter(status, [&](tStoreWriter& writer) {
    for (const tYZGUID& device : writer.getChildren(carrierGUID, status)) {
      for (const tYZGUID& card : writer.getChildren(device, status)) {
        writer.setAttributeU32(card, kAttributeIsMissing, 1, status);
      }
      // Comes after the inner loop, as it reads the flags that were just written.
      updateMissingFlag(writer, device, status);
    }
  });
}

void tBaseTumbitSession::markCardsPresent(const std::set<u32>& slots, tStatus2& status) {
  withWriter(status, [&](tStoreWriter& writer) {
    // Gathers the parents, so that each device is updated once, after all the given slots are
    // done. If slots 1 and 2 of a device with cards in 1, 2 and 3 are given while 3 is missing,
    // the device stays missing.
    std::set<tYZGUID> devices;
    for (const u32 slot : slots) {
      const tYZGUID card = getCardGUIDAtSlot(writer, slot, status);
      writer.setAttributeU32(card, kAttributeIsMissing, 0, status);
      devices.insert(writer.getParent(card, status));
    }
    for (const tYZGUID& device : devices) updateMissingFlag(writer, device, status);
  });
}

void tBaseTumbitSession::setCardValue(u32 slot, u32 value, tStatus2& status) {
  withWriter(status, [&](tStoreWriter& writer) {
    writer.setAttributeU32(getCardGUIDAtSlot(writer, slot, status), kAttributeReportedValue, value, status);
  });
}

void tBaseTumbitSession::setLeftRightAttribute(u32 left, u32 right, tStatus2& status) {
  withWriter(status, [&](tStoreWriter& writer) {
    // Both sides are written on each call, left first, and any number but zero counts as true. A
    // left of 1 and a right of 0 give Left - True and Right - False.
    const tNames sides{left ? u"Left - True" : u"Left - False", right ? u"Right - True" : u"Right - False"};
    writer.setAttributeStringVtr(carrierGUID, kAttributeLeftRight, sides, status);
  });
}

}  // namespace nQVBRANNET100
