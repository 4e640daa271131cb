#include "frame/targets.h"
#include "relvo/pathManager/tPathManager.h"
#include "support/brannetStates.h"

namespace nRELVO100 {
namespace {

using namespace nQVTQXA100;

// On the first card and on the last.
const tName kFrom = u"c0";
const tName kTo = u"c131";

// Another device holds either every line or none.
class tFixedReservation : public iAnalogBusReservation {
 public:
  explicit tFixedReservation(u32 answer) : answer(answer) {}

  u32 needsReservationLock(tStatus2&) override { return 0; }
  void acquireReservationLock(tStatus2&) override {}
  void releaseReservationLock(tStatus2&) override {}
  void reserveAnalogBusLine(u32, u32, tStatus2&) override {}
  void releaseAnalogBusLine(u32, tStatus2&) override {}
  u32 checkAnalogBusLine(u32, u32, tStatus2&) override { return answer; }
  void releaseAllAnalogBusLines(tStatus2&) override {}

 private:
  u32 answer;
};

// Six 7323 cards whose rows and bus channels serve for routing, as do that many columns of the first card.
std::unique_ptr<tSwitchState> makeSwitch(std::size_t routingColumns) {
  tStatus2 status;
  std::unique_ptr<tSwitchState> state = readBrannetState(k7323ProductId, 6, status);
  require(status);

  const tConnectionStateMatrix& matrix = state->getConnectionStateMatrixRef(status);
  for (const tName& name : matrix.getChannelNames()) {
    tSwitchChannelData& data = state->getSwitchChannelsRef(status).getSwitchChannelDataRef(name, status);
    const bool isRoutingColumn = name.size() == 2 && name != kFrom && std::size_t(name[1] - u'0') <= routingColumns;
    if (data.reservedForRouting || data.shareable || isRoutingColumn) {
      data.setUsage(name, matrix, kChannelReservedForRouting, status);
    }
  }
  require(status);
  return state;
}

tSwitchState& switchWith(bool routingColumns) {
  static const std::unique_ptr<tSwitchState> kSwitches[] = {makeSwitch(0), makeSwitch(8)};
  return *kSwitches[routingColumns];
}

tTimeTarget::tWork findingPath(bool routingColumns, u32 lineAnswer, tPathCapability expected) {
  return [=](benchmark::State& state) {
    tSwitchState& model = switchWith(routingColumns);
    tFixedReservation reservation(lineAnswer);
    for (auto _ : state) {
      tStatus2 status;
      tTerminalActions actions{{tAction::kConnectPath, kFrom, kTo}};
      tPathCapability capability{};
      tPathManager::findPath(actions, capability, model, reservation, status);
      require(status);
      require(capability == expected, "the capability is as expected");
    }
  };
}

// It stops at the target, and knows nothing of names, usages, MUXes or bus lines.
void searchingBreadthFirst(benchmark::State& state) {
  tStatus2 status;
  const tConnectionStateMatrix& matrix = switchWith(false).getConnectionStateMatrixRef(status);
  const u32 from = matrix.findChannel(kFrom).value();
  const u32 to = matrix.findChannel(kTo).value();
  for (auto _ : state) {
    std::vector<u8> reached(matrix.getChannelNames().size());
    std::vector<u32> queue{from};
    reached[from] = true;
    for (std::size_t head = 0; head < queue.size() && !reached[to]; ++head) {
      const std::span<const u8> cells = matrix.getRow(queue[head]);
      for (u32 next = 0; next < cells.size(); ++next) {
        if (cells[next] & tConnectionStateMatrix::kNoDirectConnection || reached[next]) continue;
        reached[next] = true;
        queue.push_back(next);
      }
    }
    require(reached[to], "the search reaches the target");
  }
}

const tTimeTarget kFreeRoute{"findPath across six 7323 cards against a breadth-first search", 10,
                             findingPath(false, iAnalogBusReservation::kLineUsable, kPathAvailable),
                             searchingBreadthFirst};

const tTimeTarget kNoFreeRoute{"findPath with eight routing columns and no free route against the same", 10,
                               findingPath(true, iAnalogBusReservation::kLineReserved, kPathResourceInUse),
                               searchingBreadthFirst};

}  // namespace
}  // namespace nRELVO100
