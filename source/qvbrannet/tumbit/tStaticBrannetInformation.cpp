/*
 * Answers questions about card and device models by product ID, from tables that are read from the
 * local store once and shared by the whole process. Callers reach the single instance through get,
 * which loads the tables on first need. Once published the tables are not changed, so lookups take
 * no lock and may return references into them. Some lookups fall back on the entry of the
 * unsupported placeholder, while others record a failure and return -1, zero or false.
 */
#include "qvbrannet/tumbit/tStaticBrannetInformation.h"

#include "platform/store/ids.h"
#include "platform/store/tCapabilitiesAccessor.h"

namespace nQVBRANNET100 {
namespace {

using namespace nQVTQXA100;
using nQVHOLM100::kBrannetCardClass;
using nQVHOLM100::kBrannetDeviceClass;
using tClasses = nQVSTOV100::tCapabilitiesAccessor;

constexpr tReportingUnit kUnit{R"(source\qvbrannet\tumbit\tStaticBrannetInformation)"};
constexpr tFailure kNoDeviceName{kStatusUnknownModel, kUnit, 165};
constexpr tFailure kNoAttribute12264{kStatusUnknownModel, kUnit, 233};
constexpr tFailure kNoAttribute10811{kStatusUnknownModel, kUnit, 265};
constexpr tFailure kNoClassCode{kStatusUnknownModel, kUnit, 290};
constexpr tFailure kNoSlotWidth{kStatusUnknownModel, kUnit, 314};
constexpr tFailure kNoAttribute12312{kStatusUnknownModel, kUnit, 337};

tStaticBrannetInformation instance;

}  // namespace

// Filled by position in loadCards, so the order of the fields must match the order of the values
// there.
struct tStaticBrannetInformation::tCardModel {
  u32 productId;
  u32 attribute10811;
  tName name;
  tNames topologies;
  bool attribute12264;
  u32 classCode;
  u32 slotWidth;
  u32 attribute12312;
};

// The index by product ID points into the entries of cardsByName. A std::map does not move its
// entries, so the pointers hold as long as none is erased and the object is not copied.
struct tStaticBrannetInformation::tModels {
  void loadCards(const nQVSTOV100::tURL& url, tStatus2& status) {
    for (const tYZGUID& model : tClasses::getSubClassGUIDsFromBaseClass(url, kBrannetCardClass, status)) {
      const auto number = [&](tAttributeID id) { return tClasses::getClassU32Attribute(url, model, id, status); };
      const u32 productId = number(kAttributeCardProductID);
      // A model without a product ID could not be looked up.
      if (productId == 0) continue;
      const tCardModel card{productId,
                            number(kAttributeCardIsLegacy),
                            tClasses::getClassStringAttribute(url, model, kAttributeModelName, status),
                            tClasses::getClassStringVtrAttribute(url, model, kAttributeCardTopologies, status),
                            number(kAttributeCardModelFlag) != 0,
                            number(kAttributeCardClassCode),
                            number(kAttributeCardSlotWidth),
                            number(kAttributeCardModelValue)};
      cardsByName.emplace(card.name, card);
    }
    // A second pass, because the pointers must lead to the stored entries and not to the loop's
    // local card. If models A and B both have the product ID 7, both stay in cardsByName, but 7
    // leads to A, the first by name.
    for (const auto& [name, card] : cardsByName) cardsByProductId.emplace(card.productId, &card);
  }

  void loadDevices(const nQVSTOV100::tURL& url, tStatus2& status) {
    for (const tYZGUID& model : tClasses::getSubClassGUIDsFromBaseClass(url, kBrannetDeviceClass, status)) {
      const u32 productId = tClasses::getClassU32Attribute(url, model, kAttributeDeviceProductID, status);
      // The first model read with a product ID keeps it. Unlike for cards, zero is not skipped.
      deviceNames.emplace(productId, tClasses::getClassStringAttribute(url, model, kAttributeModelName, status));
    }
  }

  std::map<tName, tCardModel> cardsByName;
  std::map<u32, const tCardModel*> cardsByProductId;
  std::map<u32, tName> deviceNames;
};

// Returns the instance even when loading failed; the lookups then find nothing, and the status
// tells why.
const tStaticBrannetInformation& tStaticBrannetInformation::get(tStatus2& status) {
  instance.loadIfNeeded(status);
  return instance;
}

tStaticBrannetInformation::tStaticBrannetInformation() noexcept {
  // A constructor of a static object has no caller to report to, so a failure to create the lock
  // is dropped.
  tStatus2 dropped;
  lock.reset(syncOpen({}, dropped));
}

tStaticBrannetInformation::~tStaticBrannetInformation() { delete models; }

// Without the lock two threads may both read the store, which is only wasteful: the first to finish publishes.
void tStaticBrannetInformation::loadIfNeeded(tStatus2& status) {
  // The usual way out once the tables are there, without touching the lock.
  if (status.isFatal() || models) return;
  tStatus2 dropped;
  const tSyncLock held(lock.get(), dropped);
  // Another thread may have published while this one waited for the lock.
  if (models) return;

  guarded(status, [&] {
    const nQVSTOV100::tURL localMachine;
    auto loaded = std::make_unique<tModels>();
    loaded->loadCards(localMachine, status);
    loaded->loadDevices(localMachine, status);
    const tModels* none = nullptr;
    // Tables that were read only in part are not published, so a later call with a good status
    // tries again. Ownership passes to the instance only if the exchange succeeds; otherwise the
    // unique_ptr frees this copy.
    if (status.isNotFatal() && models.compare_exchange_strong(none, loaded.get())) loaded.release();
  });
}

auto tStaticBrannetInformation::findCard(u32 productId) const -> const tCardModel* {
  // The pointer is read once, so that the test and the lookup use the same tables.
  const tModels* const loaded = models;
  return loaded && loaded->cardsByProductId.contains(productId) ? loaded->cardsByProductId.at(productId) : nullptr;
}

// Still null if nothing is loaded or the store has no model for the placeholder.
auto tStaticBrannetInformation::findCardOrPlaceholder(u32 productId) const -> const tCardModel* {
  const tCardModel* const card = findCard(productId);
  return card ? card : findCard(kBrannetUnsupportedProductId);
}

auto tStaticBrannetInformation::requireCard(u32 productId, const tFailure& unknown, tStatus2& status) const
    -> const tCardModel* {
  const tCardModel* const card = findCard(productId);
  if (!card) unknown.record(status);
  // A failure from before the call gives null as well, even for a known card, so callers need only
  // test the pointer.
  return status.isFatal() ? nullptr : card;
}

const tName* tStaticBrannetInformation::findDeviceName(u32 productId) const {
  const tModels* const loaded = models;
  return loaded && loaded->deviceNames.contains(productId) ? &loaded->deviceNames.at(productId) : nullptr;
}

std::vector<u32> tStaticBrannetInformation::getCardProductIds(tStatus2& status) const {
  return guarded(status, [&] {
    std::vector<u32> productIds;
    if (const tModels* const loaded = models) {
      // In order of model name, not of number, and a product ID that two models share is listed
      // twice.
      for (const auto& [name, card] : loaded->cardsByName) productIds.push_back(card.productId);
    }
    return productIds;
  });
}

bool tStaticBrannetInformation::isKnownCardModel(u32 productId, tStatus2& status) const {
  // The placeholders are ruled out by number, since the store may well have models for them.
  return status.isNotFatal() && !isPlaceholder(productId) && findCard(productId);
}

bool tStaticBrannetInformation::isKnownDeviceModel(u32 productId, tStatus2& status) const {
  return status.isNotFatal() && !isPlaceholder(productId) && findDeviceName(productId);
}

std::span<const tName> tStaticBrannetInformation::getCardTopologies(u32 productId, tStatus2& status) const {
  // After a failure the span holds one name, so it is not empty; an empty span means that neither
  // the model nor the placeholder was found, or that the model lists no topologies.
  if (status.isFatal()) return {&noName, 1};
  const tCardModel* const card = findCardOrPlaceholder(productId);
  return card ? card->topologies : std::span<const tName>();
}

const tName& tStaticBrannetInformation::getCardModelName(u32 productId, tStatus2& status) const {
  const tCardModel* const card = findCardOrPlaceholder(productId);
  return card && status.isNotFatal() ? card->name : noName;
}

const tName& tStaticBrannetInformation::getDeviceModelName(u32 productId, tStatus2& status) const {
  if (status.isFatal()) return noName;
  if (const tName* const name = findDeviceName(productId)) return *name;
  // The missing model is recorded even though a placeholder's name may be returned, whereas
  // getCardModelName makes the same substitution silently.
  kNoDeviceName.record(status);
  const tName* const placeholder = findDeviceName(kBrannetUnsupportedProductId);
  return placeholder ? *placeholder : noName;
}

i32 tStaticBrannetInformation::getCardClassCode(u32 productId, tStatus2& status) const {
  const tCardModel* const card = requireCard(productId, kNoClassCode, status);
  return card ? static_cast<i32>(card->classCode) : -1;
}

i32 tStaticBrannetInformation::getCardSlotWidth(u32 productId, tStatus2& status) const {
  const tCardModel* const card = requireCard(productId, kNoSlotWidth, status);
  return card ? static_cast<i32>(card->slotWidth) : -1;
}

u32 tStaticBrannetInformation::getClassAttribute12264(u32 productId, tStatus2& status) const {
  const tCardModel* const card = requireCard(productId, kNoAttribute12264, status);
  // Zero stands both for a cleared flag and for an unknown model; only the status tells them
  // apart.
  return card && card->attribute12264;
}

i32 tStaticBrannetInformation::getClassAttribute12312(u32 productId, tStatus2& status) const {
  const tCardModel* const card = requireCard(productId, kNoAttribute12312, status);
  return card ? static_cast<i32>(card->attribute12312) : -1;
}

bool tStaticBrannetInformation::isClassAttribute10811Zero(u32 productId, tStatus2& status) const {
  // Answered ahead of the lookup, so that a placeholder does not record a failure.
  if (isPlaceholder(productId)) return false;
  const tCardModel* const card = requireCard(productId, kNoAttribute10811, status);
  return card && card->attribute10811 == 0;
}

// The product ID must already be set. For an unknown model the value becomes 0 and the class -1.
void setModelFields(tCardInfo& card, tStatus2& status) {
  const auto& information = tStaticBrannetInformation::get(status);
  card.modelValue = information.getClassAttribute12264(card.productId, status);
  card.cardClass = information.getCardClassCode(card.productId, status);
}

void makeSimulatedCardInfo(u32 productId, u32 slot, tCardInfo& card, tStatus2& status) {
  // Reset before the status is checked, so after a failure the caller holds a blank card and not
  // an old one.
  card = {};
  if (status.isFatal()) return;
  card.slot = slot;
  card.simulated = 1;
  card.productId = productId;
  card.reportedValue = 0;
  card.combinable = 1;
  card.present = 1;
  setModelFields(card, status);
}

}  // namespace nQVBRANNET100
