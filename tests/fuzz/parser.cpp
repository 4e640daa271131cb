// Gives a UTF-8 text to every entry operation of the parser, and what they yield to the writers.
#include <algorithm>
#include <set>

#include "platform/text/utf8.h"
#include "relvo/parser/tParser.h"
#include "target.h"

namespace {

using namespace nRELVO100;
using tGroups = std::vector<tParser::tDeviceTerminalActions>;

// Ranges and repeats that are long but allowed only take time. Those beyond the limit stay in: they must end at once.
bool isSlow(std::string_view text) {
  // Collects every run of digits in the text, with 0 as a partner for a lone number, and looks for
  // two numbers that lie more than 12 but at most kMaxActions apart, wherever they stand. "ch0:5"
  // gives {0, 5}, where nothing exceeds 12, so it is not slow.
  std::set<u64> numbers{0};
  u64 number = 0;
  // The added space ends a number that stands last in the text, which would otherwise never be
  // inserted.
  for (const char c : std::string(text) + ' ') {
    const bool isDigit = c >= '0' && c <= '9';
    if (!isDigit) numbers.insert(number);
    // The cap keeps a long run of digits from wrapping round to a small number: at most UINT32_MAX
    // * 10 + 9 is formed, which fits in a u64.
    number = isDigit ? std::min<u64>(number * 10 + (c - '0'), UINT32_MAX) : 0;
  }
  return std::any_of(numbers.begin(), numbers.end(), [&](u64 low) {
    // The first number past low + 12 is the nearest one, so if it is too far away the later ones
    // are too.
    const auto high = numbers.upper_bound(low + 12);
    return high != numbers.end() && *high - low <= tParser::kMaxActions;
  });
}

// Runs one parse with a fresh output and status. Warnings keep the output; a fatal status drops it
// for an empty one, so callers never look at half-filled results.
template <typename tOutput, typename tParse>
tOutput outputOf(tParse parse) {
  tOutput output;
  tStatus2 status;
  parse(output, status);
  if (status.isNotFatal()) return output;
  require(status.getCode() == kStatusOutOfMemory || status.getDescription(), "a mistake in the text is described");
  return {};
}

// Groups from a failed parse arrive here as an empty container, so the writer has to accept that
// as well.
void checkActions(const tParser& parser, const tGroups& groups) {
  for (const auto& group : groups) {
    require(!group.terminalActions.empty(), "no group is empty");
    for (const tTerminalAction& action : group.terminalActions) {
      const bool isPath = action.type == tAction::kConnectPath || action.type == tAction::kDisconnectPath;
      require(isPath == (!action.firstTerminal.empty() && !action.secondTerminal.empty()), "a path has two ends");
      // Relies on the order of tAction: every route type must come at or after kConnectRoute, and
      // every other type before it.
      require((action.type >= tAction::kConnectRoute) == (action.routeTerminals.size() >= 2), "a route has a hop");
    }
  }
  tStatus2 status;
  tName text;
  parser.getExpandedScanList(groups, text, status);
  require(parser.terminalActionsContainerToScanList(groups, text, status), "what was parsed can be written");
}

}  // namespace

void fuzzOne(std::string_view input) {
  if (isSlow(input)) return;
  const tName text = nQVTQXS100::fromUTF8(input);
  // The flag comes from the input's length, so both values are tried while the whole input remains
  // text: 7 bytes give 1, 8 give 0.
  const u32 required = input.size() % 2;
  tStatus2 constructed;
  const tParser parser(constructed);

  outputOf<tParser::tDeviceTerminalName>(
      [&](auto& out, tStatus2& status) { parser.parseUserInputTerminal(text, out, required, status); });
  outputOf<tParser::tDeviceTerminalActions>([&](auto& out, tStatus2& status) {
    // The cut ignores the text's meaning: "ch0ch1" gives "ch0" and "ch1", and 7 units are split
    // into 3 and 4.
    const std::size_t half = text.size() / 2;
    parser.parseUserInputTwoTerminals(text.substr(0, half), text.substr(half), tParser::kConnect, out, required,
                                      status);
  });
  outputOf<std::vector<tParser::tDeviceRelayActions>>(
      [&](auto& out, tStatus2& status) { parser.parseUserInputRelays(text, tParser::kOpen, out, required, status); });
  outputOf<std::vector<tParser::tDeviceRelayStateActions>>(
      [&](auto& out, tStatus2& status) { parser.parseUserInputGetRelayState(text, out, required, status); });
  outputOf<tNames>([&](auto& out, tStatus2& status) { parser.getSwitchDeviceIDsFromScanList(text, out, status); });

  checkActions(parser, outputOf<tGroups>([&](auto& out, tStatus2& status) {
                 parser.parseUserInputMultipleTerminals(text, tParser::kConnect, out, required, status);
               }));
  for (const auto mode : {nQVTQXA100::kNoBreak, nQVTQXA100::kBreakBeforeMake, nQVTQXA100::kBreakAfterMake}) {
    checkActions(parser, outputOf<tGroups>([&](auto& out, tStatus2& status) {
                   parser.parseScanListToTerminalActionsContainer(text, mode, out, status);
                 }));
  }
}
