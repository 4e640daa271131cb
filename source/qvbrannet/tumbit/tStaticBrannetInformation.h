#pragma once

#include <atomic>
#include <map>
#include <span>

#include "platform/sync/iSync.h"
#include "qvbrannet/utility/tCardInfo.h"

namespace nQVBRANNET100 {

// What the store's model classes say about cards and devices, as of the first load that succeeds.
//
// Any thread may call. A load publishes all of its records at once or none, and they never change afterwards, so the
// lookups need no lock and what they give stays valid. After a failure they give nothing, 0, or -1 for an i32.
class tStaticBrannetInformation {
 public:
  // The process's instance, after its loadIfNeeded.
  static const tStaticBrannetInformation& get(tStatus2& status);

  tStaticBrannetInformation() noexcept;
  ~tStaticBrannetInformation();

  // A failed load is tried again by the next call.
  void loadIfNeeded(tStatus2& status);

  // In the order of the models' names.
  std::vector<u32> getCardProductIds(tStatus2& status) const;

  // False for the two placeholders too.
  bool isKnownCardModel(u32 productId, tStatus2& status) const;
  bool isKnownDeviceModel(u32 productId, tStatus2& status) const;

  // An unknown model answers as the placeholder for unsupported ones does, or with nothing if the store lacks that.
  // Only the last of the three records a failure for it. After a failure the list holds one empty name.
  std::span<const tName> getCardTopologies(u32 productId, tStatus2& status) const;
  const tName& getCardModelName(u32 productId, tStatus2& status) const;
  const tName& getDeviceModelName(u32 productId, tStatus2& status) const;

  // An unknown model is kStatusUnknownModel. The numbered attributes mean something only to the driver side.
  i32 getCardClassCode(u32 productId, tStatus2& status) const;
  i32 getCardSlotWidth(u32 productId, tStatus2& status) const;
  u32 getClassAttribute12264(u32 productId, tStatus2& status) const;
  i32 getClassAttribute12312(u32 productId, tStatus2& status) const;
  bool isClassAttribute10811Zero(u32 productId, tStatus2& status) const;

 private:
  struct tCardModel;
  struct tModels;

  const tCardModel* findCard(u32 productId) const;
  const tCardModel* findCardOrPlaceholder(u32 productId) const;
  const tCardModel* requireCard(u32 productId, const tFailure& unknown, tStatus2& status) const;
  const tName* findDeviceName(u32 productId) const;

  tSyncHandle lock;
  std::atomic<const tModels*> models = nullptr;  // owned
  const tName noName;
};

// Sets the two fields that follow from the card's product id.
void setModelFields(tCardInfo& card, tStatus2& status);

void makeSimulatedCardInfo(u32 productId, u32 slot, tCardInfo& card, tStatus2& status);

}  // namespace nQVBRANNET100
