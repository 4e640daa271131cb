#include "frame/targets.h"
#include "platform/driver/tDriverBroker.h"
#include "platform/objects/tClass.h"
#include "relvo/connectionState/iCommand.h"
#include "relvo/connectionState/tSwitchState.h"
#include "relvo/immediateAPI/immediateAPI.h"
#include "relvo/pathManager/tPathManager.h"
#include "relvo/switchDriver/iImmediateModeClient.h"
#include "support/tRack.h"

namespace nRELVO100 {
namespace {

using namespace nQVBROD120;
using namespace nQVVANT100;

struct tNoAnalogBus : iAnalogBusReservation {
  u32 needsReservationLock(tStatus2&) override { return 0; }
  void acquireReservationLock(tStatus2&) override {}
  void releaseReservationLock(tStatus2&) override {}
  void reserveAnalogBusLine(u32, u32, tStatus2&) override {}
  void releaseAnalogBusLine(u32, tStatus2&) override {}
  u32 checkAnalogBusLine(u32, u32, tStatus2&) override { return kLineUsable; }
  void releaseAllAnalogBusLines(tStatus2&) override {}
};

// Connects two channels of Matrix1 and disconnects them again, in either way.
class tPairs {
 public:
  tPairs(const tName& from, const tName& to) : from(from), to(to), terminal(tName(u"/Matrix1/") + from) {
    static const tRack rack;
    const auto client =
        adoptAs<iDriverClient>(tDriverBroker::createDriverClient(rack.guidOf(u"Matrix1"), "", status), status);
    require(status);
    objectCast<iImmediateModeClient>(client->queryInterface(iImmediateModeClient::staticGetClass(), status))
        ->getSwitchState(state, status);
    require(status);
  }

  void throughTheAPI() {
    connectSingle(terminal, to, 0, status);
    disconnectSingle(terminal, to, 0, status);
    require(status);
  }

  void directly() {
    for (const tAction::tType type : {tAction::kConnectPath, tAction::kDisconnectPath}) {
      tTerminalActions request;
      request.emplace_back(type, from, to);
      tRelayActions relayActions;
      tCommandWords words;
      tPathManager::getRelayActions(request, relayActions, state, bus, status);
      encoder->getImmediateCommands(relayActions, words, state, /*counted=*/0, status);
      require(status);
      require(!words.empty(), "a relay moves");
    }
  }

 private:
  const tName from;
  const tName to;
  const tName terminal;

  tStatus2 status;
  tSwitchState state{"nRELVO100::tRegisterBasedRelayState", status};
  std::unique_ptr<iCommand> encoder = createByName<iCommand>("nRELVO100::nCA2CommandSeeds::t6407Command", status);
  tNoAnalogBus bus;
};

tTimeTarget::tWork repeating(void (tPairs::*pair)(), const tName& from, const tName& to) {
  return [=](benchmark::State& state) {
    tPairs pairs(from, to);
    for (auto _ : state) (pairs.*pair)();
  };
}

tHeapTarget::tBytes heapAfter(int count) {
  return [count] {
    tPairs pairs(u"c0", u"c5");
    for (int i = 0; i < count; ++i) pairs.throughTheAPI();
    return heapInUse();
  };
}

const tTimeTarget kCrosspoint{"connectSingle and disconnectSingle of a row and a column against the direct requests", 4,
                              repeating(&tPairs::throughTheAPI, u"r0", u"c5"),
                              repeating(&tPairs::directly, u"r0", u"c5")};

const tTimeTarget kRoute{"connectSingle and disconnectSingle of two columns against the direct requests", 4,
                         repeating(&tPairs::throughTheAPI, u"c0", u"c5"), repeating(&tPairs::directly, u"c0", u"c5")};

const tHeapTarget kHeap{"the heap after 100,000 such pairs against 1,000", heapAfter(1'000), heapAfter(100'000)};

}  // namespace
}  // namespace nRELVO100
