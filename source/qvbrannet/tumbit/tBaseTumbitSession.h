#pragma once

#include <set>

#include "platform/store/storageSessions.h"
#include "qvbrannet/utility/tDeviceInfo.h"

namespace nQVBRANNET100 {

using tStoreReader = nQVSTOV100::tStorageSessionReaderWithLock;
using tStoreWriter = nQVSTOV100::tStorageSessionWriterWithLock;

// The name of the topology of a device of that model with that many cards. Empty on a failure.
void topologyNameFor(u32 productId, u32 cardCount, tName& topology, tStatus2& status);

void readCardInfo(const tStoreReader& reader, const tYZGUID& object, tCardInfo& card, tStatus2& status);

// The cards that name the carrier, in store order. May throw std::bad_alloc.
std::vector<tYZGUID> findCardsOfCarrier(const tStoreReader& reader, const tName& carrier, tStatus2& status);

// One carrier's devices and cards in the store: a device is a child of its carrier, and a card of its device.
//
// The kinds of session differ in where the reader and the writer come from, and in what commit does. A session needs
// both the carrier's name and its GUID before it will work. It has no lock.
class tBaseTumbitSession {
 public:
  virtual ~tBaseTumbitSession() = default;

  virtual void commit(tStatus2& status) = 0;

  // Whether objects were added or removed. True after a failure.
  virtual bool hasChanges(tStatus2& status);

  // The name becomes the one that the device got: a variant if it is taken, and a generated one if it is empty.
  virtual void addDevice(const tDeviceInfo& device, tName& name, tStatus2& status);

  // An empty name is never taken. True after a failure.
  virtual bool isDeviceNameTaken(const tName& name, tName& uniqueName, tStatus2& status);

  // Any slot of the device will do. Its cards go with it.
  virtual void removeDeviceAtSlot(u32 slot, tStatus2& status);
  virtual void removeAllDevices(tStatus2& status);

  virtual void getCardTopology(u32 slot, tName& topology, tStatus2& status);
  virtual void getDeviceTopology(u32 slot, tName& topology, tStatus2& status);
  virtual void readDeviceInfoMap(bool presentOnly, tDeviceInfoMap& devices, tStatus2& status);
  virtual void readCards(tCardInfoMap& cards, tStatus2& status);
  virtual void getObjectName(const nQVVANT100::tGUID& object, tName& name, tStatus2& status);
  virtual void removeAbsentPlaceholderDevices(tStatus2& status);

  // The placeholders count as unsupported. True after a failure.
  virtual bool containsUnsupportedCard(const tCardInfoMap& cards, tStatus2& status);

  // A device is missing as long as any of its cards is.
  virtual void markAllCardsMissing(tStatus2& status);
  virtual void markCardsPresent(const std::set<u32>& slots, tStatus2& status);

  virtual bool isIVISimulated(tStatus2& status);
  virtual bool isSimulated(tStatus2& status);
  virtual void setCardValue(u32 slot, u32 value, tStatus2& status);

  // Those of the carrier's cards that the store finds in an illegal state.
  virtual void removeStaleCards(tStatus2& status);

  // Null on a failure.
  virtual const tStoreReader* getReader(tStatus2& status) = 0;
  virtual tStoreWriter* getWriter(tStatus2& status) = 0;

  // These complete the carrier's identity, each from the other half.
  virtual void resolveCarrierGUID(tStatus2& status);
  virtual void resolveCarrierName(const tStoreReader& reader, tStatus2& status);

  // All zero on a failure.
  virtual tYZGUID getCardGUIDAtSlot(const tStoreReader& reader, u32 slot, tStatus2& status);
  virtual tYZGUID getDeviceGUIDAtSlot(const tStoreReader& reader, u32 slot, tStatus2& status);
  nQVVANT100::tGUID getCarrierGUID(const tName& name, tStatus2& status);

  void setLeftRightAttribute(u32 left, u32 right, tStatus2& status);

 protected:
  explicit tBaseTumbitSession(const tYZGUID& carrierGUID) noexcept : carrierGUID(carrierGUID) {}
  explicit tBaseTumbitSession(tName carrierName) noexcept : carrierName(std::move(carrierName)) {}

  bool checkReady(tStatus2& status) const;

  // An object that was added and then removed is not among them.
  std::vector<tYZGUID> changedObjects;

 private:
  // These run a guarded operation, if the session is ready and has the reader or the writer.
  template <typename tBody>
  void withReader(tStatus2& status, tBody body) {
    if (!checkReady(status)) return;
    if (const tStoreReader* const reader = getReader(status)) guarded(status, [&] { body(*reader); });
  }
  template <typename tBody>
  void withWriter(tStatus2& status, tBody body) {
    if (!checkReady(status)) return;
    if (tStoreWriter* const writer = getWriter(status)) guarded(status, [&] { body(*writer); });
  }

  void addObject(tStoreWriter& writer, nQVTQXA100::tStorageClass kind, const nQVSTOV100::tPropertyBag& bag,
                 bool isPresent, tStatus2& status);
  void deleteObject(tStoreWriter& writer, const tYZGUID& object, tStatus2& status);
  void deleteWithChildren(tStoreWriter& writer, const tYZGUID& object, tStatus2& status);

  tName carrierName;
  tYZGUID carrierGUID;
};

}  // namespace nQVBRANNET100
