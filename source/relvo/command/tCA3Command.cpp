/*
 * Encodes relay actions in the CA3 manner by running a tCA3Walk over them. The walk writes moves
 * through the shared writer and decides when to power down, while the encoder's overrides supply
 * the delay and settling words that the base walk asks for.
 */
#include "relvo/command/tCA3Command.h"

#include "platform/objects/registration.h"
#include "relvo/command/tCA2Walk.h"

namespace nRELVO100 {
namespace {

class tCA3Walk final : public tCA2Walk {
 public:
  using tCA2Walk::tCA2Walk;

 private:
  void moveRelay(tRelayMove move, bool) override {
    writer.addRelayCommand(move);
    // Must follow the write, which updates the closed count that is compared. The word that
    // exceeds the limit stays in the list.
    exceeded = exceedsDriveLimit(move);
  }

  void powerDownAfterSettling() override {
    // Both modes get a single power-down word, with no second settling wait after it.
    if (mode.scanning || state.getPwrDownLatchRelaysAfterSettling(status)) powerDown();
  }

  // Here the relays still count as settled afterwards.
  void powerDown() override { addPowerDownWord(); }
};

}  // namespace

void tCA3Command::addDelayCommands(const tTimingInfo& timing, const tAction& delay, tCommandWords& words,
                                   u32 templateWord, bool settled, tStatus2& status) const {
  addDelayAfterTemplate(delay.delay, timing.getMaxSettlingTime(status), words, templateWord, settled, status);
}

void tCA3Command::addSettlingWaitCommand(const tTimingInfo&, tCommandWords& words, tStatus2& status) const {
  // The operand is 0 because the wait adds no time beyond the settling that the hardware does
  // itself.
  addWord(nCAWords::makeWord(nCAWords::kOpDelay, 0), words, status);
}

u32 tCA3Command::getRelayActionsCommands(bool scanning, bool counted, const tRelayActions& actions,
                                         tActionTableSpecificationCommandAdaptor& adaptor, tCommandWords& words,
                                         tSwitchState& state, tStatus2& status) const {
  const bool latching = !state.getIsNonLatchingSwitchRef(status);
  return tCA3Walk(*this, {latching, scanning, counted}, words, state, status).run(actions, adaptor);
}

}  // namespace nRELVO100

REGISTER_CLASS(nRELVO100::tCA3Command)
