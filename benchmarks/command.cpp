/*
 * Times how encoding a scan list into command words and working out its row timings grow with the
 * length of the list. The list is built as text, turned into relay actions and checked for length,
 * then a table says how many actions belong to each row. Both seeds read that table, and the
 * timing pass takes the words that the encoder has just filled.
 */
#include "frame/targets.h"
#include "relvo/command/encoderModels.h"
#include "relvo/command/tTestSwitch.h"
#include "relvo/command/timingModels.h"

namespace nRELVO100 {
namespace {

constexpr u32 kRelays = 256;
constexpr u32 kActionsPerRow = 10;

// Each row opens the three relays of the row before it and closes three more, all in different banks.
tRelayActions scanListOf(u32 rows) {
  const auto moves = [](const char* sign, u32 row) {
    std::string text;
    // Because 9 shares no factor with 256, a number comes back only after 256 steps. Row 0 opens
    // 0, 9 and 18 and closes 27, 36 and 45.
    for (u32 i = 0; i < 3; ++i) text += sign + std::to_string((row * 3 + i) * 9 % kRelays);
    return text;
  };
  std::string text;
  // One row makes ten actions: three opens, three closes, two &&, sa1 and wft1. This must stay
  // equal to kActionsPerRow.
  for (u32 row = 0; row < rows; ++row) text += moves(" -", row) + " &&" + moves(" +", row + 1) + " && sa1 wft1";
  return relayActions(text);
}

// A latching and a non-latching switch take different roads through the encoder, so each round has one of each.
tTimeTarget::tWork encodingAndTiming(u32 actionCount) {
  return [actionCount](benchmark::State& state) {
    const u32 rows = actionCount / kActionsPerRow;
    const tRelayActions actions = scanListOf(rows);
    require(actions.size() == actionCount, "the list has the stated length");

    tStatus2 status;
    tActionTableSpecification table;
    table.setNumberOfRows(rows, status);
    for (u32 row = 0; row < rows; ++row) table.setRelayActionCountForRow(row, kActionsPerRow, status);
    nCA2CommandSeeds::t6421Command encoder;
    nCA1And2CommandTimingSeeds::t6421CommandTiming timing;
    tTestSwitch device(firstRelays(kRelays));
    device.setSettlingTimes(5000, 5000);

    for (auto _ : state) {
      for (const u32 nonLatching : {0u, 1u}) {
        // Starting from reset relays, the three closed at the end come from this pass alone.
        device.relays().reset(status);
        device.state.getIsNonLatchingSwitchRef(status) = nonLatching;
        tCommandWords words;
        std::vector<f64> secondsPerRow;
        encoder.getScanningCommands(actions, &table, words, device.state, status);
        timing.getMaxExecuteTimes(nonLatching, table, secondsPerRow, words, device.timing(), status);
        require(status);
        require(device.relays().getClosedCount() == 3 && secondsPerRow.back() > 0, "the last row is encoded and timed");
      }
    }
  };
}

const tTimeTarget kCA2{"CA2 encoding and timing of 100,000 relay actions against 10,000", 15,
                       encodingAndTiming(100'000), encodingAndTiming(10'000)};

}  // namespace
}  // namespace nRELVO100
