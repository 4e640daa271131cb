// How the wrappers record what the store answers.
#pragma once

#include "common/status.h"
#include "platform/store/vrx.h"

namespace nRELVO100 {

inline void recordStoreResult(tVRXResult result, tStatus2& status) {
  if (result < 0) status.setCode(result == kVRXNoSuchProperty ? kStatusNoSuchProperty : result);
}

// Puts a wrapper's own failure in the place of the store's. Running out of memory or of descriptors keeps its code,
// which says what to do.
inline void replaceFailure(const tFailure& failure, tStatus2& status) {
  if (status.getCode() != kStatusOutOfMemory && status.getCode() != kStatusTooManyOpenFiles) status.clear();
  failure.record(status);
}

}  // namespace nRELVO100
