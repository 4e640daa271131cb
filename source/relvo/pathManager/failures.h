// The reporting sites of the route search. None names the device: the public operations add it.
#pragma once

#include "common/status.h"

namespace nRELVO100::nRouting {

// Every failure below carries this one unit, so failures that share a status are told apart by the
// number alone.
inline constexpr tReportingUnit kUnit{R"(.\source\relvo\pathManager\tPathManager)"};

// Has the status of kRouteAlreadyConnected too: checkNewConnection takes the failure as an
// argument, and connectPath hands it this one, connectExplicitRoute the other.
inline constexpr tFailure kPathAlreadyConnected{kStatusAlreadyConnected, kUnit, 470};
inline constexpr tFailure kNoRouteAvailable{kStatusNoRouteAvailable, kUnit, 511};
inline constexpr tFailure kNotJoined{kStatusNotConnected, kUnit, 1003};
// Reached from disconnectPath when a pair is marked as joined but getExistingRoute can retrace no
// route from either end.
inline constexpr tFailure kEmptyRouteReleased{kStatusCannotHandle, kUnit, 1133};
inline constexpr tFailure kRouteAlreadyConnected{kStatusAlreadyConnected, kUnit, 1288};
inline constexpr tFailure kChannelPassedTwice{kStatusChannelRepeatedInRoute, kUnit, 1358};
// The start of a route is not marked as visited, so A, A, B ends here, while A, R, R, B gives
// kChannelPassedTwice, as R was marked on entry.
inline constexpr tFailure kHopToItself{kStatusChannelRepeatedInRoute, kUnit, 1368};
inline constexpr tFailure kHopAlreadyClosed{kStatusHopAlreadyClosed, kUnit, 1377};
inline constexpr tFailure kNoSuchHop{kStatusNoDirectConnection, kUnit, 1385};
inline constexpr tFailure kInnerChannelNotForRouting{kStatusNotARoutingChannel, kUnit, 1400};
inline constexpr tFailure kInnerChannelOwned{kStatusChannelInUse, kUnit, 1407};
inline constexpr tFailure kRouteNotRetraced{kStatusNotConnected, kUnit, 1532};
inline constexpr tFailure kRouteMismatch{kStatusRouteMismatch, kUnit, 1544};
inline constexpr tFailure kSameChannel{kStatusSameChannel, kUnit, 1571};
inline constexpr tFailure kSourceConflict{kStatusSourceConflict, kUnit, 1586};
inline constexpr tFailure kFirstEndForRouting{kStatusEndReservedForRouting, kUnit, 1593};
inline constexpr tFailure kSecondEndForRouting{kStatusEndReservedForRouting, kUnit, 1600};
inline constexpr tFailure kFirstEndIsBusyMUX{kStatusChannelInUse, kUnit, 1670};
inline constexpr tFailure kSecondEndIsBusyMUX{kStatusChannelInUse, kUnit, 1676};
inline constexpr tFailure kChannelSharesTooManyLines{kStatusCannotHandle, kUnit, 1885};
inline constexpr tFailure kUnknownLineAnswer{kStatusCannotHandle, kUnit, 1923};
inline constexpr tFailure kLinesReserved{kStatusAnalogBusLineReserved, kUnit, 1935};
inline constexpr tFailure kLinesNotShared{kStatusAnalogBusSharingConflict, kUnit, 1940};
inline constexpr tFailure kHopSharesTooManyLines{kStatusCannotHandle, kUnit, 1984};
// From here on the number comes from __LINE__, so it changes when these declarations move within
// the file, unlike the literals above.
inline constexpr tFailure kRouteTooShort{kStatusCannotHandle, kUnit, __LINE__};
inline constexpr tFailure kRouteSearchGaveUp{kStatusRouteSearchGaveUp, kUnit, __LINE__};
inline constexpr tFailure kPathSearchGaveUp{kStatusRouteSearchGaveUp, kUnit, __LINE__};

// Keeps the order of the two names and returns the description by value, so that a caller can
// chain further entries, as checkEndpoints does with the sources.
inline tDescription describePair(const tName& a, const tName& b) {
  return tDescription().set(kUsageChannels, tNames{a, b});
}

}  // namespace nRELVO100::nRouting
