#pragma once

#include "qvbrannet/caps/tCapabilities.h"

namespace nQVBRANNET100 {

inline constexpr u32 k7304ProductId = 29810;

class tCapabilitiesManager {
 public:
  // The record of a carrier model, which stays valid and unchanged until the library is unloaded. Null on a failure;
  // an unknown product id is kStatusCarrierCannotHandle. Any thread may call it.
  static const tCapabilities* getCapabilities(u32 productId, tStatus2& status);
};

}  // namespace nQVBRANNET100
