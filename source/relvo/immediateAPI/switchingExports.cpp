// The exports that take wide strings and a status.

#include "relvo/immediateAPI/exportSupport.h"
#include "relvo/immediateAPI/immediateAPI.h"
#include "relvo/parser/tParser.h"
#include "relvo/switchDriver/ratings.h"

namespace nRELVO100 {
namespace {

using namespace nQVTQXA100;
using tClient = iImmediateModeClient;

constexpr tFailure kUnknownUsage{kStatusCannotHandle, kImmediateUnit, 478};
constexpr tFailure kUnknownProperty{kStatusCannotHandle, kImmediateUnit, 622};
constexpr tFailure kSeveralPositions{kStatusMoreThanOneRelay, kImmediateUnit, __LINE__};
constexpr tFailure kSeveralCounts{kStatusMoreThanOneRelay, kImmediateUnit, __LINE__};
constexpr tFailure kNoRelayAnswered{kStatusCannotHandle, kImmediateUnit, __LINE__};

// Makes the parsers insist on a device name: a connection list that starts "ch0->r0" ends in
// kStatusDeviceExpected, where 0 would give it a group with an empty device name.
constexpr u32 kDeviceRequired = 1;

// By tReadOnlyProperty.
#define RATING_GETTER(getter, storeGetter) &tClient::getter,
// A property number is used as the index here, so the order of FOR_EACH_RATING is part of the
// interface: moving an entry in that macro would make the same number call another getter.
constexpr void (tClient::*kRatingGetters[])(const tName&, f64&, tStatus2&) = {FOR_EACH_RATING(RATING_GETTER)};

// Calls one operation of the device's client.
template <typename tOperation, typename... tArguments>
void tell(const tName& device, tOperation operation, tStatus2& status, tArguments&... arguments) {
  // The arguments are passed on by reference, so an operation can write its result straight into
  // the caller's variable. The status goes last, where each of these operations takes it.
  withClient(device, status, [&](tClient& client) { (client.*operation)(arguments..., status); });
}

template <typename tAnswer>
void ask(const tName& device, tAnswer (tClient::*operation)(tStatus2&), tAnswer& answer, tStatus2& status) {
  // The answer is assigned only when the work runs, and then without a look at the status. If
  // withClient does not run the work, the caller's variable keeps its value.
  withClient(device, status, [&](tClient& client) { answer = (client.*operation)(status); });
}

// Calls the work with the client of the terminal's device, and the terminal's channel.
template <typename tWork>
void withChannel(const tName& terminal, tStatus2& status, tWork work) {
  tParser::tDeviceTerminalName parsed;
  tParser(status).parseUserInputTerminal(terminal, parsed, kDeviceRequired, status);
  withClient(parsed.deviceName, status, [&](tClient& client) { work(client, parsed.terminalName); });
}

void switchPath(const tName& terminal1, const tName& terminal2, tParser::tPathEffect effect, u32 wait,
                tStatus2& status) {
  tParser::tDeviceTerminalActions path;
  tParser(status).parseUserInputTwoTerminals(terminal1, terminal2, effect, path, kDeviceRequired, status);
  withClient(path.deviceName, status, [&](tClient& client) {
    client.immediateTerminalOperations(path.terminalActions, status);
    if (wait) client.waitForSettling(status);
  });
}

// Sends each group to its device, and only then waits, so that the devices settle side by side.
template <typename tGroup, typename tSend>
void switchGroups(std::vector<tGroup>& groups, u32 wait, tStatus2& status, tSend send) {
  guarded(status, [&] {
    std::vector<tSharedClient*> switched;
    // The room is taken before a device is switched, so that push_back below never allocates:
    // running out of memory cannot come between a device's switching and its entry in the list.
    switched.reserve(groups.size());
    for (tGroup& group : groups) {
      tSharedClient* const shared = clientRetriever.getClient(kLocalSystem, group.deviceName, status);
      // This leaves the whole function, not just this group. If the second of three devices has no
      // client, the first has been switched, the third is not, and no wait takes place even when
      // one was asked for.
      if (!shared) return;
      shared->use([&](tClient& client) { send(client, group); });
      switched.push_back(shared);
    }
    if (!wait) return;
    // The devices already settle while the first is waited for, so with 10 ms and 30 ms the loop
    // takes about 30 ms and not 40. Nothing removes duplicates: two groups for one device mean two
    // waits.
    for (tSharedClient* const shared : switched) shared->use([&](tClient& client) { client.waitForSettling(status); });
  });
}

void switchPaths(const tName& connectionList, tParser::tPathEffect effect, u32 wait, tStatus2& status) {
  std::vector<tParser::tDeviceTerminalActions> groups;
  tParser(status).parseUserInputMultipleTerminals(connectionList, effect, groups, kDeviceRequired, status);
  switchGroups(groups, wait, status, [&](tClient& client, auto& group) {
    client.immediateTerminalOperations(group.terminalActions, status);
  });
}

void switchRelays(const tName& relayList, tParser::tRelayEffect effect, u32 wait, tStatus2& status) {
  std::vector<tParser::tDeviceRelayActions> groups;
  tParser(status).parseUserInputRelays(relayList, effect, groups, kDeviceRequired, status);
  switchGroups(groups, wait, status,
               [&](tClient& client, auto& group) { client.immediateRelayOperations(group.relayActions, status); });
}

// Has each device fill in the records of its relays, and collects one field of them.
void queryRelays(const tName& relayList, void (tClient::*query)(tRelayStateActions&, tStatus2&),
                 u32 tRelayStateAction::*field, std::vector<u32>& values, tStatus2& status) {
  // Cleared before the parse, so that results of an earlier call never mix with this one's,
  // whatever fails afterwards.
  values.clear();
  std::vector<tParser::tDeviceRelayStateActions> groups;
  tParser(status).parseUserInputGetRelayState(relayList, groups, kDeviceRequired, status);
  for (tParser::tDeviceRelayStateActions& group : groups) {
    withClient(group.deviceName, status, [&](tClient& client) {
      (client.*query)(group.relayStateActions, status);
      // Values keep the order of the groups, and within a group that of its records. If the first
      // device has two relays and the second one, entry 2 belongs to the second device.
      for (const tRelayStateAction& relay : group.relayStateActions) values.push_back(relay.*field);
    });
  }
}

// Reads the list through the query for many relays and keeps the first value. The query's type is
// taken from getRelayPositions, so getRelayCounts fits only as long as both have the same
// signature.
void queryOneRelay(const tName& relayList, decltype(getRelayPositions)* query, const tFailure& several, u32& value,
                   tStatus2& status) {
  // Gives the caller 0 on the path that returns early below.
  value = 0;
  std::vector<u32> values;
  query(relayList, values, status);
  if (values.empty()) return kNoRelayAnswered.record(status);
  deliver(&value, values.front(), status);
  // The first value is handed over before this failure is recorded, since deliver also gets the
  // status. For positions {1, 0} the 1 is delivered, then the caller's own failure for several
  // relays is recorded.
  if (values.size() > 1) several.record(status);
}

}  // namespace

void getRelayPositions(const tName& relayList, std::vector<u32>& positions, tStatus2& status) {
  // The query and the field are a pair to be changed together: the compiler would take relayCount
  // here just as well, since both members have the same type.
  queryRelays(relayList, &tClient::getRelayStates, &tRelayStateAction::relayPosition, positions, status);
}

void getRelayCounts(const tName& relayList, std::vector<u32>& counts, tStatus2& status) {
  queryRelays(relayList, &tClient::getRelayCounts, &tRelayStateAction::relayCount, counts, status);
}

void connectSingle(const tName& terminal1, const tName& terminal2, u32 wait, tStatus2& status) {
  switchPath(terminal1, terminal2, tParser::kConnect, wait, status);
}

void disconnectSingle(const tName& terminal1, const tName& terminal2, u32 wait, tStatus2& status) {
  switchPath(terminal1, terminal2, tParser::kDisconnect, wait, status);
}

void disconnectAll(const tName& device, u32 wait, tStatus2& status) {
  withClient(device, status, [&](tClient& client) {
    client.disconnectAll(status);
    if (wait) client.waitForSettling(status);
  });
}

void connectMultiple(const tName& connectionList, u32 wait, tStatus2& status) {
  switchPaths(connectionList, tParser::kConnect, wait, status);
}

void disconnectMultiple(const tName& connectionList, u32 wait, tStatus2& status) {
  switchPaths(connectionList, tParser::kDisconnect, wait, status);
}

void openRelays(const tName& relayList, u32 wait, tStatus2& status) {
  switchRelays(relayList, tParser::kOpen, wait, status);
}

void closeRelays(const tName& relayList, u32 wait, tStatus2& status) {
  switchRelays(relayList, tParser::kClose, wait, status);
}

void findPath(const tName& terminal1, const tName& terminal2, tName& path, tPathCapability& capability,
              tStatus2& status) {
  const tParser parser(status);
  tParser::tDeviceTerminalActions route;
  parser.parseUserInputTwoTerminals(terminal1, terminal2, tParser::kConnect, route, kDeviceRequired, status);
  // Set before the query, so that a query that never runs leads to the clearing of the path below
  // and not to a test of whatever the caller had in the variable.
  capability = kPathUnsupported;
  tell(route.deviceName, &tClient::findPathOnly, status, route.terminalActions, capability);
  // Just these two answers come with a path text; with every other one the caller gets an empty
  // path, not the text from an earlier call.
  if (capability != kPathAvailable && capability != kPathAlreadyExists) return path.clear();
  // The text is made from the route as findPathOnly leaves it, so this must come after the query.
  // Putting the route into a list copies it, which can run out of memory, hence guarded.
  guarded(status, [&] { parser.getExpandedScanList({route}, path, status); });
}

void waitForSettling(const tName& device, tStatus2& status) { tell(device, &tClient::waitForSettling, status); }

void hasSwitchSettled(const tName& device, u32& settled, tStatus2& status) {
  ask(device, &tClient::checkIfSettled, settled, status);
}

void getSettlingTime(const tName& device, f64& seconds, tStatus2& status) {
  tell(device, &tClient::getSettlingTime, status, seconds);
}

void setSettlingTime(const tName& device, f64 seconds, tStatus2& status) {
  tell(device, &tClient::setSettlingTime, status, seconds);
}

void getSingleRelayPosition(const tName& relayList, u32& position, tStatus2& status) {
  queryOneRelay(relayList, getRelayPositions, kSeveralPositions, position, status);
}

void getSingleRelayCount(const tName& relayList, u32& count, tStatus2& status) {
  queryOneRelay(relayList, getRelayCounts, kSeveralCounts, count, status);
}

void getMultipleRelayPositions(const tName& relayList, std::vector<u32>& positions, tStatus2& status) {
  getRelayPositions(relayList, positions, status);
}

void getMultipleRelayCounts(const tName& relayList, std::vector<u32>& counts, tStatus2& status) {
  getRelayCounts(relayList, counts, status);
}

void getSwitchChannelUsage(const tName& terminal, u32& usage, tStatus2& status) {
  // What the caller gets if the work below does not run.
  usage = kChannelLoad;
  withChannel(terminal, status, [&](tClient& client, const tName& channel) {
    deliver(&usage, client.getUsage(channel, status), status);
  });
}

void setSwitchChannelUsage(const tName& terminal, u32 usage, tStatus2& status) {
  withChannel(terminal, status, [&](tClient& client, const tName& channel) {
    // The usage is tested only once the work runs, after the terminal has been parsed. An unknown
    // number records a failure and calls no setter.
    switch (usage) {
      case kChannelSource: return client.setUsageToSource(channel, status);
      case kChannelLoad: return client.setUsageToLoad(channel, status);
      case kChannelReservedForRouting: return client.setUsageToReservedForRouting(channel, status);
      default: return kUnknownUsage.record(status);
    }
  });
}

void getAnlgBusSharingEnable(const tName& terminal, u32& enable, tStatus2& status) {
  // Unlike the usage getter, this sets no value beforehand: if the work does not run, the variable
  // keeps what the caller had in it.
  withChannel(terminal, status,
              [&](tClient& client, const tName& channel) { enable = client.getAnlgBusSharingEnable(channel, status); });
}

void setAnlgBusSharingEnable(const tName& terminal, u32 enable, tStatus2& status) {
  withChannel(terminal, status,
              [&](tClient& client, const tName& channel) { client.setAnlgBusSharingEnable(channel, enable, status); });
}

void getVRXReadOnlyProperty(const tName& terminal, u32 property, f64& value, tStatus2& status) {
  withChannel(terminal, status, [&](tClient& client, const tName& channel) {
    // The test must come before the index. The number is unsigned, so one comparison covers
    // everything: the number of the last getter passes, the next is refused, and so is 4294967295,
    // which a caller's -1 would turn into.
    if (property >= std::size(kRatingGetters)) return kUnknownProperty.record(status);
    (client.*kRatingGetters[property])(channel, value, status);
  });
}

void getWireMode(const tName& terminal, u32& mode, tStatus2& status) {
  withChannel(terminal, status,
              [&](tClient& client, const tName& channel) { mode = client.getWireMode(channel, status); });
}

void getCurrentTopology(const tName& device, tName& topology, tStatus2& status) {
  tell(device, &tClient::getCurrentTopology, status, topology);
}

void setTopologyAndReset(const tName& device, const tName& topology, tStatus2& status) {
  tell(device, &tClient::deviceResetWithNewTopology, status, topology);
}

void getAutoConnectABWhenScanning(const tName& device, u32& enable, tStatus2& status) {
  ask(device, &tClient::getAutoConnectABWhenScanning, enable, status);
}

void setAutoConnectABWhenScanning(const tName& device, u32 enable, tStatus2& status) {
  tell(device, &tClient::setAutoConnectABWhenScanning, status, enable);
}

void getPwrDownLatchRelaysAfterSettling(const tName& device, u32& enable, tStatus2& status) {
  ask(device, &tClient::getPwrDownLatchRelaysAfterSettling, enable, status);
}

void setPwrDownLatchRelaysAfterSettling(const tName& device, u32 enable, tStatus2& status) {
  tell(device, &tClient::setPwrDownLatchRelaysAfterSettling, status, enable);
}

void getNumberOfRows(const tName& device, u32& rows, tStatus2& status) {
  ask(device, &tClient::getNumberOfRows, rows, status);
}

void getNumberOfColumns(const tName& device, u32& columns, tStatus2& status) {
  ask(device, &tClient::getNumberOfColumns, columns, status);
}

void getNumberOfRelays(const tName& device, u32& count, tStatus2& status) {
  ask(device, &tClient::getNumberOfRelays, count, status);
}

void getNumberOfSwitchChannels(const tName& device, u32& count, tStatus2& status) {
  ask(device, &tClient::getNumberOfSwitchChannels, count, status);
}

void getOnBoardTemperatureInDegreesCelsius(const tName& device, f64& celsius, tStatus2& status) {
  ask(device, &tClient::getOnBoardTemperatureInDegreesCelsius, celsius, status);
}

void getRelayNames(const tName& device, tName& names, tStatus2& status) {
  tell(device, &tClient::getRelayNames, status, names);
}

void getRelayNames2(const std::string& system, const tName& device, tName& names, tStatus2& status) {
  // The system is needed twice: withClient takes it along with the device, and the operation takes
  // it again as an argument. getRelayNames passes it to neither.
  withClient(system, device, status, [&](tClient& client) { client.getRelayNames2(system, names, status); });
}

void getSwitchChannelNames(const tName& device, tName& names, tStatus2& status) {
  tell(device, &tClient::getSwitchChannelNames, status, names);
}

void getSwitchChannelNames2(const std::string& system, const tName& device, tName& names, tStatus2& status) {
  withClient(system, device, status, [&](tClient& client) { client.getSwitchChannelNames2(system, names, status); });
}

}  // namespace nRELVO100
