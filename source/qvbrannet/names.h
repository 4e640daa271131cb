// What the carrier code takes from the rest of the library under short names.
#pragma once

#include "common/status.h"
#include "qvbrannet/qvBrannetConstants.h"

namespace nQVBRANNET100 {

using nRELVO100::iCloneable;
using nRELVO100::iCloneableExternalizable;
using nRELVO100::iObjectReader;
using nRELVO100::iObjectWriter;
using nRELVO100::tFailure;
using nRELVO100::tName;
using nRELVO100::tNames;
using nRELVO100::tReportingUnit;
using nRELVO100::tStatus2;

constexpr bool isPlaceholder(u32 productId) {
  return productId == kBrannetEmptySlotProductId || productId == kBrannetUnsupportedProductId;
}

}  // namespace nQVBRANNET100
