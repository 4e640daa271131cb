/*
 * Looks card models up by product id in one cache shared by all callers, with
 * buildCardCapabilities as the builder of records.
 */
#include "relvo/caps/tBrannetCapabilitiesManager.h"

#include "common/tRecordCache.h"
#include "relvo/caps/cardModels.h"

namespace nRELVO100 {
namespace {

tRecordCache<tBrannetCapabilities> cache;

}  // namespace

const tBrannetCapabilities* tBrannetCapabilitiesManager::getCapabilities(u32 productId, tStatus2& status) {
  return cache.findOrBuild(productId, buildCardCapabilities, status);
}

}  // namespace nRELVO100
