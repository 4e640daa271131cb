/*
 * Times the parsing of long scan lists in three break modes, each against a list a tenth as long.
 * The text is built and converted once, outside the timed loop.
 */
#include "frame/targets.h"
#include "platform/text/utf8.h"
#include "relvo/parser/tParser.h"

namespace nRELVO100 {
namespace {

using nQVTQXA100::tBreakMode;

tTimeTarget::tWork parsingScanListOf(std::size_t steps, tBreakMode mode) {
  return [steps, mode](benchmark::State& state) {
    std::string list = "/Dev1/";
    // Channels repeat after 128 steps, so step 130 reads ch2->com0 <sa ttl0>;.
    for (std::size_t i = 0; i < steps; ++i) list += "ch" + std::to_string(i % 128) + "->com0 <sa ttl0>;\n";
    const tName text = nQVTQXS100::fromUTF8(list);

    for (auto _ : state) {
      tStatus2 status;
      std::vector<tParser::tDeviceTerminalActions> groups;
      tParser(status).parseScanListToTerminalActionsContainer(text, mode, groups, status);
      require(status);
      require(groups.at(0).terminalActions.size() >= 3 * steps, "every step is there");
    }
  };
}

// Targets cannot be copied, so the braces construct the result directly in the caller's variable,
// and the address registered by the constructor stays right.
tTimeTarget targetFor(const std::string& modeName, tBreakMode mode) {
  return {"parsing a scan list of 100,000 steps against one of 10,000, " + modeName, 15,
          parsingScanListOf(100'000, mode), parsingScanListOf(10'000, mode)};
}

const tTimeTarget kNoBreak = targetFor("no break", nQVTQXA100::kNoBreak);
const tTimeTarget kBreakBeforeMake = targetFor("break before make", nQVTQXA100::kBreakBeforeMake);
const tTimeTarget kBreakAfterMake = targetFor("break after make", nQVTQXA100::kBreakAfterMake);

}  // namespace
}  // namespace nRELVO100
