/*
 * Turns one list entry, whose two terminals stand in the context's firstToken and secondToken,
 * into connect or disconnect actions. parsePathEntry sends two names straight to addPathAction; a
 * range on one side goes to addRange, which calls addPathAction path by path. Paths that are to be
 * broken with their step are also recorded in stepPaths, which finishScanStep turns into breaks,
 * under kBreakAfterMake one step later. A range breaks its own earlier paths itself.
 */
#include "relvo/parser/memoryBlocks.h"
#include "relvo/parser/tActionBuilder.h"

namespace nRELVO100::nParser {
namespace {

using nQVTQXA100::kBreakAfterMake;
using nQVTQXA100::kBreakBeforeMake;

constexpr tFailure kFirstNameTooLong{kStatusTextTooLong, kUnit, 2859};
constexpr tFailure kSecondNameTooLong{kStatusTextTooLong, kUnit, 2864};
constexpr tFailure kTwoRanges{kStatusTwoRanges, kUnit, 4192};
constexpr tFailure kMisplacedRange{kStatusMisplacedRange, kUnit, 4464};
// __LINE__ ties this number to its place in the file, so lines added above change what is
// reported.
constexpr tFailure kRangeInRoute{kStatusRangeInRoute, kUnit, __LINE__};

template <std::size_t size>
void copyBoundedText(char16_t (&destination)[size], tText source) {
  // copy returns how many characters it wrote, at most size - 1, so the zero fits even when the
  // source is cut: 5 characters into an array of 4 leave 3 and the zero.
  destination[source.copy(destination, size - 1)] = 0;
}

}  // namespace

void tActionBuilder::parsePathEntry(tParser::tPathEffect effect, bool inScanList) {
  const tToken& first = context.firstToken;
  const tToken& second = context.secondToken;
  if (first.is(kRange) && second.is(kRange)) {
    context.reportToken(kTwoRanges, kUsageChannel);
  } else if (first.is(kName) && second.is(kName)) {
    addPathAction(effect, first.text, second.text, breaks(effect));
  } else if (const auto range = parseNameRange(context, first.is(kRange) ? first.text : second.text)) {
    addRange(*range, effect, inScanList);
  }
}

bool tActionBuilder::breaks(tParser::tPathEffect effect) const {
  return effect == tParser::kConnect && (breakMode == kBreakBeforeMake || breakMode == kBreakAfterMake);
}

void tActionBuilder::addPathAction(tParser::tPathEffect effect, tText first, tText second, bool breakWithStep) {
  if (!context.checkLength(first, kMaxNameLength, kFirstNameTooLong)) return;
  if (!context.checkLength(second, kMaxNameLength, kSecondNameTooLong)) return;

  if (breakWithStep && SmartMemoryBlockReserve(stepPaths, 1, context)) {
    tCompiledStepRecord& record = stepPaths.emplace_back();
    copyBoundedText(record.firstTerminal, first);
    copyBoundedText(record.secondTerminal, second);
    record.group = *currentGroup;
    record.isRouteHop = context.inExplicitRoute;
    // addBreakActions walks the hops of a route backwards and ends the route at this mark.
    record.startsRoute = context.inExplicitRoute && routeNames.empty();
  }
  addPath(effect, first, second);
  if (effect == tParser::kConnect) stepConnectsWithoutSa = true;
}

// In a connection list the paths are joined by "&". In a scan list each but the last is a whole step, with the
// modifiers that follow the entry; the last belongs to the step that the reader is about to end.
void tActionBuilder::addRange(const tNameRange& range, tParser::tPathEffect effect, bool inScanList) {
  const auto addPathAt = [&](u32 index, tParser::tPathEffect pathEffect, bool breakWithStep = false) {
    if (context.firstToken.is(kRange)) {
      addPathAction(pathEffect, range[index], context.secondToken.text, breakWithStep);
    } else {
      addPathAction(pathEffect, context.firstToken.text, range[index], breakWithStep);
    }
  };
  // Under kBreakAfterMake paths P0, P1, P2 become: connect P0; connect P1, settle, disconnect P0;
  // connect P2, settle, disconnect P1.
  const auto make = [&](u32 index, bool breakWithStep) {
    addPathAt(index, effect, breakWithStep);
    if (index > 0 && breakMode == kBreakAfterMake && breaks(effect)) {
      addSeparatorAction(tAction::kSettle);
      addPathAt(index - 1, tParser::kDisconnect);
    }
  };

  const bool settlesNext = context.peek().is(kAndThen);
  const std::optional<tStepModifiers> modifiers = parseStepModifiers(context);
  const u32 last = range.size() - 1;

  for (u32 index = 0; index < last && context.isGood(); ++index) {
    const u64 countBefore = actionCount;
    make(index, false);
    if (inScanList ? !modifiers : modifiers || settlesNext) return context.report(kMisplacedRange);

    if (inScanList) {
      // Happens once, after the first new path is made. addBreakActions empties the list, so
      // finishScanStep does not break those paths again.
      if (breakMode == kBreakAfterMake && index == 0) addBreakActions(previousStepPaths, modifiers->repeat.has_value());
      parseSaModifier(modifiers->sa);
      parseWftModifier(modifiers->wft);
      if (breakMode == kBreakBeforeMake && breaks(effect)) {
        addPathAt(index, tParser::kDisconnect);
        addSeparatorAction(tAction::kSettle);
      }
    } else if (context.inExplicitRoute) {
      return context.report(kRangeInRoute);
    } else {
      addSeparatorAction(tAction::kNoSettle);
    }

    // From the second on, every number takes as many actions.
    if (index == 1 && context.onlyCounts()) {
      // With 10 numbers last is 9. Index 0 has no path before it to break, so index 1 is the
      // model: 9 - 1 - 1 = 7 more like it, indexes 2 to 8, are skipped, and the last is made
      // below.
      skipActions((actionCount - countBefore) * (last - 1 - index));
      break;
    }
  }
  // Just this path is recorded for the step's end.
  make(last, breaks(effect));
}

}  // namespace nRELVO100::nParser
