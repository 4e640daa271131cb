/*
 * Looks up the relays of a switch by name, and adds and streams them. Both getters share lookUp,
 * which always returns a reference: to the relay's record, or to one default record when the name
 * is unknown or the status already holds a failure.
 */
#include "relvo/connectionState/tRelayNamesAndID.h"

namespace nRELVO100 {
namespace {

constexpr tReportingUnit kUnit{R"(.\source\relvo\connectionState\tRelayNamesAndID)"};
constexpr tFailure kRelayAddedTwice{kStatusCannotHandle, kUnit, 49};
constexpr tFailure kUnknownRelayToChange{kStatusUnknownRelayName, kUnit, 90};
constexpr tFailure kUnknownRelayToRead{kStatusUnknownRelayName, kUnit, 114};

tRelayInformation defaultRelay;

// A template so that one body serves both getters: a const map yields a const reference, a mutable
// map a mutable one.
template <typename tMap>
auto& lookUp(tMap& relays, const tName& name, const tFailure& unknown, tStatus2& status) {
  auto* const relay = status.isFatal() ? nullptr : relays.find(name);
  if (!relay) guarded(status, [&] { unknown.record(tDescription().set(kUsageRelay, name), status); });
  return relay ? *relay : defaultRelay;
}

}  // namespace

void tRelayNamesAndID::addRelayName(const tName& name, u32 id, tStatus2& status) {
  guarded(status, [&] {
    // Refused before the insertion, so the relay already present keeps its ID and lines.
    if (relays.find(name)) return kRelayAddedTwice.record(status);
    relays.insertIfAbsent(name, tRelayInformation(id));
  });
}

tRelayInformation& tRelayNamesAndID::getRelayInformationRef(const tName& name, tStatus2& status) {
  return lookUp(relays, name, kUnknownRelayToChange, status);
}

const tRelayInformation& tRelayNamesAndID::getRelayInformationRef(const tName& name, tStatus2& status) const {
  return lookUp(relays, name, kUnknownRelayToRead, status);
}

void tRelayNamesAndID::serialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status) const {
  relays.writeExternal(block, status);
}

void tRelayNamesAndID::deserialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status) {
  relays.readExternal(block, status);
}

}  // namespace nRELVO100
