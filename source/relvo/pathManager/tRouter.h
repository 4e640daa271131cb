#pragma once

#include <vector>

#include "common/status.h"
#include "relvo/connectionState/tSwitchState.h"
#include "relvo/pathManager/iAnalogBusReservation.h"

namespace nRELVO100::nRouting {

// Whether a route is named from the end at which it was closed, or from the other.
enum class tDirection { kAsClosed, kBackwards };

// What a route search came to: a route, none, or, when neither the search nor the plain walk of its rules finishes
// within the work and memory that the part of the switch it reaches allows, no answer. Only a topology that is built
// against both takes them that far.
struct tSearchResult {
  tNames route;  // empty unless one was found
  bool isUndecided = false;
};

// A routing channel as the route search sees it, in the order of the channel table.
struct tRoutingChannel {
  const tName* name;
  const tSwitchChannelData* data;
  u32 index;  // in the matrix
  bool isMUXCommon;
};

// The work behind tPathManager, over one switch state for the length of one call.
//
// Any operation may throw std::bad_alloc. Whatever it only tried out in the matrix is put back, however it ends.
class tRouter {
 public:
  tRouter(tSwitchState& state, iAnalogBusReservation& reservation, tStatus2& status);

  // Answers for one action, rewrites it, and says whether the query goes on.
  bool examinePair(tTerminalAction& action, nQVTQXA100::tPathCapability& capability, tStatus2& status) const;

  // Each appends the relay actions of its route, hop by hop. The first two rewrite the action as that route.
  void connectPath(tTerminalAction& action, tRelayActions& output, tStatus2& status);
  tDirection disconnectPath(tTerminalAction& action, tRelayActions& output, tStatus2& status);
  void connectExplicitRoute(const tNames& route, tRelayActions& output, tStatus2& status);
  tDirection disconnectExplicitRoute(const tNames& route, tRelayActions& output, tStatus2& status);

  // Makes the model read as if a closed route had been closed from its other end.
  void turnRouteAround(const tNames& route, tStatus2& status);

  // A MUX that is in use stops a request between its own channels, but not the search, which may therefore close a
  // route that the checks of an explicit route would refuse. This lets such a route be put back.
  bool acceptsBusyMUXes = false;

 private:
  using tLines = std::vector<u32>;

  // Both fail for a name that is no channel.
  const tSwitchChannelData& dataOf(const tName& channel, tStatus2& status) const;
  void requireChannel(const tName& channel, tStatus2& status) const { dataOf(channel, status); }

  // analogBus.cpp
  tLines getAnalogBusLines(const tRelayActions& actions, tStatus2& status) const;
  u32 getReservationMode(const tName& a, const tName& b, std::size_t lineCount, tStatus2& status) const;
  bool isHopUsable(const tName& a, const tName& b, tStatus2& status) const;
  void reportAnalogBusConflicts(const tName& channel, tStatus2& status) const;

  // routeSearch.cpp. The routing channels are listed once for all the searches of a call, which leaves their usage,
  // their MUXes and their places in the matrix as they are.
  const std::vector<tRoutingChannel>& getRoutingChannels(tStatus2& status) const;
  tSearchResult routeExists(const tName& a, const tName& b, tStatus2& status) const;
  tSearchResult searchShortestRoute(const tName& a, const tName& b, tStatus2& status) const;
  tNames getExistingRoute(const tName& a, const tName& b, tStatus2& status) const;
  bool followExistingRoute(tNames& route, const tName& end, tStatus2& status) const;
  bool isMuxCommonBusy(const tName& common, const tName& input, tStatus2& status) const;

  // routeClosing.cpp. A failure part-way puts back in the model and the reservation what the route had moved, and
  // appends the relay actions that move its relays back.
  void claimRoute(const tNames& route, tRelayActions& output, tStatus2& status);
  bool claimHop(const tName& a, const tName& b, tStatus2& status);
  tDirection releaseRoute(const tNames& route, tRelayActions& output, tStatus2& status);
  void releaseHop(const tName& a, const tName& b, tStatus2& status);

  // How far a route has been closed or opened, from its first hop.
  struct tProgress {
    struct tLine {
      u32 line;
      std::size_t hop;
    };
    std::size_t hops = 0;
    std::vector<tLine> lines;  // reserved or released, in order
    tNames owners;             // of the channel after each hop, before it was opened
    bool joined = false;       // the ends' joined bit has changed
  };
  void unclaimRoute(const tNames& route, const tProgress& progress, tRelayActions& output);
  void unreleaseRoute(const tNames& route, const tProgress& progress, tRelayActions& output);
  void appendHopActions(const tNames& route, std::size_t hops, bool connect, tRelayActions& output, tStatus2& status);

  // The source of the channel stays with the channels that closed hops still tie to it, and with no others.
  void rederiveSource(const tName& channel, tStatus2& status);
  void checkNewConnection(const tName& a, const tName& b, const tFailure& alreadyJoined, tStatus2& status) const;
  void checkEndpoints(const tName& a, const tName& b, tStatus2& status) const;
  void checkMuxEndpoints(const tName& a, const tName& b, tStatus2& status) const;

  // explicitRoutes.cpp
  void validateExplicitRoute(const tNames& route, std::size_t hop, tStatus2& status);
  void matchExistingRoute(const tNames& route, tStatus2& status) const;

  tConnectionStateMatrix& matrix;
  tSwitchChannels& channels;
  const tMUXList& muxList;
  const tRelayActionsForDirectConnection& directLists;
  const tRelayNamesAndID& relays;
  iAnalogBusReservation& reservation;
  mutable std::vector<tRoutingChannel> routingChannels;
  mutable bool areRoutingChannelsListed = false;  // and none of them failed
};

inline bool haveDifferentSources(const tSwitchChannelData& a, const tSwitchChannelData& b) {
  return !a.sourceName.empty() && !b.sourceName.empty() && a.sourceName != b.sourceName;
}

}  // namespace nRELVO100::nRouting
