/*
 * Keeps the relays of one bank in a map by index and reduces them to 32-bit masks. addRelay fills
 * the map within the size given to the bank, both forms of getRelayData look relays up through
 * relayAt, and the three masks share maskWhere, each with its own test.
 */
#include "relvo/hwPrimitives/tRelayBankState.h"

#include "common/status.h"
#include "platform/objects/registration.h"
#include "relvo/hwPrimitives/mapStreams.h"

namespace nRELVO100 {
namespace {

constexpr tReportingUnit kUnit{R"(.\source\relvo\hwPrimitives\tRelayBankState)"};
constexpr tFailure kIndexOutsideBank{kStatusCannotHandle, kUnit, 137};
constexpr tFailure kRelayAddedTwice{kStatusCannotHandle, kUnit, 149};
constexpr tFailure kNoRelayToChange{kStatusCannotHandle, kUnit, 191};
constexpr tFailure kNoRelayToRead{kStatusCannotHandle, kUnit, 215};

constexpr u32 kMaskWidth = 32;

// One template serves the const and the changing lookup, since tMap carries the const. The
// fallback is static because the returned reference must outlive the call.
template <typename tMap>
auto& relayAt(tMap& relays, u32 index, const tFailure& absent, tStatus2& status) {
  static tRelayStateData defaultRelay;
  const auto found = relays.find(index);
  if (found == relays.end()) absent.record(status);
  // A missing relay has just failed the status, so found is dereferenced only when it is valid. An
  // earlier failure hides even a relay that is present.
  return status.isFatal() ? defaultRelay : found->second;
}

template <typename tPredicate>
u32 maskWhere(const tRelayStateDataMap& relays, const tStatus2& status, tPredicate holds) {
  if (status.isFatal()) return 0;
  u32 mask = 0;
  for (const auto& [index, relay] : relays) {
    // Shifting a u32 by 32 or more is undefined, so higher indexes appear in no mask. If relays 0,
    // 3 and 40 pass the test, the mask is 0x9.
    if (index < kMaskWidth && holds(relay)) mask |= 1u << index;
  }
  return mask;
}

}  // namespace

void tRelayBankState::addRelay(u32 index, u32 closedCounting, tStatus2& status) {
  guarded(status, [&] {
    // A bank of 8 takes indexes 0 to 7; a default-constructed bank has size 0 and takes none.
    if (index >= relaysInBank) return kIndexOutsideBank.record(status);
    // When the index is taken, try_emplace leaves the first relay and its state untouched.
    if (!relays.try_emplace(index, closedCounting).second) kRelayAddedTwice.record(status);
  });
}

tRelayStateData& tRelayBankState::getRelayData(u32 index, tStatus2& status) {
  return relayAt(relays, index, kNoRelayToChange, status);
}

const tRelayStateData& tRelayBankState::getRelayData(u32 index, tStatus2& status) const {
  return relayAt(relays, index, kNoRelayToRead, status);
}

u32 tRelayBankState::getClosedMask(tStatus2& status) const {
  return maskWhere(relays, status, [](const tRelayStateData& relay) { return relay.closed != 0; });
}

u32 tRelayBankState::getDrivenMask(tStatus2& status) const {
  return maskWhere(relays, status, [](const tRelayStateData& relay) { return relay.driven != 0; });
}

u32 tRelayBankState::getPresentMask(tStatus2& status) const {
  return maskWhere(relays, status, [](const tRelayStateData&) { return true; });
}

iCloneable* tRelayBankState::clone(tStatus2& status) const { return cloneOf(*this, status); }

void tRelayBankState::writeExternal(iObjectWriter& writer, tStatus2& status) const {
  writer.writeU32(relaysInBank, status);
  relays.writeExternal(writer, status);
}

void tRelayBankState::readExternal(iObjectReader& reader, tStatus2& status) {
  if (status.isFatal()) return;
  relaysInBank = reader.readU32(status);
  relays.readExternal(reader, status);
}

iCloneable* tRelayBankStateMap::clone(tStatus2& status) const { return cloneOf(*this, status); }

void tRelayBankStateMap::writeExternal(iObjectWriter& writer, tStatus2& status) const {
  writeNumberedMap(writer, *this, status);
}

void tRelayBankStateMap::readExternal(iObjectReader& reader, tStatus2& status) {
  readNumberedMap(reader, *this, status);
}

}  // namespace nRELVO100

REGISTER_CLASS(nRELVO100::tRelayBankState)
REGISTER_CLASS(nRELVO100::tRelayBankStateMap)
