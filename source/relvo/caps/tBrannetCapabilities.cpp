/*
 * Holds, for one card model, the names that go with each number of cards, keyed by that number,
 * and answers lookups from that map.
 */
#include "relvo/caps/tBrannetCapabilities.h"

#include "common/status.h"
#include "common/stringConversions.h"

namespace nRELVO100 {
namespace {

constexpr tFailure kNoSuchCardCount{kStatusCannotHandle, {R"(source\relvo\caps\tBrannetCapabilities)"}, 119};

}  // namespace

const tBrannetCardConfiguration* tBrannetCapabilities::getConfiguration(u32 cardCount, tStatus2& status) const {
  const auto found = configurations.find(cardCount);
  // A miss must be recorded before the return, because the fatal status is what keeps end() from
  // being dereferenced. A status that is fatal on entry gives null too, even for a known count.
  if (found == configurations.end()) kNoSuchCardCount.record(status);
  return status.isFatal() ? nullptr : &found->second;
}

u32 tBrannetCapabilities::supportsMulticardDevices(tStatus2& status) const {
  return status.isNotFatal() && configurations.size() > 1;
}

void tBrannetCapabilities::addConfiguration(u32 cardCount, const tName& topologyFileName,
                                            const tName& configurationName, std::string_view displayName,
                                            const tName& modelName, tStatus2& status) {
  guarded(status, [&] {
    tBrannetCardConfiguration configuration{topologyFileName, configurationName, {}, modelName};
    widenNarrowString(displayName, configuration.displayName, status);
    // Inserted only once the name has been widened, so a failed conversion leaves the map as it
    // was.
    if (status.isNotFatal()) configurations.try_emplace(cardCount, std::move(configuration));
  });
}

}  // namespace nRELVO100
