// A switch state from a line of text, and requests in a notation, for the tests of the model and of the route search.
#pragma once

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "relvo/connectionState/tSwitchState.h"
#include "relvo/pathManager/tPathManager.h"
#include "support/status.h"

namespace nRELVO100 {

inline constexpr char kRelayStateClass[] = "nRELVO100::tRegisterBasedRelayState";

inline tName wide(const std::string& text) { return nQVTQXS100::fromUTF8(text); }
inline std::string narrow(const tName& name) { return nQVTQXS100::toUTF8(name); }

inline std::vector<std::string> split(const std::string& text, char delimiter) {
  std::vector<std::string> items;
  std::istringstream stream(text);
  for (std::string item; std::getline(stream, item, delimiter);) items.push_back(item);
  return items;
}

inline void append(std::string& text, const std::string& item, char delimiter = ' ') {
  text += text.empty() ? item : delimiter + item;
}

// Blanks part the actions: a-b connects, [a-r1-b] connects a route, ~ before either disconnects, t4 is a bare type.
inline tTerminalActions terminalActions(const std::string& text) {
  tTerminalActions actions;
  for (std::string item : split(text, ' ')) {
    const bool opens = std::erase(item, '~');
    const bool isRoute = std::erase(item, '[') + std::erase(item, ']');
    tNames names;
    for (const std::string& name : split(item, '-')) names.push_back(wide(name));
    if (isRoute) {
      actions.emplace_back(opens ? tAction::kDisconnectRoute : tAction::kConnectRoute, names);
    } else if (names.size() == 2) {
      actions.emplace_back(opens ? tAction::kDisconnectPath : tAction::kConnectPath, names[0], names[1]);
    } else {
      actions.emplace_back(tAction(static_cast<tAction::tType>(std::stoi(item.substr(1)))));
    }
  }
  return actions;
}

inline std::string textOf(const tNames& route) {
  std::string text;
  for (const tName& name : route) append(text, narrow(name), '-');
  return text;
}

inline std::string textOf(const tTerminalActions& actions) {
  std::string text;
  for (const tTerminalAction& action : actions) {
    const std::string ends = narrow(action.firstTerminal) + '-' + narrow(action.secondTerminal);
    switch (action.type) {
      case tAction::kConnectPath: append(text, ends); break;
      case tAction::kDisconnectPath: append(text, '~' + ends); break;
      case tAction::kConnectRoute: append(text, '[' + textOf(action.routeTerminals) + ']'); break;
      case tAction::kDisconnectRoute: append(text, "~[" + textOf(action.routeTerminals) + ']'); break;
      default: append(text, 't' + std::to_string(action.type));
    }
  }
  return text;
}

// +k closes the relay k and -k opens it.
inline std::string textOf(const tRelayActions& actions) {
  std::string text;
  for (const tRelayAction& action : actions) {
    if (action.type == tAction::kCloseRelay || action.type == tAction::kOpenRelay) {
      append(text, (action.type == tAction::kCloseRelay ? '+' : '-') + narrow(action.relayName));
    } else {
      append(text, 't' + std::to_string(action.type));
    }
  }
  return text;
}

// Counts its lines and its lock, and fails where it is told to. It allocates only while it keeps a log.
class tTestReservation : public iAnalogBusReservation {
 public:
  static constexpr i32 kRefused = -1234;
  static constexpr u32 kLineCount = 8;

  u32 needsReservationLock(tStatus2&) override { return hasLock; }
  void acquireReservationLock(tStatus2& status) override {
    if (note("lock", status)) ++locksHeld;
  }
  void releaseReservationLock(tStatus2& status) override {
    if (note("unlock", status)) --locksHeld;
  }
  void reserveAnalogBusLine(u32 line, u32 mode, tStatus2& status) override {
    if (note("reserve" + std::to_string(line) + '/' + std::to_string(mode), status)) ++held[line % kLineCount];
  }
  void releaseAnalogBusLine(u32 line, tStatus2& status) override {
    if (note("release" + std::to_string(line), status)) --held[line % kLineCount];
  }
  u32 checkAnalogBusLine(u32 line, u32 mode, tStatus2& status) override {
    ++checks;
    return note("check" + std::to_string(line) + '/' + std::to_string(mode), status) ? answers[line % kLineCount]
                                                                                     : kLineUsable;
  }
  void releaseAllAnalogBusLines(tStatus2&) override { ADD_FAILURE() << "not for the route search"; }

  bool hasLock = false;
  bool keepsLog = false;
  std::string failingCall;
  bool failsOnce = false;
  u32 answers[kLineCount] = {};

  std::string log;
  int locksHeld = 0;
  int held[kLineCount] = {};
  std::size_t checks = 0;

 private:
  bool note(const std::string& call, tStatus2& status) {
    if (keepsLog && status.isNotFatal()) append(log, call);
    if (call == failingCall && status.isNotFatal()) {
      status.setCode(kRefused);
      if (failsOnce) failingCall.clear();
    }
    return status.isNotFatal();
  }
};

// Blanks part the items of the topology:
//   a-r1        a hop, made by the relay "ar1"; a name that starts with r is reserved for routing
//   r2          a channel without hops
//   a-r1:3,4    the same with analog-bus lines; the relay is then a sharing relay of the first channel
//   m<a,b       a MUX
//   *a          a source
//   &a          a channel that shares the analog bus
class tSmallSwitch : public tSwitchState {
 public:
  explicit tSmallSwitch(const std::string& topology, tStatus2&& status = {}) : tSwitchState(kRelayStateClass, status) {
    const std::vector<std::string> items = split(topology, ' ');
    std::string names;
    for (const std::string& item : items) {
      if (item.find('-') != item.npos) names += item.substr(0, item.find(':')) + ',';
      if (!item.empty() && item.find_first_of("-<*&") == item.npos) names += item + ',';
    }
    std::replace(names.begin(), names.end(), '-', ',');
    channels().addChannels(wide(names), status);
    matrix().initializeMatrix(channels(), status);
    for (const tName& name : matrix().getChannelNames()) {
      if (name[0] == 'r') data(name).usage = nQVTQXA100::kChannelReservedForRouting;
    }

    for (const std::string& item : items) add(item, status);
    getRelayStateRef(status).addRelays(getRelayNamesAndIDRef(status), status);
    EXPECT_OK(status) << topology;
  }

  tConnectionStateMatrix& matrix() { return getConnectionStateMatrixRef(unused); }
  tSwitchChannels& channels() { return getSwitchChannelsRef(unused); }
  tSwitchChannelData& data(const tName& name) { return channels().getSwitchChannelDataRef(name, unused); }

  // The last request's actions, as rewritten, and its relay actions stay in the two members.
  tStatus2 request(const std::string& text) {
    tStatus2 status;
    actions = terminalActions(text);
    relayActions.clear();
    tPathManager::getRelayActions(actions, relayActions, *this, reservation, status);
    return status;
  }

  tTestReservation reservation;
  tTerminalActions actions;
  tRelayActions relayActions;

 private:
  void add(const std::string& item, tStatus2& status) {
    const tName rest = wide(item.substr(1));
    if (item[0] == '*') return data(rest).setUsage(rest, matrix(), nQVTQXA100::kChannelSource, status);
    if (item[0] == '&') return data(rest).setAnalogBusSharingEnable(rest, matrix(), 1, status);
    if (const auto mux = split(item, '<'); mux.size() == 2) {
      return getMUXListRef(status).addMUXList(wide(mux[0]), wide(mux[1]), status);
    }

    if (item.find('-') == item.npos) return;
    const auto parts = split(item, ':');
    const auto ends = split(parts[0], '-');
    const tName a = wide(ends[0]);
    const tName b = wide(ends[1]);
    const tName relay = a + b;
    tRelayNamesAndID& relays = getRelayNamesAndIDRef(status);
    relays.addRelayName(relay, static_cast<u32>(relays.getMapRef(status).size()), status);
    matrix().allowDirectConnection(a, b);
    getRelayActionsForDirectConnectionRef(status).setRelayList(a, b, relay, status);
    if (parts.size() == 1) return;

    for (const std::string& line : split(parts[1], ',')) {
      relays.getRelayInformationRef(relay, status).analogBusLines.push_back(static_cast<u32>(std::stoi(line)));
    }
    data(a).shareable = 1;
    data(a).sharingRelays.push_back(relay);
  }

  tStatus2 unused;
};

// The cells, owners, sources and paths that differ from those of an idle switch, in an order of their own:
// "a-b=2 a-r1=1 b-r1=1 b<-a path:a-r1-b r1<-a r1@a". With everything, the hops that are only possible are listed too.
inline std::string connectionsOf(const tSwitchState& state, bool everything = false) {
  tStatus2 status;
  const tConnectionStateMatrix& matrix = state.getConnectionStateMatrixRef(status);
  const tNames& names = matrix.getChannelNames();
  std::multiset<std::string> facts;
  for (u32 i = 0; i < names.size(); ++i) {
    for (u32 j = 0; j < names.size(); ++j) {
      const u8 cell = matrix.getRow(i)[j];
      const u8 shown = everything ? cell : cell & ~tConnectionStateMatrix::kNoDirectConnection;
      const bool isMirror = names[j] < names[i] && cell == matrix.getRow(j)[i];
      if (!isMirror && shown != (everything ? tConnectionStateMatrix::kNoDirectConnection : 0)) {
        facts.insert(textOf(tNames{names[i], names[j]}) + '=' + std::to_string(shown));
      }
    }
  }
  for (const auto& [name, data] : state.getSwitchChannelsRef(status).getMapRef(status)) {
    if (!data.routingOwner.empty()) facts.insert(narrow(name) + '@' + narrow(data.routingOwner));
    if (!data.sourceName.empty() && data.sourceName != name)
      facts.insert(narrow(name) + "<-" + narrow(data.sourceName));
  }
  for (const std::vector<u32>& path : matrix.getPaths()) {
    tNames route;
    for (const u32 index : path) route.push_back(names.at(index));
    facts.insert("path:" + textOf(route));
  }

  std::string text;
  for (const std::string& fact : facts) append(text, fact);
  return text;
}

}  // namespace nRELVO100
