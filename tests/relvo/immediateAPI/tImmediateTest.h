// The example rack behind the shared library, with scripted switches where a test adds them.
#pragma once

#include <functional>
#include <sstream>

#include "platform/driver/tDriverBroker.h"
#include "relvo/immediateAPI/immediateAPI.h"
#include "relvo/switchDriver/controlCodes.h"
#include "support/allocations.h"
#include "support/status.h"
#include "support/tRack.h"

using namespace nRELVO100;
using namespace nQVTQXA100;
using tBlock = nQVBROD100::iControlParameterBlock;
using nQVTQXS100::fromUTF8;
using nQVTQXS100::toUTF8;
using testing::ElementsAre;
using testing::IsEmpty;

// Answers for every scripted switch.
inline std::function<void(const tGUID& device, u32 code, tBlock& request, tBlock& reply, tStatus2& status)> script;

class tImmediateTest : public testing::Test {
 protected:
  void TearDown() override {
    nQVBROD120::tDriverBroker::stopAllDrivers(status);
    EXPECT_OK(status);
  }

  void addScriptedSwitches() const {
    rack.addClasses(R"({"name": "Scripted", "base": "PXI-6421", "productNumber": 1,
                        "driverClass": "nTest::tScriptedDriver", "initializerClass": ""})");
    rack.addObjects(R"({"name": "A", "class": "Scripted"}, {"name": "B", "class": "Scripted"})");
  }

  // The answer of a function whose last arguments are an output and the status.
  template <typename T, typename tFunction, typename... tArguments>
  T get(tFunction function, const tArguments&... arguments) {
    T answer{};
    function(arguments..., answer, status);
    return answer;
  }

  // The status of a call that is expected to fail.
  template <typename tFunction, typename... tArguments>
  static tStatus2 outcomeOf(tFunction function, tArguments&&... arguments) {
    tStatus2 outcome;
    function(arguments..., outcome);
    return outcome;
  }

  // With ", " between them.
  std::string closedRelays(const tName& device) {
    const tName names = get<tName>(getRelayNames, device);
    std::istringstream list(toUTF8(names));
    std::string closed;
    for (const u32 position : get<std::vector<u32>>(getMultipleRelayPositions, device + u"/" + names)) {
      std::string relay;
      std::getline(list >> std::ws, relay, ',');
      if (position == kRelayPositionClosed) closed += (closed.empty() ? "" : ", ") + relay;
    }
    return closed;
  }

  // Or the code of its failure.
  static std::string stringAttribute(const char* device, u32 attribute, const char* argument = nullptr) {
    tName answer = u"untouched";
    const i32 code = getSessionlessStringSwitchAttribute(device, attribute, argument, answer);
    EXPECT_EQ(answer == u"untouched", code != 0);
    return code == 0 ? toUTF8(answer) : std::to_string(code);
  }

  tRack rack;
  tStatus2 status;
};
