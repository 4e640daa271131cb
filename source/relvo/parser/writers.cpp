/*
 * Turns groups of terminal actions back into scan list text. Both public writers go through
 * writeScanList and differ just in the keywords that open a trigger modifier. It walks the groups
 * in order, has actionText spell one action at a time, and checks the status before appending the
 * piece.
 */
#include <string>

#include "common/status.h"
#include "relvo/parser/tParser.h"
#include "relvo/parser/triggerNames.h"

namespace nRELVO100 {
namespace {

using namespace nParser;
using std::u16string;

struct tTriggerKeywords {
  tText send;
  tText wait;
};

u16string routeText(const tNames& terminals, const u16string& device) {
  u16string text = u"[";
  // The text is longer than its bracket once a terminal has been written, so the arrow goes
  // between terminals: [/Dev1/ch4->/Dev1/r0] for ch4 and r0.
  for (const tName& terminal : terminals) text += (text.size() > 1 ? u"->" : u"") + device + terminal.str();
  return text + u"] ";
}

// Only the first action of a group names the device, but every terminal of a route does.
u16string actionText(const tTerminalAction& action, const u16string& device, bool isFirst,
                     const tTriggerKeywords& keywords, tStatus2& status) {
  u16string text = isFirst ? device : u"";
  // Builds on the device prefix in text. The route cases leave text out, because routeText names
  // the device itself and it would otherwise appear twice.
  const auto path = [&] { return text + action.firstTerminal.str() + u"->" + action.secondTerminal.str() + u" "; };
  switch (action.type) {
    case tAction::kSettle: return text + u"&& ";
    case tAction::kNoSettle: return text + u"& ";
    case tAction::kSendTrigger:
      return text.append(keywords.send).append(getSaTriggerName(action.triggerLineID, status)) + u"> ";
    case tAction::kWaitForTrigger:
      // The line break belongs to the wait action, which therefore ends the line of its step.
      return text.append(keywords.wait).append(getWftTriggerName(action.triggerLineID, status)) + u">\n";
    case tAction::kConnectPath: return path();
    // The tilde goes before the device: ~/Dev1/ch0->com0.
    case tAction::kDisconnectPath: return u"~" + path();
    case tAction::kConnectRoute: return routeText(action.routeTerminals, device);
    case tAction::kDisconnectRoute: return u"~" + routeText(action.routeTerminals, device);
    default: return text;
  }
}

void writeScanList(const std::vector<tParser::tDeviceTerminalActions>& groups, const tTriggerKeywords& keywords,
                   tName& text, tStatus2& status) {
  guarded(status, [&] {
    text.clear();
    for (const auto& [deviceName, actions] : groups) {
      const u16string device = u"/" + deviceName.str() + u"/";
      for (const tTerminalAction& action : actions) {
        // Comparing addresses finds the first action, which works because the loop takes its
        // elements by reference.
        const u16string piece = actionText(action, device, &action == &actions.front(), keywords, status);
        // A trigger line without a name yields a piece with a gap in it, so the piece must be
        // dropped here and not appended.
        if (status.isFatal()) return;
        text += piece;
      }
    }
  });
}

}  // namespace

void tParser::getExpandedScanList(const std::vector<tDeviceTerminalActions>& groups, tName& text,
                                  tStatus2& status) const {
  writeScanList(groups, {u"<sa ", u"<wft "}, text, status);
}

u32 tParser::terminalActionsContainerToScanList(const std::vector<tDeviceTerminalActions>& groups, tName& text,
                                                tStatus2& status) const {
  writeScanList(groups, {u"<sac ", u"<wfa "}, text, status);
  return status.isNotFatal();
}

void print(const tParser::tDeviceTerminalActions&) {}

}  // namespace nRELVO100
