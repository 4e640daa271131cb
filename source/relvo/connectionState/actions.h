// The records that every request ends up as, and the form in which their vectors travel to and from the driver side.
#pragma once

#include <utility>
#include <vector>

#include "common/names.h"
#include "platform/attributes/attributes.h"

namespace nRELVO100 {

// Values of tAction::triggerLineID. The driver side has a few more of its own.
enum tTriggerLineID : u32 {
  kTriggerLineNone = 0,       // for a trigger to send
  kTriggerLineImmediate = 0,  // for a trigger to wait for
  kTriggerLineTask = 1,
  kTriggerLineTTL0 = 111,  // ttl1 to ttl6 lie between
  kTriggerLineTTL7 = 118,
};

// What terminal and relay actions share. A field that the type does not use keeps its start value, and travels so.
struct RELVOU_API tAction {
  enum tType : u32 {
    kNone = 0,
    kSettle = 1,          // "&&": the steps before it have settled when the next one starts
    kNoSettle = 2,        // "&": the next step follows without waiting
    kDelay = 3,           // delay
    kSendTrigger = 4,     // "<sa>", on triggerLineID
    kWaitForTrigger = 5,  // "<wft>", on triggerLineID
    kOpenRelay = 6,       // relayName
    kCloseRelay = 7,
    kConnectPath = 8,  // firstTerminal and secondTerminal
    kDisconnectPath = 9,
    kConnectRoute = 10,  // routeTerminals
    kDisconnectRoute = 11,
  };

  tAction() = default;
  explicit tAction(tType type, u32 triggerLineID = kTriggerLineTTL0, u32 delay = 0)
      : type(type), triggerLineID(triggerLineID), delay(delay) {}
  tAction(const tAction&) = default;
  tAction& operator=(const tAction&) = default;
  virtual ~tAction() = default;

  bool operator==(const tAction&) const = default;

  tType type = kNone;
  u32 triggerLineID = kTriggerLineTTL0;
  u32 delay = 0;  // microseconds
};

struct RELVOU_API tTerminalAction : tAction {
  tTerminalAction() = default;
  explicit tTerminalAction(const tAction& mark) : tAction(mark) {}
  tTerminalAction(tType type, tName firstTerminal, tName secondTerminal)
      : tAction(type), firstTerminal(std::move(firstTerminal)), secondTerminal(std::move(secondTerminal)) {}
  tTerminalAction(tType type, tNames routeTerminals) : tAction(type), routeTerminals(std::move(routeTerminals)) {}

  // Back to the start values. After a failure only the names go.
  void clear(tStatus2& status);

  void write(iObjectWriter& writer, tStatus2& status) const;
  void read(iObjectReader& reader, tStatus2& status);

  bool operator==(const tTerminalAction&) const = default;

  tName firstTerminal;
  tName secondTerminal;
  tNames routeTerminals;  // from one end to the other
};

struct RELVOU_API tRelayAction : tAction {
  tRelayAction() = default;
  explicit tRelayAction(const tAction& mark) : tAction(mark) {}
  tRelayAction(tType type, tName relayName) : tAction(type), relayName(std::move(relayName)) {}

  void write(iObjectWriter& writer, tStatus2& status) const;
  void read(iObjectReader& reader, tStatus2& status);

  bool operator==(const tRelayAction&) const = default;

  tName relayName;
};

// A question about one relay, and room for the answer.
struct RELVOU_API tRelayStateAction {
  tRelayStateAction() = default;
  explicit tRelayStateAction(tName relayName) : relayName(std::move(relayName)) {}
  tRelayStateAction(const tRelayStateAction&) = default;
  tRelayStateAction(tRelayStateAction&&) = default;
  tRelayStateAction& operator=(const tRelayStateAction&) = default;
  tRelayStateAction& operator=(tRelayStateAction&&) = default;
  virtual ~tRelayStateAction() = default;

  void write(iObjectWriter& writer, tStatus2& status) const;
  void read(iObjectReader& reader, tStatus2& status);

  bool operator==(const tRelayStateAction&) const = default;

  tName relayName;
  u32 relayPosition = nQVTQXA100::kRelayPositionOpen;
  u32 relayCount = 0;  // how often the relay has closed
};

// The vectors are carried out front to back. Each travels as a u32 count and the records; a control parameter block is
// both a writer and a reader. Reading replaces the records; after a failure they are not to be relied upon.

struct RELVOU_API tTerminalActions : std::vector<tTerminalAction> {
  using vector::vector;

  void write(iObjectWriter& writer, tStatus2& status) const;
  void read(iObjectReader& reader, tStatus2& status);
};

struct RELVOU_API tRelayActions : std::vector<tRelayAction> {
  using vector::vector;

  void write(iObjectWriter& writer, tStatus2& status) const;
  void read(iObjectReader& reader, tStatus2& status);
};

struct RELVOU_API tRelayStateActions : std::vector<tRelayStateAction> {
  using vector::vector;

  void write(iObjectWriter& writer, tStatus2& status) const;

  // Empties the vector even when the status already holds a failure, so that a question is never taken for its answer.
  void read(iObjectReader& reader, tStatus2& status);
};

// Paths, each as the ids of its channels. They travel as a u32 count of lists, and each list as a u32 count and its
// ids.
using tConnectionLists = std::vector<std::vector<u32>>;

RELVOU_API void writeConnectionLists(iObjectWriter& writer, const tConnectionLists& lists, tStatus2& status);

// Empties the lists even when the status already holds a failure.
RELVOU_API void readConnectionLists(iObjectReader& reader, tConnectionLists& lists, tStatus2& status);

}  // namespace nRELVO100
