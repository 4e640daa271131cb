#pragma once

#include "relvo/caps/tBrannetCapabilities.h"

namespace nRELVO100 {

class tBrannetCapabilitiesManager {
 public:
  // The record of a card model, which stays valid and unchanged until the library is unloaded. Null on a failure; an
  // unknown product id is kStatusCannotHandle. Any thread may call it.
  static const tBrannetCapabilities* getCapabilities(u32 productId, tStatus2& status);
};

// Null on a failure.
inline const tBrannetCardConfiguration* findCardConfiguration(u32 productId, u32 cardCount, tStatus2& status) {
  const tBrannetCapabilities* const record = tBrannetCapabilitiesManager::getCapabilities(productId, status);
  return record ? record->getConfiguration(cardCount, status) : nullptr;
}

}  // namespace nRELVO100
