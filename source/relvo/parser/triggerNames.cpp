/*
 * Translates trigger line names into ids and back through one table, scanned from the top so that
 * the first match wins in both directions. The public functions pass kSa or kWft, which hides the
 * names that the modifier does not accept. An unknown name gives an empty optional, whereas an id
 * without a name records a failure and gives an empty text.
 */
#include "relvo/parser/triggerNames.h"

#include "relvo/connectionState/actions.h"
#include "relvo/parser/tParseContext.h"

namespace nRELVO100::nParser {
namespace {

constexpr tFailure kUnnamedSaLine{kStatusUnknownTrigger, kUnit, 2119};
constexpr tFailure kUnnamedWftLine{kStatusUnknownTrigger, kUnit, 2182};

struct tTriggerName {
  // An entry without onlyFor serves both modifiers. "imm" is limited to kWft, so getSaTriggerID
  // finds nothing for it.
  bool serves(tTokenCode modifier) const { return !onlyFor || onlyFor == modifier; }

  tText name;
  u32 id;
  std::optional<tTokenCode> onlyFor = {};
};

// A line is written with the first of its names that serves the modifier.
constexpr tTriggerName kTriggerNames[] = {
    {u"immediate", kTriggerLineImmediate, kWft},
    {u"imm", kTriggerLineImmediate, kWft},
    {u"none", kTriggerLineNone},
    {u"task", kTriggerLineTask},
    {u"ttl0", kTriggerLineTTL0},
    {u"ttl1", kTriggerLineTTL0 + 1},
    {u"ttl2", kTriggerLineTTL0 + 2},
    {u"ttl3", kTriggerLineTTL0 + 3},
    {u"ttl4", kTriggerLineTTL0 + 4},
    {u"ttl5", kTriggerLineTTL0 + 5},
    {u"ttl6", kTriggerLineTTL0 + 6},
    {u"ttl7", kTriggerLineTTL7},
};

std::optional<u32> findID(tTokenCode modifier, tText name) {
  for (const tTriggerName& entry : kTriggerNames) {
    if (entry.serves(modifier) && nQVTQXS100::compareNoCase(entry.name, name) == 0) return entry.id;
  }
  return std::nullopt;
}

tText findName(tTokenCode modifier, u32 id, const tFailure& unnamed, tStatus2& status) {
  for (const tTriggerName& entry : kTriggerNames) {
    // The order of the table decides the spelling: for kWft, kTriggerLineImmediate comes out as
    // "immediate" and not "imm".
    if (entry.serves(modifier) && entry.id == id) return entry.name;
  }
  unnamed.record(status);
  return {};
}

}  // namespace

std::optional<u32> getSaTriggerID(tText name) { return findID(kSa, name); }
std::optional<u32> getWftTriggerID(tText name) { return findID(kWft, name); }

tText getSaTriggerName(u32 id, tStatus2& status) { return findName(kSa, id, kUnnamedSaLine, status); }
tText getWftTriggerName(u32 id, tStatus2& status) { return findName(kWft, id, kUnnamedWftLine, status); }

}  // namespace nRELVO100::nParser
