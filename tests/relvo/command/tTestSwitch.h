// A small switch for the encoders' tests, and notations for relay actions and command words.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "relvo/command/tActionTableSpecification.h"
#include "relvo/connectionState/tSwitchState.h"
#include "support/status.h"

namespace nRELVO100 {

// The name of the relay with that id in a tTestSwitch.
inline tName relayNamed(u32 id) {
  const std::string digits = std::to_string(id);
  return u"k" + std::u16string(digits.begin(), digits.end());
}

// Blanks part the actions: +9 closes relay 9 and -9 opens it; && and &; d3000 is a delay; sa111 and wft111 are
// triggers on that line; t8 is a bare action of that type.
inline tRelayActions relayActions(const std::string& text) {
  tRelayActions actions;
  std::istringstream items(text);
  for (std::string item; items >> item;) {
    const std::string kind = item.substr(0, item.find_first_of("0123456789"));
    const u32 number = kind == item ? 0 : static_cast<u32>(std::stoull(item.substr(kind.size()), nullptr, 0));
    if (kind == "+" || kind == "-") {
      actions.emplace_back(kind == "+" ? tAction::kCloseRelay : tAction::kOpenRelay, relayNamed(number));
    } else if (kind == "&&" || kind == "&") {
      actions.emplace_back(tAction(kind == "&&" ? tAction::kSettle : tAction::kNoSettle));
    } else if (kind == "sa" || kind == "wft") {
      actions.emplace_back(tAction(kind == "sa" ? tAction::kSendTrigger : tAction::kWaitForTrigger, number));
    } else if (kind == "d") {
      actions.emplace_back(tAction(tAction::kDelay, kTriggerLineTTL0, number));
    } else {
      EXPECT_EQ(kind, "t") << "unknown action " << item;
      actions.emplace_back(tAction(static_cast<tAction::tType>(number)));
    }
  }
  return actions;
}

// "0001FFF7 2F000000"
inline std::string hexOf(const tCommandWords& words) {
  std::string text;
  for (const u32 word : words) {
    char digits[10];
    std::snprintf(digits, sizeof digits, text.empty() ? "%08X" : " %08X", word);
    text += digits;
  }
  return text;
}

// A table with these relay-action counts.
inline tActionTableSpecification actionTable(std::initializer_list<u32> actionCounts) {
  tStatus2 status;
  tActionTableSpecification table;
  table.setNumberOfRows(actionCounts.size(), status);
  u64 row = 0;
  for (const u32 count : actionCounts) table.setRelayActionCountForRow(row++, count, status);
  return table;
}

inline std::vector<u32> wordCountsOf(const tActionTableSpecification& table) {
  tStatus2 status;
  std::vector<u32> counts;
  while (counts.size() < table.getNumberOfRows())
    counts.push_back(table.getHwCommandCountForRow(counts.size(), status));
  return counts;
}

inline std::vector<u32> firstRelays(u32 count) {
  std::vector<u32> ids(count);
  std::iota(ids.begin(), ids.end(), 0);
  return ids;
}

// Latching, with every relay open. The encoding operations give their words as hexOf does, and record into `status`.
struct tTestSwitch {
  explicit tTestSwitch(const std::vector<u32>& ids, bool counting = false,
                       const char* relayStateClass = "nRELVO100::tRegisterBasedRelayState")
      : state(relayStateClass, status) {
    tRelayNamesAndID& names = state.getRelayNamesAndIDRef(status);
    for (const u32 id : ids) {
      names.addRelayName(relayNamed(id), id, status);
      names.getRelayInformationRef(relayNamed(id), status).closedCounting = counting;
    }
    relays().addRelays(names, status);
    relays().relayClosedCounting = counting;
    EXPECT_OK(status);
  }

  tRelayState& relays() { return state.getRelayStateRef(status); }
  tTimingInfo& timing() { return state.getTimingInfoRef(status); }

  void setNonLatching(i32 driveLimit = tSwitchState::kDefaultDriveLimit) {
    state.getIsNonLatchingSwitchRef(status) = 1;
    state.getRelayDriveLimitOverrideRef(status) = driveLimit;
  }

  void setSettlingTimes(u32 open, u32 close) {
    timing().setOpenSettlingTime(open, status);
    timing().setCloseSettlingTime(close, status);
  }

  // In the model only, with one counted closure each if the switch counts them.
  void close(const std::vector<u32>& ids) {
    for (const u32 id : ids) {
      relays().setRelayByName(relayNamed(id), 1, state.getRelayNamesAndIDRef(status), relays().relayClosedCounting,
                              status);
    }
  }

  // The ids of the relays that the model has closed, in ascending order.
  std::vector<u32> closed() {
    std::vector<u32> ids;
    for (const auto& [number, bank] : relays().getBanks()) {
      for (const auto& [index, relay] : bank.relays) {
        if (relay.closed) ids.push_back(number * bank.relaysInBank + index);
      }
    }
    EXPECT_EQ(relays().getClosedCount(), ids.size());
    return ids;
  }

  std::string immediate(iCommand& encoder, const std::string& actions, bool counted = false) {
    result = encoder.getImmediateCommands(relayActions(actions), words, state, counted, status);
    return hexOf(words);
  }

  std::string group(iCommand& encoder, u32 number, u32 mask, u32 values) {
    encoder.getImmediateCommands(number, mask, values, state, words, status);
    return hexOf(words);
  }

  std::string scan(iCommand& encoder, const std::string& actions, tActionTableSpecification* table = nullptr) {
    encoder.getScanningCommands(relayActions(actions), table, words, state, status);
    return hexOf(words);
  }

  std::string transition(iCommand& encoder,
                         tSwitchStateTransitionOptimizationType optimization = kOptimizationResetThenClose,
                         tSwitchStateTransition from = kTransitionFromKnownState) {
    encoder.getSwitchStateTransitionCommands(words, state, from, optimization, status);
    return hexOf(words);
  }

  tStatus2 status;
  tSwitchState state;
  tCommandWords words;  // handed to every call as the last one left it
  u32 result = 0;       // of the last immediate()
};

}  // namespace nRELVO100
