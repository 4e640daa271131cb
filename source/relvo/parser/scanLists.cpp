/*
 * Turns a scan list into terminal actions grouped by device, and separately collects the names of
 * the devices in a list. tScanListReader decides from the current token what comes next, and
 * tActionBuilder adds the actions. Both work on one tParseContext: the builder may move the
 * reading position past the end of a step, or back to its start for another reading, and the
 * reader goes on from there. The first device has to be found before anything else, because
 * actions need a group to go to. For kBreakAfterMake the repeated steps are written out as text
 * before the reading starts.
 */
#include <set>

#include "relvo/parser/countThenBuild.h"
#include "relvo/parser/repeats.h"
#include "relvo/parser/tActionBuilder.h"

namespace nRELVO100 {
namespace {

using namespace nParser;

// Several checks share a status, as this one does with kTildeAfterFirstDevice; the number tells
// them apart.
constexpr tFailure kTwoDevicesInARow{kStatusBadTokenAfterDevice, kUnit, 1164};
constexpr tFailure kBadTokenAmongDevices{kStatusMalformedDeviceName, kUnit, 1190};

constexpr tFailure kTildeInFirstRoute{kStatusBadTokenInRoute, kUnit, 1298};
constexpr tFailure kSecondTildeInFirstRoute{kStatusBadTokenInRoute, kUnit, 1315};
constexpr tFailure kNoFirstDevice{kStatusDeviceExpected, kUnit, 1347};
constexpr tFailure kTildeAfterFirstDevice{kStatusBadTokenAfterDevice, kUnit, 1387};
constexpr tFailure kSeparatorForEntry{kStatusMisplacedSeparator, kUnit, 1409};
constexpr tFailure kArrowForEntry{kStatusMisplacedArrow, kUnit, 1412};
constexpr tFailure kTildeInRoute{kStatusBadTokenInRoute, kUnit, 1417};
constexpr tFailure kNoEntryAfterTilde{kStatusTerminalExpected, kUnit, 1428};
constexpr tFailure kRangeInRoute{kStatusRangeInRoute, kUnit, 1453};
constexpr tPathFailures kPathFailures{{kStatusNoArrowInEntry, kUnit, 1471},
                                      {kStatusPathSpansDevices, kUnit, 1483},
                                      {kStatusTerminalExpected, kUnit, 1491}};
constexpr tFailure kAndAtEnd{kStatusListEndsWithSeparator, kUnit, 1528};
constexpr tFailure kArrowAfterPath{kStatusMisplacedArrow, kUnit, 1539};
constexpr tFailure kBadTokenAfterEntry{kStatusBadTokenAfterEntry, kUnit, 1561};
constexpr tFailure kEmptyGroup{kStatusTerminalExpected, kUnit, 1583};
constexpr tFailure kBadTokenAfterDevice{kStatusBadTokenAfterDevice, kUnit, 1602};
constexpr tFailure kNestedRoute{kStatusUnbalancedBrackets, kUnit, 1608};
constexpr tFailure kRouteNotOpened{kStatusUnbalancedBrackets, kUnit, 1619};
constexpr tFailure kRepeatInsideStep{kStatusRepeatDoesNotEndStep, kUnit, 1664};
constexpr tFailure kBadTokenForEntry{kStatusTerminalExpected, kUnit, 1720};
constexpr tFailure kRouteAfterFirstDevice{kStatusTerminalExpected, kUnit, 1729};
constexpr tFailure kRouteNotClosed{kStatusUnbalancedBrackets, kUnit, __LINE__};
constexpr tFailure kEmptyLastGroup{kStatusTerminalExpected, kUnit, 1740};

class tScanListReader {
 public:
  tScanListReader(tText text, nQVTQXA100::tBreakMode breakMode, tPass pass, tActionBuilder::tGroups& groups,
                  tStatus2& status)
      : context(text, status, pass), builder(context, groups, breakMode) {}

  void read() {
    for (;;) {
      // Asked on each turn, because removeStep can put back a state without a group when a step is
      // repeated zero times. readHead leaves its last token unhandled, so no further one is
      // fetched after it.
      if (builder.hasGroup()) {
        context.advanceToken();
      } else {
        readHead();
      }
      if (!context.isGood()) return;
      if (context.token.is(kEnd)) break;
      readItem();
      if (!context.isGood()) return;
    }
    if (context.inExplicitRoute) return context.report(kRouteNotClosed);
    builder.parseSaModifier(std::nullopt);  // a last step without its semicolon still sends its trigger
    if (!builder.groupHasActions()) context.report(kEmptyLastGroup);
  }

 private:
  // One "~" holds for a whole route, so this is asked for its hops and again at its closing
  // bracket.
  tParser::tPathEffect effect() const { return disconnectEntry ? tParser::kDisconnect : tParser::kConnect; }

  // [~] ['['] {<wft>} device. Ends on the first token that is still to be handled.
  void readHead() {
    // Assigned either way, so a "~" from an earlier head does not linger.
    disconnectEntry = context.advanceToken().is(kTilde);
    if (disconnectEntry) context.advanceToken();
    context.inExplicitRoute = context.token.is(kOpeningBracket);
    if (context.inExplicitRoute && context.advanceToken().is(kTilde)) {
      return context.reportToken(disconnectEntry ? kSecondTildeInFirstRoute : kTildeInFirstRoute);
    }

    // startGroup needs the device's name, which stands behind the waits. They are passed over once
    // to reach it, and this copy remembers where they began.
    const tCursor beforeDevice = context;
    while (context.token.is(kWft)) context.advanceToken();
    if (!context.token.is(kDevice)) return context.report(kNoFirstDevice);
    builder.startGroup(context.token.deviceName());

    // Now that the waits have a group to go to, the reading resumes at the first of them.
    if (beforeDevice.token.is(kWft)) {
      context.token = beforeDevice.token;
      context.position = beforeDevice.position;
      builder.parseWftModifier(context.token);
    }

    // Without waits this steps past the device. With waits it steps past the first one, and the
    // main loop then handles the others and meets the device itself.
    if (context.advanceToken().is(kOpeningBracket)) context.report(kRouteAfterFirstDevice);
    if (context.token.is(kTilde)) context.reportToken(kTildeAfterFirstDevice);
  }

  void readItem() {
    switch (context.token.code) {
      case kName:
      case kRange: return readEntry();
      case kTilde: return readTilde();
      case kDevice: return readDevice();
      case kOpeningBracket: return builder.openRoute(kNestedRoute);
      // The route is closed first, while the "~" flag that effect() reads is still set;
      // readAfterEntry may clear it.
      case kClosingBracket: builder.closeRoute(effect(), kRouteNotOpened); return readAfterEntry();
      case kSa:
      case kWft:
      case kRepeat:
      case kSemicolon: return readModifier();
      case kArrow: return context.report(kArrowForEntry);
      case kAnd:
      case kAndThen: return context.report(kSeparatorForEntry);
      default: return context.report(kBadTokenForEntry);
    }
  }

  // Just sets a flag for the entry or route that a later turn reads. A device may stand between
  // them, since readDevice leaves the flag alone.
  void readTilde() {
    if (context.inExplicitRoute) return context.reportToken(kTildeInRoute);
    if (!context.peek().is(kName, kRange, kDevice, kOpeningBracket)) context.report(kNoEntryAfterTilde);
    disconnectEntry = true;
  }

  void readDevice() {
    builder.changeDevice(kEmptyGroup);
    // A "[" or "~" has to stand before the device, not behind it.
    if (context.peek().is(kOpeningBracket, kTilde)) context.reportToken(kBadTokenAfterDevice);
  }

  // A trigger that does not begin the end of its step acts where it stands.
  void readModifier() {
    // finishScanStep succeeds only if the modifiers run in the order send, wait, repeat up to a
    // semicolon, each of them optional. With a wait, a send and then ";", the wait is added alone
    // below; on the next turn the send ends the step, which also adds a default wait. A bare
    // semicolon succeeds here, so what reaches the last line is a repeat without its semicolon.
    if (builder.finishScanStep()) return;
    if (context.token.is(kSa)) return builder.parseSaModifier(context.token);
    if (context.token.is(kWft)) return builder.parseWftModifier(context.token);
    context.reportToken(kRepeatInsideStep);
  }

  void readEntry() {
    if (context.inExplicitRoute && context.token.is(kRange)) return context.report(kRangeInRoute);
    // parsePathEntry takes both terminals from the context, so it must not run after a failed
    // read.
    if (!context.readPath(kPathFailures)) return;
    builder.parsePathEntry(effect(), true);
    readAfterEntry();
  }

  void readAfterEntry() {
    if (context.peek().is(kArrow)) {
      if (!context.inExplicitRoute) return context.report(kArrowAfterPath);
      context.advanceToken();
      // For A->B->C the position goes back to the start of B, so the next turn reads B->C as an
      // entry of its own.
      context.position = context.secondToken.text.data();  // the end of this hop is the start of the next
    } else if (context.token.is(kAnd, kAndThen)) {
      readSeparator();
    } else if (context.token.is(kDevice)) {
      // The entry after it would be taken for the route's next hop, wherever that entry begins.
      if (context.inExplicitRoute) context.reportToken(kBadTokenAfterEntry);
    } else if (!context.token.is(kEnd, kSemicolon, kClosingBracket, kRepeat, kSa, kWft)) {
      context.reportToken(kBadTokenAfterEntry);
    }
    // Inside a route the flag has to last until the closing bracket; elsewhere it covers a single
    // entry.
    if (!context.inExplicitRoute) disconnectEntry = false;
  }

  void readSeparator() {
    const bool settles = context.advanceToken().is(kAndThen);
    builder.addSeparatorAction(settles ? tAction::kSettle : tAction::kNoSettle);
    if (context.peek().is(kEnd) && !settles) context.report(kAndAtEnd);
    context.expectItemOrEndAfterSeparator();
  }

  // Has to stay declared before the builder, which is constructed with it: members are initialized
  // in the order of their declaration.
  tParseContext context;
  tActionBuilder builder;
  bool disconnectEntry = false;  // a "~" stands before the entry or route being read
};

}  // namespace

void tParser::parseScanListToTerminalActionsContainer(const tName& text, const nQVTQXA100::tBreakMode& breakMode,
                                                      std::vector<tDeviceTerminalActions>& groups,
                                                      tStatus2& status) const {
  countThenBuild(text, groups, status, [&](tPass pass, auto& output, tStatus2& outcome) {
    // Makes a new reader for the list, so the state of one pass does not reach another.
    const auto read = [&](tText list) { tScanListReader(list, breakMode, pass, output, outcome).read(); };
    if (breakMode != nQVTQXA100::kBreakAfterMake) return read(text);

    // Here a step breaks the one before it, so its first copy differs from the others and cannot serve as their model.
    const std::u16string expanded = expandRepeatsInText({text, outcome, pass}, text);
    // The reader works on views of `expanded`, which therefore has to live until the reading ends.
    // After a fatal failure the text may be empty or cut short and is not read.
    if (outcome.isNotFatal()) read(expanded);
  });
}

void tParser::getSwitchDeviceIDsFromScanList(const tName& text, tNames& deviceNames, tStatus2& status) const {
  guarded(status, [&] {
    tParseContext context(text, status);
    // The set finds duplicates, while deviceNames keeps the order of first appearance: devices B,
    // A, B give B, A. Nothing here empties deviceNames, so names found before a failure stay in
    // it.
    std::set<tName> seen;
    // afterDevice is updated after a `continue` too, so it describes the token directly before the
    // current one. Two devices are refused only when nothing stands between them, even if they are
    // the same.
    for (bool afterDevice = false; !context.advanceToken().is(kEnd); afterDevice = context.token.is(kDevice)) {
      if (context.token.is(kError)) return context.reportToken(kBadTokenAmongDevices, kUsageDevice);
      if (!context.token.is(kDevice)) continue;
      if (afterDevice) return context.reportToken(kTwoDevicesInARow);
      if (const auto [name, isNew] = seen.emplace(context.token.deviceName()); isNew) deviceNames.push_back(*name);
    }
  });
}

}  // namespace nRELVO100
