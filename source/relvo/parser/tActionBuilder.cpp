/*
 * Appends terminal actions to the caller's groups as a reader walks its text. A group must be open
 * before a path or separator is added to the current one, since these dereference currentGroup.
 * Paths, routes and marks pass through addAction, which enforces the action limit and keeps the
 * counters. Between openRoute and closeRoute, hops gather in routeNames and then become a single
 * action.
 */
#include "relvo/parser/tActionBuilder.h"

#include <utility>

namespace nRELVO100::nParser {
namespace {

constexpr tFailure kSeparatorInRoute{kStatusBadTokenInRoute, kUnit, 3358};
constexpr tFailure kEmptyRoute{kStatusTerminalExpected, kUnit, __LINE__};

// Relies on the order of the enumerators: the path and route kinds must stay between these two,
// with no other kind among them.
bool isPathOrRoute(const tAction& action) {
  return action.type >= tAction::kConnectPath && action.type <= tAction::kDisconnectRoute;
}

}  // namespace

tActionBuilder::tActionBuilder(tParseContext& context, tGroups& groups, nQVTQXA100::tBreakMode breakMode)
    : context(context), groups(groups), breakMode(breakMode), stepStart(markStepStart()) {}

void tActionBuilder::startGroup(tText device) {
  groups.push_back({tName(device), {}});
  // An index stays valid when push_back moves the groups; a pointer or reference would not.
  currentGroup = groups.size() - 1;
  context.deviceText = device;
}

void tActionBuilder::changeDevice(const tFailure& emptyGroup) {
  if (context.namesCurrentDevice()) return;
  // Having no group counts as having an empty one, so this reports in that case too.
  if (!groupHasActions()) context.report(emptyGroup);
  startGroup(context.token.deviceName());
}

void tActionBuilder::addPath(tParser::tPathEffect effect, tText first, tText second) {
  if (context.inExplicitRoute) {
    // A later hop's first terminal is dropped because it repeats the previous second one: ch4->r0
    // and r0->com1 leave ch4, r0, com1.
    if (routeNames.empty()) routeNames.emplace_back(first);
    routeNames.emplace_back(second);
  } else {
    const auto type = effect == tParser::kConnect ? tAction::kConnectPath : tAction::kDisconnectPath;
    addAction({type, tName(first), tName(second)}, *currentGroup);
  }
}

void tActionBuilder::openRoute(const tFailure& insideRoute) {
  if (std::exchange(context.inExplicitRoute, true)) context.report(insideRoute);
}

void tActionBuilder::closeRoute(tParser::tPathEffect effect, const tFailure& outsideRoute) {
  if (!std::exchange(context.inExplicitRoute, false)) return context.report(outsideRoute);
  if (routeNames.empty()) return context.report(kEmptyRoute);
  const auto type = effect == tParser::kConnect ? tAction::kConnectRoute : tAction::kDisconnectRoute;
  // Emptying routeNames matters: addPath stores a first terminal only when the list is empty, so
  // leftovers would run into the next route.
  addAction({type, std::exchange(routeNames, {})}, *currentGroup);
}

void tActionBuilder::addSeparatorAction(tAction::tType type, std::size_t group) {
  addMark(tAction(type), group, kSeparatorInRoute);
}

void tActionBuilder::addMark(const tAction& mark, std::size_t group, const tFailure& insideRoute) {
  if (context.inExplicitRoute) return context.reportToken(insideRoute);
  addAction(tTerminalAction(mark), group);
}

void tActionBuilder::addAction(tTerminalAction action, std::size_t group) {
  // Skipped actions count as well, so a counting pass meets the same limit as a building one. An
  // earlier failure also stops the action here.
  if (!context.checkActionCount(actionCount + skippedCount + 1)) return;
  // Equal counts mean this is the step's first action, so the test must come before the increment.
  if (actionCount == stepStart.actionCount) stepStartsWithPath = isPathOrRoute(action);
  groups[group].terminalActions.push_back(std::move(action));
  lastGroup = group;
  ++actionCount;
}

void tActionBuilder::skipActions(u64 count) {
  skippedCount += count;
  context.checkActionCount(actionCount + skippedCount);
}

// Only after an action was added.
bool tActionBuilder::endsWithPath() const { return isPathOrRoute(groups[lastGroup].terminalActions.back()); }

}  // namespace nRELVO100::nParser
