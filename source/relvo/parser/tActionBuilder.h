#pragma once

#include <optional>
#include <vector>

#include "relvo/parser/tNameRange.h"
#include "relvo/parser/tParser.h"

namespace nRELVO100::nParser {

// A connected path, kept until it is broken.
struct tCompiledStepRecord {
  char16_t firstTerminal[kMaxNameLength + 1];
  char16_t secondTerminal[kMaxNameLength + 1];
  std::size_t group;
  bool isRouteHop;
  bool startsRoute;
};

// What ends a scan step.
struct tStepModifiers {
  std::optional<tToken> sa;
  std::optional<tToken> wft;
  std::optional<tToken> repeat;
  const char16_t* end = nullptr;  // after the semicolon
};

// Reads [<sa>] [<wft>] [<repeat>] ; from the current token on, without moving the context. Nothing if that is not
// there.
std::optional<tStepModifiers> parseStepModifiers(const tParseContext& context);

// Makes the terminal actions of a connection list or a scan list while a reader walks its text, and sorts them into
// groups. Everything may throw std::bad_alloc, and no action is added after a failure.
class tActionBuilder {
 public:
  using tGroups = std::vector<tParser::tDeviceTerminalActions>;

  // The context stands at the start of its text.
  tActionBuilder(tParseContext& context, tGroups& groups, nQVTQXA100::tBreakMode breakMode);

  // Groups and single actions (tActionBuilder.cpp).

  bool hasGroup() const { return currentGroup.has_value(); }
  bool groupHasActions() const { return hasGroup() && !groups[*currentGroup].terminalActions.empty(); }
  void startGroup(tText device);

  // Follows the current token, a device. The failure is for leaving a group that has no actions.
  void changeDevice(const tFailure& emptyGroup);

  // Inside an explicit route, the path is its next hop.
  void addPath(tParser::tPathEffect effect, tText first, tText second);

  // These follow a bracket.
  void openRoute(const tFailure& insideRoute);
  void closeRoute(tParser::tPathEffect effect, const tFailure& outsideRoute);

  void addSeparatorAction(tAction::tType type) { addSeparatorAction(type, *currentGroup); }

  // Path entries (pathEntries.cpp).

  // Adds the context's firstToken->secondToken, of which one may be a range.
  void parsePathEntry(tParser::tPathEffect effect, bool inScanList);

  // Scan steps (scanSteps.cpp).

  // Without a token, these add what a step gets by default.
  void parseSaModifier(const std::optional<tToken>& modifier);
  void parseWftModifier(const std::optional<tToken>& modifier);

  // Whether the current token begins the end of a step; if so, completes the step. A repeat may rewind the context to
  // the step's start, or take back every group.
  bool finishScanStep();

 private:
  using tPaths = std::vector<tCompiledStepRecord>;

  struct tStepStart {
    tCursor cursor;
    tText deviceText;
    std::optional<std::size_t> group;
    std::size_t groupSize;
    std::size_t groupCount;
    u64 actionCount;
    u64 skippedCount;
  };

  static constexpr u32 defaultSaTriggerLineID = kTriggerLineTask;
  static constexpr u32 defaultWftTriggerLineID = kTriggerLineTask;

  tTerminalActions& currentActions() { return groups[*currentGroup].terminalActions; }
  void addAction(tTerminalAction action, std::size_t group);
  void skipActions(u64 count);
  void addMark(const tAction& mark, std::size_t group, const tFailure& insideRoute);
  void addSeparatorAction(tAction::tType type, std::size_t group);
  bool endsWithPath() const;

  bool breaks(tParser::tPathEffect effect) const;
  void addPathAction(tParser::tPathEffect effect, tText first, tText second, bool breakWithStep);
  void addRange(const tNameRange& range, tParser::tPathEffect effect, bool inScanList);

  void addSaAction(u32 triggerLineID);
  void addWftAction(u32 triggerLineID);
  void addBreakActions(tPaths& paths, bool repeated);
  std::size_t groupForBreak(const tCompiledStepRecord& path, std::size_t group);
  void applyRepeat(tText value);
  void removeStep(bool spansGroups);
  void fixSeparatorAfterRepeat();
  tStepStart markStepStart() const;

  tParseContext& context;
  tGroups& groups;
  const nQVTQXA100::tBreakMode breakMode;

  std::optional<std::size_t> currentGroup;
  std::size_t lastGroup = 0;  // of the action added last
  u64 actionCount = 0;
  u64 skippedCount = 0;  // actions that a counting pass has not made
  tNames routeNames;

  tStepStart stepStart;
  bool stepStartsWithPath = false;
  bool stepConnectsWithoutSa = false;
  u64 earlierReadings = 0;  // of the current step
  tPaths stepPaths;
  tPaths previousStepPaths;
};

}  // namespace nRELVO100::nParser
