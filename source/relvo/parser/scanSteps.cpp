#include <algorithm>
#include <utility>

#include "relvo/parser/memoryBlocks.h"
#include "relvo/parser/repeats.h"
#include "relvo/parser/tActionBuilder.h"
#include "relvo/parser/triggerNames.h"

namespace nRELVO100::nParser {
namespace {

using nQVTQXA100::kBreakAfterMake;
using nQVTQXA100::kBreakBeforeMake;

constexpr tFailure kSaInRoute{kStatusBadTokenInRoute, kUnit, 2983};
constexpr tFailure kWftInRoute{kStatusBadTokenInRoute, kUnit, 3023};
constexpr tFailure kUnknownSaTrigger{kStatusUnknownTrigger, kUnit, 3064};
constexpr tFailure kUnknownWftTrigger{kStatusUnknownTrigger, kUnit, 3146};

}  // namespace

std::optional<tStepModifiers> parseStepModifiers(const tParseContext& context) {
  tToken token = context.token;
  const char16_t* position = context.position;
  const auto accept = [&](tTokenCode code) {
    return token.is(code) ? std::optional(std::exchange(token, getNextToken(position, context.textEnd))) : std::nullopt;
  };
  const tStepModifiers modifiers{accept(kSa), accept(kWft), accept(kRepeat), position};
  return token.is(kSemicolon) ? std::optional(modifiers) : std::nullopt;
}

void tActionBuilder::addSaAction(u32 triggerLineID) {
  addMark(tAction(tAction::kSendTrigger, triggerLineID), *currentGroup, kSaInRoute);
  stepConnectsWithoutSa = false;
}

void tActionBuilder::addWftAction(u32 triggerLineID) {
  addMark(tAction(tAction::kWaitForTrigger, triggerLineID), *currentGroup, kWftInRoute);
}

void tActionBuilder::parseSaModifier(const std::optional<tToken>& modifier) {
  if (!modifier && !stepConnectsWithoutSa) return;
  if (!modifier || modifier->text.empty()) return addSaAction(defaultSaTriggerLineID);
  if (const auto id = getSaTriggerID(modifier->text)) return addSaAction(*id);
  context.reportText(kUnknownSaTrigger, modifier->text, kUsageTriggerName);
}

void tActionBuilder::parseWftModifier(const std::optional<tToken>& modifier) {
  if (!modifier || modifier->text.empty()) return addWftAction(defaultWftTriggerLineID);
  if (const auto id = getWftTriggerID(modifier->text)) return addWftAction(*id);
  context.reportText(kUnknownWftTrigger, modifier->text, kUsageTriggerName);
}

bool tActionBuilder::finishScanStep() {
  const std::optional<tStepModifiers> modifiers = parseStepModifiers(context);
  if (!modifiers) return false;
  context.position = modifiers->end;
  const bool repeated = modifiers->repeat.has_value();

  if (breakMode == kBreakAfterMake) {
    addBreakActions(previousStepPaths, repeated);
    stepPaths.swap(previousStepPaths);
  }
  parseSaModifier(modifiers->sa);
  parseWftModifier(modifiers->wft);
  if (breakMode == kBreakBeforeMake) addBreakActions(stepPaths, repeated);
  if (repeated) applyRepeat(modifiers->repeat->text);
  stepStart = markStepStart();
  return true;
}

tActionBuilder::tStepStart tActionBuilder::markStepStart() const {
  const std::size_t groupSize = hasGroup() ? groups[*currentGroup].terminalActions.size() : 0;
  return {context, context.deviceText, currentGroup, groupSize, groups.size(), actionCount, skippedCount};
}

// Disconnects the paths, the last one first. The hops of a route make one action, which runs backwards. Between them
// goes a separator, as between the paths of a step: under kBreakAfterMake one before each, the first in each group
// being "&&", so that every device lets what this step has made settle before it breaks anything.
void tActionBuilder::addBreakActions(tPaths& paths, bool repeated) {
  if (paths.empty() || !context.isGood()) return;

  std::size_t group = *currentGroup;
  std::vector<std::size_t> brokenGroups;
  for (auto path = paths.rbegin(); path != paths.rend();) {
    const bool isFirst = path == paths.rbegin();
    group = groupForBreak(*path, group);
    const bool firstInGroup = std::find(brokenGroups.begin(), brokenGroups.end(), group) == brokenGroups.end();
    if (firstInGroup) brokenGroups.push_back(group);
    if (breakMode == kBreakAfterMake && (!isFirst || endsWithPath())) {
      addSeparatorAction(firstInGroup ? tAction::kSettle : tAction::kNoSettle, group);
    }

    if (path->isRouteHop) {
      tNames route{path->secondTerminal};
      do {
        route.emplace_back(path->firstTerminal);
      } while (!path++->startsRoute && path != paths.rend());
      addAction({tAction::kDisconnectRoute, std::move(route)}, group);
    } else {
      addAction({tAction::kDisconnectPath, path->firstTerminal, path->secondTerminal}, group);
      ++path;
    }
    if (breakMode == kBreakBeforeMake && path != paths.rend()) addSeparatorAction(tAction::kNoSettle, group);
  }
  SmartMemoryBlockFree(paths);

  if (breakMode == kBreakBeforeMake && (repeated ? stepStartsWithPath : context.peek().startsItemOrIsEnd())) {
    addSeparatorAction(tAction::kSettle, group);
  }
}

// The group of the break before, if that is of the path's device. The current device never gets a new group: what it
// does next goes to its current one, and would then come before these breaks.
std::size_t tActionBuilder::groupForBreak(const tCompiledStepRecord& path, std::size_t group) {
  const tName& device = groups[path.group].deviceName;
  if (device == groups[group].deviceName) return group;
  if (device == groups[*currentGroup].deviceName) return *currentGroup;
  groups.push_back({device, {}});
  return groups.size() - 1;
}

// A step within one group is copied. One that spans groups is read again, as if it were written out: where its entries
// and breaks go depends on the device that is current when it begins.
void tActionBuilder::applyRepeat(tText value) {
  const std::optional<u64> count = parseRepeatCount(context, value);
  if (!count) return;
  const std::size_t stepSize = actionCount - stepStart.actionCount;
  const bool spansGroups = stepSize > currentActions().size();
  if (*count == 0) return removeStep(spansGroups);

  const u64 copies = *count - 1 - earlierReadings;
  if (context.onlyCounts()) {
    skipActions(copies * (stepSize + skippedCount - stepStart.skippedCount));
    return fixSeparatorAfterRepeat();
  }
  if (spansGroups && copies > 0) {
    ++earlierReadings;
    return context.rewindTo(stepStart.cursor);
  }
  earlierReadings = 0;

  for (u64 left = copies * stepSize; left > 0 && context.isGood(); --left) {
    addAction(*(currentActions().end() - stepSize), *currentGroup);
  }
  fixSeparatorAfterRepeat();
}

void tActionBuilder::removeStep(bool spansGroups) {
  if (spansGroups) {
    groups.resize(stepStart.groupCount);
    currentGroup = stepStart.group;
    context.deviceText = stepStart.deviceText;
  }
  if (hasGroup()) currentActions().resize(currentGroup == stepStart.group ? stepStart.groupSize : 0);
  actionCount = stepStart.actionCount;
  skippedCount = stepStart.skippedCount;
}

// The step's breaks were closed for another copy of it. After the last copy, what follows in the text decides.
void tActionBuilder::fixSeparatorAfterRepeat() {
  tTerminalActions& actions = groups[lastGroup].terminalActions;
  if (endsWithPath()) {
    if (context.peek().startsItemOrIsEnd()) addSeparatorAction(tAction::kSettle, lastGroup);
  } else if (actions.back().type == tAction::kSettle && !context.peek().startsItemOrIsEnd()) {
    actions.pop_back();
    --actionCount;
  }
}

}  // namespace nRELVO100::nParser
