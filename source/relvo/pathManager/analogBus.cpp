/*
 * Decides whether the analog bus lines of a hop or a channel can be used, by asking the
 * reservation about one line after another. The lines are collected first, since their number
 * helps to choose the mode that goes with the question. The hop check stops at the first obstacle,
 * while the channel report gathers the conflicting lines into one failure.
 */
#include "relvo/pathManager/failures.h"
#include "relvo/pathManager/tRouter.h"

namespace nRELVO100::nRouting {
namespace {

u32 modeFor(bool isShared, std::size_t lineCount, const tFailure& tooManyLines, tStatus2& status) {
  // Without sharing, any number of lines is exclusive. With sharing, one or two lines have a mode
  // and other counts fail; both callers ask only when there is at least one line.
  if (!isShared) return iAnalogBusReservation::kModeExclusive;
  if (lineCount == 1) return iAnalogBusReservation::kModeSharedOneLine;
  if (lineCount == 2) return iAnalogBusReservation::kModeSharedTwoLines;
  tooManyLines.record(status);
  return iAnalogBusReservation::kModeInvalid;
}

}  // namespace

// Of the relays that open as well as those that close, with repeats. None after a failure.
tRouter::tLines tRouter::getAnalogBusLines(const tRelayActions& actions, tStatus2& status) const {
  tLines lines;
  for (const tRelayAction& action : actions) {
    const tAnalogBusLines& relayLines = relays.getRelayInformationRef(action.relayName, status).analogBusLines;
    lines.insert(lines.end(), relayLines.begin(), relayLines.end());
  }
  if (status.isFatal()) lines.clear();
  return lines;
}

u32 tRouter::getReservationMode(const tName& a, const tName& b, std::size_t lineCount, tStatus2& status) const {
  // Sharing on either end is enough, and b is looked up only if a does not share.
  const bool isShared = dataOf(a, status).analogBusSharingEnable || dataOf(b, status).analogBusSharingEnable;
  return modeFor(isShared, lineCount, kHopSharesTooManyLines, status);
}

bool tRouter::isHopUsable(const tName& a, const tName& b, tStatus2& status) const {
  const tLines lines = getAnalogBusLines(directLists.getRelayActionsForConnect(a, b, status), status);
  for (const u32 line : lines) {
    const u32 answer = reservation.checkAnalogBusLine(line, getReservationMode(a, b, lines.size(), status), status);
    if (answer != iAnalogBusReservation::kLineUsable || status.isFatal()) return false;
  }
  // A hop without lines is usable. A failed lookup also leaves the list empty, so the status has
  // to tell the two apart.
  return status.isNotFatal();
}

// Records why the channel's own lines cannot be used, if they cannot.
void tRouter::reportAnalogBusConflicts(const tName& channel, tStatus2& status) const {
  const tSwitchChannelData& data = dataOf(channel, status);
  tLines lines;
  data.getAnalogBusLines(relays, lines, status);
  if (lines.empty()) return;

  const u32 mode = modeFor(data.analogBusSharingEnable, lines.size(), kChannelSharesTooManyLines, status);
  tDescription conflicts = describeChannel(channel);
  const tFailure* failure = nullptr;
  for (const u32 line : lines) {
    if (status.isFatal()) return;
    switch (reservation.checkAnalogBusLine(line, mode, status)) {
      // Goes on with the next line of the loop, so a usable line is not listed as a conflict.
      case iAnalogBusReservation::kLineUsable: continue;
      // A reserved line outranks a sharing conflict, whichever comes first. If one line has a
      // sharing conflict and the next is reserved, both are listed under kLinesReserved.
      case iAnalogBusReservation::kLineReserved: failure = &kLinesReserved; break;
      case iAnalogBusReservation::kLineSharingConflict: failure = failure ? failure : &kLinesNotShared; break;
      default: return kUnknownLineAnswer.record(status);
    }
    conflicts.add(kUsageAnalogBusLine, line);
  }
  if (failure) failure->record(conflicts, status);
}

}  // namespace nRELVO100::nRouting
