// The route search where its runs cannot keep up: a ladder of MUX commons with a bypass beside each stage and no free
// route, and a 1000x1000 matrix of routing channels on its last hub. The search may give up there, but soon, and in
// little memory.
#include <memory>

#include "frame/targets.h"
#include "relvo/pathManager/routeFamilies.h"
#include "sweep.h"

namespace nRELVO100 {
namespace {

using namespace nQVTQXA100;

constexpr int kStages = 8;
constexpr int kMatrixSize = 1000;

// Each switch made once. Line 7 is held.
tSmallSwitch& flood(bool rowsAreCommons) {
  static std::unique_ptr<tSmallSwitch> made[2];
  std::unique_ptr<tSmallSwitch>& model = made[rowsAreCommons];
  if (!model) {
    model = std::make_unique<tSmallSwitch>(floodTopology(kStages, kMatrixSize, rowsAreCommons));
    model->reservation.answers[7] = iAnalogBusReservation::kLineReserved;
  }
  return *model;
}

// No route is free, whether the search says so or gives up.
void findPathIn(tSmallSwitch& model) {
  tStatus2 status;
  tTerminalActions actions = terminalActions("a-b");
  tPathCapability capability{};
  tPathManager::findPath(actions, capability, model, model.reservation, status);
  if (status.getCode() != kStatusRouteSearchGaveUp) require(status);
  require(capability == kPathResourceInUse, "the capability is as expected");
}

tTimeTarget::tWork findingPath(bool rowsAreCommons) {
  return [=](benchmark::State& state) {
    tSmallSwitch& model = flood(rowsAreCommons);
    for (auto _ : state) findPathIn(model);
  };
}

tTimeTarget::tWork sweeping(bool rowsAreCommons) {
  return [=](benchmark::State& state) { searchBreadthFirst(state, flood(rowsAreCommons).matrix(), u"a", u"b", false); };
}

// Beyond the switch and what a first search has left in it.
tHeapTarget::tBytes heapOfFindingPath(bool rowsAreCommons) {
  return [=] {
    tSmallSwitch& model = flood(rowsAreCommons);
    findPathIn(model);
    const std::ptrdiff_t before = heapInUse();
    resetHeapPeak();
    findPathIn(model);
    return heapPeak() - before;
  };
}

const tTimeTarget kPlain{"findPath on the flood against a breadth-first sweep of it", 200, findingPath(false),
                         sweeping(false)};
const tHeapTarget kPlainHeap{"the heap that findPath takes on the flood", 64 << 20, heapOfFindingPath(false)};

const tTimeTarget kCommons{"findPath on the flood whose rows are MUX commons against the same", 200, findingPath(true),
                           sweeping(true)};
const tHeapTarget kCommonsHeap{"the heap that findPath takes on it", 64 << 20, heapOfFindingPath(true)};

}  // namespace
}  // namespace nRELVO100
