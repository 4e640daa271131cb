/*
 * Turns a list of connections into groups of path actions, one group for each stretch of text
 * under one device. The reader takes a token at a time: read deals with the start of the list,
 * then calls readItem until the end, and readAfterItem checks what may follow. The context holds
 * the tokens, the status and whether an explicit route in brackets is open, which decides if
 * arrows may be chained and commas are allowed. Each pass over the text uses a new reader.
 */
#include "relvo/parser/countThenBuild.h"
#include "relvo/parser/tActionBuilder.h"

namespace nRELVO100 {
namespace {

using namespace nParser;

constexpr tFailure kNoFirstDevice{kStatusDeviceExpected, kUnit, 618};
constexpr tPathFailures kRangeFailures{
    {kStatusNoArrowInEntry, kUnit, 646}, {kStatusPathSpansDevices, kUnit, 658}, {kStatusTerminalExpected, kUnit, 666}};
constexpr tPathFailures kPathFailures{{kStatusNoArrowInConnection, kUnit, 696},
                                      {kStatusPathSpansDevices, kUnit, 710},
                                      {kStatusTerminalExpected, kUnit, 718}};
constexpr tFailure kCommaInRoute{kStatusBadTokenInRoute, kUnit, 761};
constexpr tFailure kArrowAfterPath{kStatusBadTokenAfterTerminal, kUnit, 778};
constexpr tFailure kBadTokenAfterItem{kStatusBadTokenInConnectionList, kUnit, 794};
constexpr tFailure kEmptyGroup{kStatusTerminalExpected, kUnit, 809};
constexpr tFailure kBadTokenAfterDevice{kStatusBadTokenAfterDevice, kUnit, 831};
constexpr tFailure kNestedRoute{kStatusUnbalancedBrackets, kUnit, 838};
constexpr tFailure kRouteNotOpened{kStatusUnbalancedBrackets, kUnit, 849};
constexpr tFailure kBadTokenForItem{kStatusTerminalExpected, kUnit, 880};
constexpr tFailure kNoFirstTerminal{kStatusTerminalExpected, kUnit, 888};
constexpr tFailure kRouteNotClosed{kStatusUnbalancedBrackets, kUnit, 893};
constexpr tFailure kEmptyLastGroup{kStatusTerminalExpected, kUnit, 903};

class tConnectionListReader {
 public:
  tConnectionListReader(const tName& text, tParser::tPathEffect effect, tPass pass, tActionBuilder::tGroups& groups,
                        tStatus2& status)
      : context(text, status, pass), builder(context, groups, nQVTQXA100::kNoBreak), effect(effect) {}

  void read(bool deviceNameRequired) {
    // A bracket may stand before the first device, as in "[/Dev1/ch0->c0->r0]", so it is taken
    // first.
    context.inExplicitRoute = context.advanceToken().is(kOpeningBracket);
    if (context.inExplicitRoute) context.advanceToken();

    if (context.token.is(kDevice)) {
      builder.startGroup(context.token.deviceName());
      context.advanceToken();
    } else if (deviceNameRequired) {
      return context.report(kNoFirstDevice);
    } else {
      builder.startGroup({});
    }
    if (!context.token.isTerminal()) return context.report(kNoFirstTerminal);

    for (; context.isGood() && !context.token.is(kEnd); context.advanceToken()) readItem();
    if (context.inExplicitRoute) context.report(kRouteNotClosed);
    if (!builder.groupHasActions()) context.report(kEmptyLastGroup);
  }

 private:
  void readItem() {
    switch (context.token.code) {
      case kName:
        if (context.readPath(kPathFailures)) addPathAsWritten();
        return readAfterItem();
      case kRange:
        if (context.readPath(kRangeFailures)) builder.parsePathEntry(effect, false);
        return readAfterItem();
      case kDevice:
        builder.changeDevice(kEmptyGroup);
        // peek leaves the terminal for the next readItem. A device is no item itself, so
        // readAfterItem is not called here.
        if (!context.peek().isTerminal()) context.reportToken(kBadTokenAfterDevice);
        return;
      case kOpeningBracket: return builder.openRoute(kNestedRoute);
      case kClosingBracket: builder.closeRoute(effect, kRouteNotOpened); return readAfterItem();
      default: return context.report(kBadTokenForItem);
    }
  }

  // A range is expanded only in the first place of a path; in the second it is a name with a colon.
  void addPathAsWritten() { builder.addPath(effect, context.firstToken.text, context.secondToken.text); }

  void readAfterItem() {
    // In "[ch0->c0->r0]" the first arrow is read with the first path, and the second brings the
    // loop to add another. Outside brackets the second arrow is reported.
    while (context.peek().is(kArrow)) {
      if (!context.inExplicitRoute) return context.reportToken(kArrowAfterPath);
      context.advanceToken();
      if (!context.readSecondTerminal(kPathFailures)) return;
      addPathAsWritten();
    }

    if (context.token.is(kComma)) {
      if (context.inExplicitRoute) return context.reportToken(kCommaInRoute);
      context.advanceToken();
      builder.addSeparatorAction(tAction::kNoSettle);
      // A closing bracket is left to readItem, which closes the route there.
      context.expectItemAfterSeparator();
    } else if (!context.token.is(kEnd, kClosingBracket)) {
      context.reportToken(kBadTokenAfterItem);
    }
  }

  // Must stay declared before builder, which is constructed from it: members are initialised in
  // order of declaration.
  tParseContext context;
  tActionBuilder builder;
  const tParser::tPathEffect effect;
};

}  // namespace

void tParser::parseUserInputMultipleTerminals(const tName& text, tPathEffect effect,
                                              std::vector<tDeviceTerminalActions>& groups, u32 deviceNameRequired,
                                              tStatus2& status) const {
  countThenBuild(text, groups, status, [&](tPass pass, auto& output, tStatus2& outcome) {
    // A text with a range, such as "ch0:3->com0:3", is read twice by countThenBuild, first only to
    // count, and "ch0->r0" once. A new reader for each pass keeps the first from leaving a token
    // or an open route behind.
    tConnectionListReader(text, effect, pass, output, outcome).read(deviceNameRequired != 0);
  });
}

}  // namespace nRELVO100
