/*
 * Times reading the six-card 7323 switch state against the one-card state, and measures the heap
 * that the six-card state holds. Both go through read7323, which demands success.
 */
#include "frame/targets.h"
#include "support/brannetStates.h"

namespace nRELVO100 {
namespace {

std::unique_ptr<tSwitchState> read7323(u32 cards) {
  tStatus2 status;
  std::unique_ptr<tSwitchState> state = readBrannetState(k7323ProductId, cards, status);
  require(status);
  return state;
}

tTimeTarget::tWork reading7323(u32 cards) {
  return [cards](benchmark::State& state) {
    for (auto _ : state) read7323(cards);
  };
}

const tTimeTarget kReading{"reading the six-card 7323 files against the one-card files", 9, reading7323(6),
                           reading7323(1)};

const tHeapTarget kState{"the six-card 7323 switch state", 4 << 20, [] {
                           const std::ptrdiff_t before = heapInUse();
                           // The local keeps the state alive until heapInUse has been read again.
                           const std::unique_ptr<tSwitchState> state = read7323(6);
                           return heapInUse() - before;
                         }};

}  // namespace
}  // namespace nRELVO100
