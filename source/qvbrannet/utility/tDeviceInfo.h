#pragma once

#include <string>

#include "qvbrannet/utility/tCardInfo.h"
#include "qvbrannet/utility/tGUID.h"

namespace nQVBRANNET100 {

// The model of the devices that are made of such a card. kBrannetUnsupportedProductId for a card that has none, and
// kBrannetEmptySlotProductId after a failure.
u32 getDeviceProductIdForCard(u32 cardProductId, tStatus2& status);

// One or more cards of a carrier that act as one switch. Until it has cards, every getter with a status fails.
class tDeviceInfo : public virtual iCloneableExternalizable {
  OBJECT_CLASS(tDeviceInfo, iCloneableExternalizable)

 public:
  tDeviceInfo() = default;
  explicit tDeviceInfo(const tYZGUID& guid) : guid(guid) {}

  virtual bool operator==(const tDeviceInfo& other) const;
  virtual bool operator!=(const tDeviceInfo& other) const { return !(*this == other); }

  // Once only. The result becomes a tBrannetInsertResult; plain success replaces only kBrannetNone, so that a caller
  // can bring a finding of its own.
  void setCards(const tCardInfoMap& newCards, bool hasUnsupportedCard, bool allowMixedModels, u32& result,
                tStatus2& status);

  const tCardInfoMap& getCardInfoMap(tStatus2& status) const;
  u32 getProductId(tStatus2& status) const;

  // The device's index in its carrier.
  u32 getFirstSlot(tStatus2& status) const;

  // The flag of the first card.
  u32 isSimulated(tStatus2& status) const;

  bool allCardsCombinable(tStatus2& status) const;
  bool allCardsPresent(tStatus2& status) const;
  bool hasSingleCardModel(tStatus2& status) const;

  iCloneable* clone(tStatus2& status) const override { return cloneOf(*this, status); }
  void writeExternal(iObjectWriter& writer, tStatus2& status) const override;
  void readExternal(iObjectReader& reader, tStatus2& status) override;

 private:
  static auto fieldsOf(auto& device);
  bool checkHasCards(tStatus2& status) const;
  bool allCardsHave(u32 tCardInfo::*flag, tStatus2& status) const;

  tCardInfoMap cards;
  u32 productId = kBrannetEmptySlotProductId;
  tGUID guid;
  std::string modelName;
};

// By the lowest slot of each device.
class tDeviceInfoMap : public tRecordMap<tDeviceInfo> {
  OBJECT_CLASS(tDeviceInfoMap, iCloneableExternalizable)

 public:
  iCloneable* clone(tStatus2& status) const override { return cloneOf(*this, status); }
};

}  // namespace nQVBRANNET100
