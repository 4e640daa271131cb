/*
 * Adds up the time of a list of command words and reports it to the adaptor, with the costs of
 * relay words, power-downs and settling supplied by the subclass. run follows how full the drive
 * group is: relay words add to it, a power-down empties it and a delay returns it to its starting
 * fill. For latching relays with a limited group, that fill stays undetermined until the next
 * relay word.
 */
#include "relvo/command/tCATimingWalk.h"

#include <bit>

#include "relvo/command/caWords.h"

namespace nRELVO100 {
namespace {

using namespace nCAWords;

constexpr u32 kFillUndetermined = 0xFFFFFFFF;

constexpr bool isRelayWord(u32 word) { return operationOf(word) <= kOpLastRelayWord; }

constexpr u32 relayCountOf(u32 word) {
  return operationOf(word) == kOpCA1MaskBank ? 2 : static_cast<u32>(std::popcount(drivenRelays(word)));
}

}  // namespace

void tCATimingWalk::run(std::span<const u32> words, tActionTableSpecificationCommandTimingAdaptor& adaptor) {
  const bool startsEmpty = nonLatching || constants.maxRelaysPerGroup == kAnySize;
  const u32 fillAfterDelay = startsEmpty ? 0 : kFillUndetermined;
  const auto spend = [&](u32 time) {
    adaptor.addCommandTime(time, status);
    elapse(time);
  };

  relaysInGroup = fillAfterDelay;
  for (; !words.empty() && status.isNotFatal(); words = words.subspan(1)) {
    const u32 word = words.front();
    if (isRelayWord(word)) {
      // Must come before the sum below, which the marker value would wrap round.
      if (relaysInGroup == kFillUndetermined) relaysInGroup = getInitialGroupFill(words);
      const u32 count = relayCountOf(word);
      // On overflow the group is emptied during the call, and the count added afterwards starts
      // the new one. With 23 of 24 places taken, a word of 2 relays overflows and leaves 2 in the
      // group.
      adaptor.addCommandTime(getRelayCommandTime(word, relaysInGroup + count > constants.maxRelaysPerGroup), status);
      relaysInGroup += count;
    } else if (operationOf(word) == kOpWaitForTrigger) {
      spend(0);
    } else if (operationOf(word) == kOpTriggerOut) {
      spend(getAdvanceCompleteTime(timing, status));
    } else if (operationOf(word) == kOpDelay) {
      spend(operandOf(word) + getPendingSettleTime());
      relaysInGroup = fillAfterDelay;
    } else if (operationOf(word) == kOpPowerDown) {
      adaptor.addCommandTime(endGroup(), status);
    }
  }
}

// Nobody knows how many latching relays are still being driven, so assume the worst: just so many that the last relay
// before the next delay starts a group of its own.
u32 tCATimingWalk::getInitialGroupFill(std::span<const u32> words) const {
  const u32 groupSize = constants.maxRelaysPerGroup;
  u32 relays = 0;
  for (auto word = words.begin(); word != words.end() && operationOf(*word) != kOpDelay; ++word) {
    if (isRelayWord(*word)) relays += relayCountOf(*word);
  }
  // With groups of 24 and 30 relays ahead, the fill is 24 - 29 % 24 = 19: counted singly, 5 relays
  // complete the group, 24 fill the next and the last overflows. A lone relay gets a full group
  // and overflows at once. A size of 0 must not reach the remainder.
  return relays < 2 || groupSize == 0 ? groupSize : groupSize - (relays - 1) % groupSize;
}

}  // namespace nRELVO100
