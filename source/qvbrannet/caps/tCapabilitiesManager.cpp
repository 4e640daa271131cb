/*
 * Builds the capabilities of a carrier model from constants on the first request and answers later
 * ones from a cache shared by the process.
 */
#include "qvbrannet/caps/tCapabilitiesManager.h"

#include "common/tRecordCache.h"

namespace nQVBRANNET100 {
namespace {

constexpr nRELVO100::tFailure kUnknownProductId{
    kStatusCarrierCannotHandle, {R"(source\qvbrannet\caps\tCapabilitiesManager)"}, 83};

// Adds no members, so returning it as a plain tCapabilities loses nothing. Its second values make
// class 2 answer 3900.
struct t7304Capabilities : tCapabilities {
  explicit t7304Capabilities(tStatus2& status)
      : tCapabilities(k7304ProductId, /*cardSlots=*/6, uR"(fpgaFiles\qv7304\pxi7304.cfg)", /*carrierValue1=*/1,
                      {10000, 3900, 10000}, {8800, 3900, 8800}, {0, 0, 100}, /*carrierValue2=*/10, status) {}
};

tCapabilities buildCarrierCapabilities(u32 productId, tStatus2& status) {
  if (productId == k7304ProductId) return t7304Capabilities(status);
  kUnknownProductId.record(status);
  // Only a filler: the recorded failure makes the cache drop it and return null.
  return {};
}

nRELVO100::tRecordCache<tCapabilities> cache;

}  // namespace

const tCapabilities* tCapabilitiesManager::getCapabilities(u32 productId, tStatus2& status) {
  return cache.findOrBuild(productId, buildCarrierCapabilities, status);
}

}  // namespace nQVBRANNET100
