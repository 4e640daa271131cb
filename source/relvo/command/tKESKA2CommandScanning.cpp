// The scan grammar of the KESKA2 modules.
#include <algorithm>
#include <optional>

#include "common/status.h"
#include "relvo/command/actionWalk.h"
#include "relvo/command/keska2Words.h"
#include "relvo/command/tActionTableSpecification.h"
#include "relvo/command/tKESKA2Command.h"

namespace nRELVO100 {
namespace {

using namespace nKESKA2Words;

constexpr tReportingUnit kUnit{R"(.\source\relvo\command\tKESKA2Command)"};
constexpr tFailure kEmptyList{kStatusEmptyScanList, kUnit, __LINE__};
constexpr tFailure kNotAMultiplexer{kStatusTopologyCannotScan, kUnit, __LINE__};

constexpr u32 kChannelRelays = 32;
// Pairs are r and r + 16: relay 3 belongs with 19, and 19 with 3.
constexpr u32 kFourWireChannels = kChannelRelays / 2;

// The other relay of a four-wire pair.
constexpr u32 partnerOf(u32 id) { return id < kFourWireChannels ? id + kFourWireChannels : id - kFourWireChannels; }

enum class tWiring { kOneWire, kTwoWire, kFourWire };

// Matches the full topology name. No value means that the topology cannot scan, which scan turns
// into kStatusTopologyCannotScan.
std::optional<tWiring> wiringOf(const tName& topology) {
  static constexpr std::pair<const char16_t*, tWiring> kTopologies[] = {
      {u"3406/1-Wire 64x1 Mux", tWiring::kOneWire},  {u"3407/1-Wire 64x1 Mux", tWiring::kOneWire},
      {u"3406/2-Wire 32x1 Mux", tWiring::kTwoWire},  {u"3407/2-Wire 32x1 Mux", tWiring::kTwoWire},
      {u"3406/4-Wire 16x1 Mux", tWiring::kFourWire}, {u"3407/4-Wire 16x1 Mux", tWiring::kFourWire},
  };
  for (const auto& [name, wiring] : kTopologies) {
    if (topology == name) return wiring;
  }
  return std::nullopt;
}

}  // namespace

// One scanning call. Each state is named after the action that it takes, and its handler picks the state for the next
// action by looking at that action. So a state is only ever entered with an action of its own type.
class tKESKA2Command::tScanner {
 public:
  tScanner(tEntry& entry, tCommandWords& words, tSwitchState& state, tStatus2& status)
      : entry(entry), words(words), state(state), status(status) {}

  // Takes the actions one at a time: a handler writes the words for the action at position, looks
  // at the next one and names the state for it. A plain two-wire entry runs through kChannelClose,
  // kTrigger, kWaitAfterTrigger, kChannelOpen and kSeparator, and from there to a wait or the next
  // close.
  void scan(const tRelayActions& actions, tActionTableSpecification* table) {
    if (!topologyMode) {
      const tName& topology = state.getTopologyNameRef(status);
      kNotAMultiplexer.record(describeDevice(state.getDeviceGUID(status)).set(kUsageTopology, topology), status);
    }
    // Pointers, so that the reordering below leaves the caller's list as it is.
    for (const tRelayAction& action : actions) list.push_back(&action);
    if (topologyMode == tWiring::kOneWire) reorderOneWireEntries();
    // Catches the topology failure above and unknown names met while reordering, before firstState
    // reads the front of the list.
    if (status.isFatal()) return;

    tScanState current = firstState();
    tActionTableSpecificationCommandAdaptor adaptor(table, words);
    for (position = 0; position < list.size(); ++position) {
      // kStop has the same value as kWaitAfterTrigger, so it is the status test and the end of the
      // loop, not the state, that keep a handler from running after it.
      if (status.isNotFatal()) current = take(current);
      // Runs for each action, whether or not it wrote a word, and goes on after a failure.
      adaptor.relayActionDone(status);
    }
  }

 private:
  enum class tScanState {
    kWaitAfterTrigger,
    kTrigger,
    kDelay,
    kWaitBeforeEntry,
    kSeparator,
    kChannelOpen,
    kOneWire,
    kHLSelect,
    kChannelClose,
  };

  // What a handler gives when no action will follow: at the end of the list, and after a failure.
  static constexpr tScanState kStop{};

  tScanState take(tScanState current) {
    // clang-format off
    switch (current) {
      case tScanState::kWaitAfterTrigger: return takeWaitAfterTrigger();
      case tScanState::kTrigger:          return takeTrigger();
      case tScanState::kDelay:            return takeDelay();
      case tScanState::kWaitBeforeEntry:  return takeWaitBeforeEntry();
      case tScanState::kSeparator:        return takeSeparator();
      case tScanState::kChannelOpen:      return takeChannelOpen();
      case tScanState::kOneWire:          return takeOneWire();
      case tScanState::kHLSelect:         return takeHLSelect();
      case tScanState::kChannelClose:     return takeChannelClose();
    }
    // clang-format on
    return kStop;
  }

  // An open of "hlselect" that leads an entry goes behind the channel. The actions after it are looked up as relays
  // whatever their types, so a mark there is kStatusUnknownRelayName.
  void reorderOneWireEntries() {
    for (auto first = list.begin(); list.end() - first > 1 && status.isNotFatal();) {
      const bool opensHLSelect = first[0]->type == tAction::kOpenRelay && idOf(*first[0]) == hlselectId;
      const u32 second = opensHLSelect ? idOf(*first[1]) : tRelayInformation::kNoRelayID;
      const auto thirdIs = [&](u32 id) { return list.end() - first > 2 && idOf(*first[2]) == id; };
      if (second < kChannelRelays && thirdIs(oneWireId)) {
        // Turns "hlselect", channel, "1wire" into channel, "1wire", "hlselect".
        std::rotate(first, first + 1, first + 3);
        first += 3;
      } else if (second == oneWireId && thirdIs(cjtempId)) {
        // Turns "hlselect", "1wire", "cjtemp" into "cjtemp", "hlselect", "1wire".
        std::rotate(first, first + 2, first + 3);
        first += 3;
      } else {
        ++first;
      }
    }
  }

  tScanState firstState() {
    const tRelayAction& first = *list.front();
    if (first.type == tAction::kWaitForTrigger) return tScanState::kWaitBeforeEntry;
    // These opens may belong to an entry that an earlier list closed, or to none that is on
    // record; takeChannelOpen tells the two apart.
    if (first.type == tAction::kOpenRelay && isChannel(idOf(first))) return tScanState::kChannelOpen;
    return startEntry(first, kStatusRelayNotScannable);
  }

  // A channel must start with a close, while "hlselect" and "1wire" may move either way but need
  // the one-wire topology. The caller chooses the code for any other relay.
  tScanState startEntry(const tRelayAction& action, i32 codeForOtherRelay) {
    if (!movesRelay(action)) return fail(kStatusUnexpectedScanAction);
    const u32 id = idOf(action);
    if (isChannel(id)) return expect(action.type == tAction::kCloseRelay, tScanState::kChannelClose);
    if (id != hlselectId && id != oneWireId) return fail(codeForOtherRelay);
    return expect(topologyMode == tWiring::kOneWire, id == hlselectId ? tScanState::kHLSelect : tScanState::kOneWire);
  }

  tScanState takeWaitBeforeEntry() {
    words.push_back(kWaitForTrigger);
    if (atLastAction()) return kStop;
    // This is the one way into kDelay, so a delay without a wait right before it is refused.
    if (next().type == tAction::kDelay) return tScanState::kDelay;
    if (next().type == tAction::kWaitForTrigger) return tScanState::kWaitBeforeEntry;
    return startEntry(next(), kStatusUnexpectedScanAction);
  }

  // The word has no operand, so the first delay sets the length of all, unless the device has one already.
  tScanState takeDelay() {
    tTimingInfo& timing = state.getTimingInfoRef(status);
    if (timing.getScanConDelay(status) == tTimingInfo::kNotSet) timing.setScanConDelay(action().delay, status);
    words.push_back(kScanDelay);
    return atLastAction() ? kStop : startEntry(next(), kStatusUnexpectedScanAction);
  }

  tScanState takeChannelClose() {
    const u32 id = idOf(action());
    // Needed for the second relay of a pair, for which only the action type was checked
    // beforehand.
    if (!isChannel(id)) return fail(kStatusRelayNotScannable);
    if (atLastAction()) return fail(kStatusScanEndsInsideEntry);
    // The second relay of a pair must not overwrite the first, which it is compared with below.
    if (!entry.pairPending) {
      entry.entryChannelId = id;
      entry.channelState = tEntry::kClosed;
    }

    if (topologyMode == tWiring::kOneWire) {
      // The word needs both the channel and the position of "hlselect", so whichever comes last
      // writes it; takeHLSelect covers the other order. The check of "1wire" is shared with
      // takeOneWire in the same way.
      if (entry.hlselectState != tEntry::kUntouched) writeOneWireChannel(id);
      if (entry.oneWireState != tEntry::kUntouched) checkOneWireRelayFits(id);
      return continueOneWireEntry();
    }

    if (topologyMode == tWiring::kFourWire && entry.pairPending) {
      if (id != partnerOf(entry.entryChannelId)) return fail(kStatusUnexpectedScanAction);
      // Closing 3 and then 19 gives 19 % 16 = 3, and 19 then 3 gives 3 as well, so the order
      // within the pair does not matter. One word stands for both closes.
      words.push_back(kScanFourWireChannel | id % kFourWireChannels);
      entry.pairPending = false;
    } else if (hasPartner(id)) {
      entry.pairPending = true;
      return expect(next().type == tAction::kCloseRelay, tScanState::kChannelClose);
    } else {
      words.push_back(id == cjtempId ? kScanColdJunction : kScanChannel | id);
    }
    return expect(next().type == tAction::kSendTrigger, tScanState::kTrigger, kStatusScanEntryLacksTrigger);
  }

  tScanState takeOneWire() {
    if (atLastAction()) return fail(kStatusScanEndsInsideEntry);
    entry.oneWireState = stateAfter(action());
    if (entry.channelState == tEntry::kClosed) checkOneWireRelayFits(entry.entryChannelId);
    return continueOneWireEntry();
  }

  tScanState takeHLSelect() {
    if (atLastAction()) return fail(kStatusScanEndsInsideEntry);
    entry.hlselectState = stateAfter(action());
    if (entry.channelState == tEntry::kClosed) writeOneWireChannel(entry.entryChannelId);
    return continueOneWireEntry();
  }

  // The sensor is read with "hlselect" and "1wire" open; a one-wire channel needs "1wire" closed.
  void writeOneWireChannel(u32 id) {
    // Channel 5 is sent as 5 with "hlselect" open and as 5 + 32 = 37 with it closed.
    const bool upperHalf = entry.hlselectState == tEntry::kClosed;
    if (id != cjtempId) {
      words.push_back(kScanOneWireChannel | (upperHalf ? id + kChannelRelays : id));
    } else if (upperHalf) {
      // The returned state can be dropped: the failure is in status, and scan calls no further
      // handler once that is fatal.
      fail(kStatusUnexpectedScanAction);
    } else {
      words.push_back(kScanColdJunction);
    }
  }

  void checkOneWireRelayFits(u32 id) {
    if (entry.oneWireState != (id == cjtempId ? tEntry::kOpened : tEntry::kClosed)) fail(kStatusUnexpectedScanAction);
  }

  // The channel, "hlselect" and "1wire" come once each, in any order, and then the trigger.
  tScanState continueOneWireEntry() {
    // The callers have made sure that a next action exists. The flags refuse a relay that comes
    // twice, and a trigger before all three have come.
    const bool needsChannel = entry.channelState == tEntry::kUntouched;
    const bool needsHLSelect = entry.hlselectState == tEntry::kUntouched;
    const bool needsOneWire = entry.oneWireState == tEntry::kUntouched;
    if (next().type == tAction::kSendTrigger) {
      return expect(!needsChannel && !needsHLSelect && !needsOneWire, tScanState::kTrigger);
    }
    if (!movesRelay(next())) return fail(kStatusScanEntryLacksTrigger);
    const u32 id = idOf(next());
    if (id == hlselectId) return expect(needsHLSelect, tScanState::kHLSelect);
    if (id == oneWireId) return expect(needsOneWire, tScanState::kOneWire);
    return expect(needsChannel && isChannel(id) && next().type == tAction::kCloseRelay, tScanState::kChannelClose);
  }

  // The module sends the trigger of its own accord, so there is no word for it.
  tScanState takeTrigger() {
    if (atLastAction()) return fail(kStatusScanEndsInsideEntry);
    return expect(next().type == tAction::kWaitForTrigger, tScanState::kWaitAfterTrigger);
  }

  tScanState takeWaitAfterTrigger() {
    words.push_back(kWaitForTrigger);
    // The closed channel stays recorded in entry, for the opens that may lead the next list.
    if (atLastAction()) return kStop;
    return expect(next().type == tAction::kOpenRelay, tScanState::kChannelOpen, kStatusScanEntryNotOpened);
  }

  tScanState takeChannelOpen() {
    const u32 id = idOf(action());
    if (!isChannel(id)) return fail(kStatusUnexpectedScanAction);
    if (atLastAction()) return fail(kStatusScanEndsInsideEntry);

    // A pending pair makes this its second open, which must directly follow that of its partner.
    // The position test also keeps the index from wrapping below zero.
    if (entry.pairPending) {
      // A pair that an earlier list left pending has no first relay in this one.
      if (position == 0 || idOf(*list[position - 1]) != partnerOf(id)) return fail(kStatusUnexpectedScanAction);
      entry.reset();
      return endEntry();
    }

    // Without a recorded close, any channel may be opened. With one, it must be that channel,
    // though a four-wire pair may open from either end: after closes of 3 and 19, opening 19 first
    // is accepted because its partner is 3.
    const bool hasClosed = entry.channelState == tEntry::kClosed;
    const u32 closedId = entry.entryChannelId;
    if (hasClosed && id != closedId && !(topologyMode == tWiring::kFourWire && closedId == partnerOf(id))) {
      return fail(kStatusScanEntryNotOpened);
    }
    if (hasPartner(id)) {
      entry.pairPending = true;
      return expect(next().type == tAction::kOpenRelay, tScanState::kChannelOpen);
    }
    // Marks the channel, "hlselect" and "1wire" as untouched, so the next one-wire entry must name
    // all three again.
    if (hasClosed) entry.reset();
    return endEntry();
  }

  // The separator is missing because of the break mode, most likely, so the code depends on that.
  tScanState endEntry() {
    // takeChannelOpen has ruled out the end of the list, so there is a next action.
    const tAction::tType type = next().type;
    if (type == tAction::kSettle || type == tAction::kNoSettle) return tScanState::kSeparator;
    const nQVTQXA100::tBreakMode breakMode = state.getBreakMode(status);
    if (breakMode == nQVTQXA100::kNoBreak) return fail(kStatusScanEntryLacksSeparator);
    if (breakMode != nQVTQXA100::kBreakBeforeMake) return fail(kStatusBreakModeCannotScan);
    if (type == tAction::kWaitForTrigger) return fail(kStatusWaitAfterScanEntryOpens);
    if (type == tAction::kSendTrigger) return fail(kStatusTriggerAfterScanEntryOpens);
    return fail(kStatusUnexpectedScanAction);
  }

  tScanState takeSeparator() {
    // The same word serves kSettle and kNoSettle.
    words.push_back(kLatch);
    if (atLastAction()) return kStop;
    if (next().type == tAction::kWaitForTrigger) return tScanState::kWaitBeforeEntry;
    return startEntry(next(), kStatusRelayNotScannable);
  }

  const tRelayAction& action() const { return *list[position]; }
  // Valid only while atLastAction() is false; the index is not checked here.
  const tRelayAction& next() const { return *list[position + 1]; }
  bool atLastAction() const { return position + 1 == list.size(); }

  u32 idOf(const tRelayAction& relayAction) { return relayIDOf(relayAction.relayName, state, status); }
  bool isChannel(u32 id) const { return id < kChannelRelays || id == cjtempId; }
  bool hasPartner(u32 id) const { return topologyMode == tWiring::kFourWire && id != cjtempId; }

  static tEntry::tState stateAfter(const tAction& relayAction) {
    return relayAction.type == tAction::kCloseRelay ? tEntry::kClosed : tEntry::kOpened;
  }

  // The default line is evaluated at the call, so a failure carries the line of the handler that
  // refused the action, not that of this helper.
  tScanState expect(bool allowed, tScanState following, i32 code = kStatusUnexpectedScanAction,
                    u32 line = __builtin_LINE()) {
    return allowed ? following : fail(code, line);
  }

  tScanState fail(i32 code, u32 line = __builtin_LINE()) {
    const tFailure failure{code, kUnit, line};
    // These two codes are recorded without the device; the others describe it.
    const bool bare = code == kStatusUnexpectedScanAction || code == kStatusBreakModeCannotScan;
    bare ? failure.record(status) : failure.record(describeDevice(state.getDeviceGUID(status)), status);
    return kStop;
  }

  // Refers to the encoder's own entry, which is how progress survives from one scan list to the
  // next.
  tEntry& entry;
  tCommandWords& words;
  tSwitchState& state;
  tStatus2& status;

  // Members are initialised in the order of declaration, and these initialisers use state and
  // status, so they must stay below them. The names are looked up once per scan.
  const u32 hlselectId = relayIDOf(kHLSelectRelay, state, status);
  const u32 cjtempId = relayIDOf(kColdJunctionRelay, state, status);
  const u32 oneWireId = relayIDOf(kOneWireRelay, state, status);
  const std::optional<tWiring> topologyMode = wiringOf(state.getTopologyNameRef(status));

  std::vector<const tRelayAction*> list;
  std::size_t position = 0;
};

void tKESKA2Command::getScanningCommands(const tRelayActions& actions, tActionTableSpecification* table,
                                         tCommandWords& words, tSwitchState& state, tStatus2& status) {
  // Recorded before the scanner is built, because an empty list has no first action to pick a
  // state from.
  if (actions.empty()) kEmptyList.record(status);
  guarded(status, [&] { tScanner(entry, words, state, status).scan(actions, table); });
}

}  // namespace nRELVO100
