// What a parse came to, as one line of text.
//   Actions:   Dev1: +a->b & -[a r b] && sa:1 wft:111 | Dev2: open:k0
//   A failure: -200053@710 0='Dev2/' 1:10    its code and site, its items (the offending text bare), line and column
#pragma once

#include <string>

#include "common/status.h"
#include "relvo/parser/tParser.h"
#include "support/status.h"

namespace nRELVO100 {

using nQVTQXS100::fromUTF8;
using nQVTQXS100::toUTF8;
using tGroups = std::vector<tParser::tDeviceTerminalActions>;

// Built on first use and shared by the tests. The status is declared first, so it is constructed
// before the parser and destroyed after it.
inline const tParser& parser() {
  static tStatus2 status;
  static const tParser shared(status);
  return shared;
}

inline std::string show(const tTerminalAction& action) {
  const std::string path = toUTF8(action.firstTerminal) + "->" + toUTF8(action.secondTerminal);
  // Collects "[a r b" without the closing bracket, which the two route cases add. For a path the
  // list is empty and this text goes unused.
  std::string route;
  for (const tName& terminal : action.routeTerminals) route += (route.empty() ? "[" : " ") + toUTF8(terminal);
  // The numbers are the values of tAction::tType; changing one there alters the expected texts or
  // turns them into "?".
  switch (action.type) {
    case 1: return "&&";
    case 2: return "&";
    case 4: return "sa:" + std::to_string(action.triggerLineID);
    case 5: return "wft:" + std::to_string(action.triggerLineID);
    case 8: return "+" + path;
    case 9: return "-" + path;
    case 10: return "+" + route + "]";
    case 11: return "-" + route + "]";
    default: return "?";
  }
}

inline std::string show(const tRelayAction& action) {
  return (action.type == 6 ? "open:" : action.type == 7 ? "close:" : "?") + toUTF8(action.relayName);
}

inline std::string show(const tRelayStateAction& action) {
  return toUTF8(action.relayName) + "=" + std::to_string(action.relayPosition) + "," +
         std::to_string(action.relayCount);
}

// A site that follows the code is shown without its line.
inline std::string show(const tStatus2& status, bool withSite = true) {
  std::string text = std::to_string(status.getCode());
  // A line of 0 means that the status names no site.
  if (withSite && status.getLine() != 0) text += "@" + std::to_string(status.getLine());
  const tDescription* const description = nQVSTOVTS100::getGenericDescription(status);
  if (!description) return text;
  EXPECT_STREQ(status.getFile(), R"(.\source\relvo\parser\tParser)");
  // Items appear in the order in which the description stores them. get() gives null for a type
  // that doesn't match, so an item of another type, such as a list of names, prints nothing.
  for (const auto& [usage, type] : description->getUsageAndDataTypeVector()) {
    const std::string label = usage == 27 ? " " : " " + std::to_string(usage) + "=";
    if (const auto* name = description->get<tName>(usage)) text += label + "'" + toUTF8(*name) + "'";
    if (const auto* limit = description->get<u32>(usage)) text += label + std::to_string(*limit);
    // Usage 8 is the line and opens the position with a blank; another i32 follows with a colon.
    // "1:7" therefore needs the line stored before the column.
    if (const auto* place = description->get<i32>(usage)) text += (usage == 8 ? " " : ":") + std::to_string(*place);
  }
  return text;
}

template <typename tGroup>
std::string show(const std::vector<tGroup>& groups) {
  std::string text;
  // Works for the terminal, relay and relay state groups alike: each unpacks into a device and its
  // actions, and the action's type picks the overload.
  for (const auto& [device, actions] : groups) {
    text += (text.empty() ? "" : " | ") + toUTF8(device) + ":";
    for (const auto& action : actions) text += " " + show(action);
  }
  return text;
}

struct tCase {
  std::string text;
  std::string expected;
};

// The parse takes a text and a status, and gives groups or a string.
template <typename tParse>
void check(tParse parse, const std::vector<tCase>& cases) {
  for (const tCase& test : cases) {
    // A fresh status for each case, since a parse given a failed one does nothing.
    tStatus2 status;
    const auto output = parse(tName(fromUTF8(test.text)), status);
    std::string shown;
    // terminal() and the device list already give a string; the other parses give groups.
    if constexpr (std::is_convertible_v<decltype(output), std::string>) {
      shown = output;
    } else {
      shown = show(output);
    }
    // A failure replaces whatever the parse had put out. The site is compared only if the expected
    // text has an '@', so "-50352" matches from any site.
    if (status.isFatal()) shown = show(status, test.expected.find('@') != std::string::npos);
    EXPECT_EQ(shown, test.expected) << "for " << test.text;
  }
}

}  // namespace nRELVO100
