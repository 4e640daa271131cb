#pragma once

#include <vector>

#include "common/names.h"
#include "platform/attributes/attributes.h"
#include "relvo/connectionState/actions.h"

namespace nRELVO100 {

// Turns the text that people type for a switch request into action records, and terminal actions back into text.
//
// A list gives one group for each run of items that it addresses to one device, in the order of the text, so a device
// may have several groups. Groups are appended to the output. A NUL inside a text is a character that no grammar
// allows.
//
// A failure says which text offends, and the line and column where the search for it began; the output is then of no
// use. A parser holds no state, and any number of threads may share one.
class RELVOU_API tParser {
 public:
  enum tPathEffect : u32 { kConnect = 0, kDisconnect = 1 };  // any other value disconnects
  enum tRelayEffect : u32 { kClose = 0, kOpen = 1 };         // any other value closes

  // A text that asks for more actions fails with kStatusOutOfMemory.
  static constexpr u64 kMaxActions = 4'194'304;

  // In all of these, the device name is empty where the text names none.
  struct tDeviceTerminalName {
    tName deviceName;
    tName terminalName;
  };
  struct tDeviceTerminalActions {
    tName deviceName;
    tTerminalActions terminalActions;
  };
  struct tDeviceRelayActions {
    tName deviceName;
    tRelayActions relayActions;
  };
  struct tDeviceRelayStateActions {
    tName deviceName;
    tRelayStateActions relayStateActions;
  };

  explicit tParser(tStatus2& status);
  virtual ~tParser();

  // One terminal: /Dev1/ch0
  void parseTerminalReference(const tName& text, u32 deviceNameRequired, tName& deviceName, tName& terminalName,
                              tStatus2& status) const;
  void parseUserInputTerminal(const tName& text, tDeviceTerminalName& terminal, u32 deviceNameRequired,
                              tStatus2& status) const;

  // The path between two terminals, which replaces the output. One of them may name the device for both. Two different
  // devices fail if a device is required, and otherwise leave the device name empty.
  void parseUserInputTwoTerminals(const tName& firstText, const tName& secondText, tPathEffect effect,
                                  tDeviceTerminalActions& path, u32 deviceNameRequired, tStatus2& status) const;

  // A connection list: /Dev1/ch0:3->com0, [ch4->r0->com1], /Dev2/ch0->com0
  void parseUserInputMultipleTerminals(const tName& text, tPathEffect effect,
                                       std::vector<tDeviceTerminalActions>& groups, u32 deviceNameRequired,
                                       tStatus2& status) const;

  // A relay list: /Dev1/k0, k3:5, /Dev2/k7
  void parseUserInputRelays(const tName& text, tRelayEffect effect, std::vector<tDeviceRelayActions>& groups,
                            u32 deviceNameRequired, tStatus2& status) const;
  void parseUserInputGetRelayState(const tName& text, std::vector<tDeviceRelayStateActions>& groups,
                                   u32 deviceNameRequired, tStatus2& status) const;

  // A scan list: /Dev1/ch0->com0 & ch1->com1 <sa ttl0> <wft task>; ~ch0->com0 && ch2->com0 <repeat 2>;
  //
  // Breaking a path of another device than the current one opens one more group for it. Taken in order, the groups of
  // one device hold its actions in order. Under kBreakAfterMake the repeats are written out first, and lines and
  // columns count in that text. An unknown break mode breaks nothing.
  void parseScanListToTerminalActionsContainer(const tName& text, const nQVTQXA100::tBreakMode& breakMode,
                                               std::vector<tDeviceTerminalActions>& groups, tStatus2& status) const;

  // Appends each device that a scan list names, once, as it is first spelled. The list's grammar is not checked.
  void getSwitchDeviceIDsFromScanList(const tName& text, tNames& deviceNames, tStatus2& status) const;

  // These replace the text with the actions, a line for each step; the first writes the triggers as <sa> and <wft>, the
  // second as <sac> and <wfa>, and returns 1 on success. A trigger line without a name ends the text before its action.
  void getExpandedScanList(const std::vector<tDeviceTerminalActions>& groups, tName& text, tStatus2& status) const;
  u32 terminalActionsContainerToScanList(const std::vector<tDeviceTerminalActions>& groups, tName& text,
                                         tStatus2& status) const;
};

// Does nothing. For the actions as text, use tParser::getExpandedScanList.
RELVOU_API void print(const tParser::tDeviceTerminalActions& group);

}  // namespace nRELVO100
