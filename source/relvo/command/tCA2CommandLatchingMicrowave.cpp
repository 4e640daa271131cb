/*
 * Encodes actions for latching microwave relays so that the coils are powered down after each
 * move. getCommandExpandedTerminalActions inserts missing settles among terminal actions, while
 * getRelayActionsCommands runs a tMicrowaveWalk over relay actions. The walk either ends a move at
 * once with a wait and a power-down, or leaves both to the settle that comes next.
 */
#include "relvo/command/tCA2CommandLatchingMicrowave.h"

#include "relvo/command/tCA2Walk.h"

namespace nRELVO100 {
namespace {

class tMicrowaveWalk final : public tCA2Walk {
 public:
  using tCA2Walk::tCA2Walk;

 private:
  void moveRelay(tRelayMove move, bool settleFollows) override {
    writer.addRelayCommand(move);
    powerDownOwed = settleFollows;
    if (powerDownOwed) return;
    addSettlingWait();
    addPowerDownWord();
  }

  void powerDownAfterSettling() override {
    // In immediate mode with the state's power-down after settling off, only an owed power-down is
    // written: a second settle in a row adds just its wait.
    if (mode.scanning || state.getPwrDownLatchRelaysAfterSettling(status)) {
      tCA2Walk::powerDownAfterSettling();
    } else if (powerDownOwed) {
      powerDown();
    }
    powerDownOwed = false;
  }

  bool powerDownOwed = false;
};

constexpr bool movesRelays(tAction::tType type) {
  return type == tAction::kConnectPath || type == tAction::kDisconnectPath || type == tAction::kConnectRoute ||
         type == tAction::kDisconnectRoute;
}

}  // namespace

void tCA2CommandLatchingMicrowave::getCommandExpandedTerminalActions(const tAction::tType& nextType,
                                                                     tTerminalActions& actions, tStatus2& status) {
  guarded(status, [&] {
    tTerminalActions expanded;
    for (std::size_t i = 0; i < actions.size(); ++i) {
      expanded.push_back(actions[i]);
      // The last action is checked against nextType, so a settle that follows the list is not
      // doubled. Connect, connect, settle becomes connect, settle, connect, settle.
      const tAction::tType following = i + 1 < actions.size() ? actions[i + 1].type : nextType;
      if (movesRelays(actions[i].type) && following != tAction::kSettle)
        expanded.emplace_back(tAction(tAction::kSettle));
    }
    actions.swap(expanded);
  });
}

u32 tCA2CommandLatchingMicrowave::getRelayActionsCommands(bool scanning, bool counted, const tRelayActions& actions,
                                                          tActionTableSpecificationCommandAdaptor& adaptor,
                                                          tCommandWords& words, tSwitchState& state,
                                                          tStatus2& status) const {
  const tCA2RelayWriter::tMode mode{.latching = true, .scanning = scanning, .counted = counted};
  // The result stays 0, since this walk never sets exceeded.
  return tMicrowaveWalk(*this, mode, words, state, status).run(actions, adaptor);
}

}  // namespace nRELVO100
