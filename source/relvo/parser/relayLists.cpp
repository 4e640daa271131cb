/*
 * Reads a list of relays into action records grouped by device. Both public methods run the same
 * tRelayListReader through countThenBuild and differ in record type, model record and failure
 * numbers. The reader collects records for the current device and moves them into groups when the
 * device changes or the list ends. Each call of the lambda makes a new reader, so no count or
 * record carries over from one pass to the next.
 */
#include <utility>

#include "relvo/parser/countThenBuild.h"
#include "relvo/parser/tNameRange.h"
#include "relvo/parser/tParser.h"

namespace nRELVO100 {
namespace {

using namespace nParser;

// The two kinds of relay list fail alike, but at sites of their own.
struct tRelayListLines {
  // Both tables below fill these fields by position, so a new order here has to be followed there.
  u32 noFirstDevice;
  u32 rangeWithLetter;
  u32 afterRange;
  u32 afterName;
  u32 afterDevice;
  u32 badToken;
  u32 noFirstRelay;
};

constexpr tRelayListLines kRelayLines{377, 404, 442, 468, 506, 514, 522};
constexpr tRelayListLines kRelayStateLines{966, 992, 1027, 1051, 1091, 1099, 1107};

// Collects a copy of the model record for each relay.
template <typename tGroup, typename tRecords>
class tRelayListReader {
 public:
  using tRecord = typename tRecords::value_type;

  tRelayListReader(const tName& text, tRecord model, const tRelayListLines& lines, tPass pass,
                   std::vector<tGroup>& groups, tStatus2& status)
      : context(text, status, pass), model(std::move(model)), lines(lines), groups(groups) {}

  void read(bool deviceNameRequired) {
    if (context.advanceToken().is(kDevice)) {
      context.deviceText = context.token.deviceName();
      context.advanceToken();
    } else if (deviceNameRequired) {
      context.report({kStatusDeviceExpected, kUnit, lines.noFirstDevice});
    }
    // With or without a device in front, the token now stands on what has to be the first relay.
    if (!context.token.isTerminal()) context.report({kStatusRelayExpected, kUnit, lines.noFirstRelay});

    // The loop itself advances, so readDevice and expectCommaOrEnd just peek at what follows;
    // taking the token there would make the loop skip it.
    for (; context.isGood() && !context.token.is(kEnd); context.advanceToken()) {
      switch (context.token.code) {
        case kComma: context.expectItemAfterSeparator(); break;
        case kDevice: readDevice(); break;
        case kName:
          if (countRelays(1)) addRelay(tName(context.token.text));
          expectCommaOrEnd(lines.afterName);
          break;
        case kRange:
          if (!addRange()) return;
          expectCommaOrEnd(lines.afterRange);
          break;
        default: refuseToken(lines.badToken);
      }
    }
    // No further device follows to close the last group.
    closeGroup();
  }

 private:
  void readDevice() {
    // The comparison is with the current device alone: devices A, A, B give two groups, but A, B,
    // A give three. The group has to be closed before deviceText changes, because closeGroup takes
    // the group's name from it.
    if (!context.namesCurrentDevice()) {
      closeGroup();
      context.deviceText = context.token.deviceName();
    }
    if (!context.peek().isTerminal()) context.report({kStatusRelayExpected, kUnit, lines.afterDevice});
  }

  bool addRange() {
    const std::optional<tNameRange> range = parseNameRange(context, context.token.text);
    if (range && !range->letter.empty()) refuseToken(lines.rangeWithLetter);
    if (!range || !countRelays(range->size())) return false;
    // The size of the whole range is checked before its first record is made. A counting pass
    // needs no more than that, so a long range costs it no records.
    if (context.onlyCounts()) return true;
    for (u32 index = 0; index < range->size(); ++index) addRelay((*range)[index]);
    return true;
  }

  // The check is on the running total: after 3 relays a range of 5 asks for 8.
  bool countRelays(u32 count) { return context.checkActionCount(relayCount += count); }
  void addRelay(tName name) { records.emplace_back(model).relayName = std::move(name); }

  void expectCommaOrEnd(u32 line) {
    if (!context.peek().is(kComma, kEnd)) refuseToken(line);
  }

  void refuseToken(u32 line) { context.reportToken({kStatusBadTokenInRelayList, kUnit, line}); }
  // The exchange moves the records out and leaves an empty container for the next device.
  void closeGroup() { groups.push_back({tName(context.deviceText), std::exchange(records, {})}); }

  tParseContext context;
  const tRecord model;
  const tRelayListLines& lines;
  std::vector<tGroup>& groups;
  tRecords records;  // of the current device
  u64 relayCount = 0;
};

}  // namespace

void tParser::parseUserInputRelays(const tName& text, tRelayEffect effect, std::vector<tDeviceRelayActions>& groups,
                                   u32 deviceNameRequired, tStatus2& status) const {
  countThenBuild(text, groups, status, [&](tPass pass, auto& output, tStatus2& outcome) {
    // An effect other than kOpen gives a close action. The empty name is filled in by addRelay,
    // copy by copy.
    const tRelayAction model(effect == kOpen ? tAction::kOpenRelay : tAction::kCloseRelay, {});
    tRelayListReader<tDeviceRelayActions, tRelayActions> reader(text, model, kRelayLines, pass, output, outcome);
    reader.read(deviceNameRequired != 0);
  });
}

void tParser::parseUserInputGetRelayState(const tName& text, std::vector<tDeviceRelayStateActions>& groups,
                                          u32 deviceNameRequired, tStatus2& status) const {
  countThenBuild(text, groups, status, [&](tPass pass, auto& output, tStatus2& outcome) {
    tRelayListReader<tDeviceRelayStateActions, tRelayStateActions> reader(text, {}, kRelayStateLines, pass, output,
                                                                          outcome);
    reader.read(deviceNameRequired != 0);
  });
}

}  // namespace nRELVO100
