#pragma once

#include <array>
#include <map>
#include <memory>

#include "relvo/connectionState/tSwitchState.h"
#include "simulator/common.h"
#include "simulator/switches.h"

namespace nSimulator {

struct tRelay {
  void moveTo(bool close) {
    closures += close && !isClosed;
    isClosed = close;
  }

  bool isClosed = false;
  u32 closures = 0;
};

// The relays of one device, and the encoder whose words move them. They outlast the switch states that come and go with
// resets. An operation that fails has executed no word, though its encoder may have changed the relay-state model.
//
// This class serves the families whose words the simulator cannot read: its relays follow the model. The derived ones
// know nothing of the model's positions, so a wrong word gives a wrong relay.
class tHardware : private iImmediateModePrimitive, private tModuleStatus {
 public:
  explicit tHardware(std::unique_ptr<iCommand> encoder) : encoder(std::move(encoder)) {}

  iCommand& getEncoder() { return *encoder; }

  // Binds a new state to this hardware, and brings the relays to its model from wherever they are. A transition that
  // the encoder refuses fails, and moves no relay.
  void reset(tSwitchState& state, const tGUID& device, tStatus2& status);

  // The same for a bound state, without opening a relay that stays closed.
  void restore(tSwitchState& state, tStatus2& status);

  void operate(const tRelayActions& actions, tSwitchState& state, u32 counted, tStatus2& status);

  // Null for an id that no state has named.
  tRelay* findRelay(u32 id);

  // Writes the reply of kControlTakeExecutedWords.
  void takeExecutedWords(iObjectWriter& reply, tStatus2& status);

 protected:
  // Cannot fail, and so takes no memory.
  virtual void execute(const tCommandWords& words) noexcept;

  // These two are for the length of an operation.
  const tRelayState& getModel() const;
  bool isLatching() const;

  void openAll();

 private:
  void executeCommands(const tCommandWords& words, tStatus2& status) override;
  u32 needsModuleStatusUpdate(tStatus2&) override { return 0; }
  void onSwitchStateDirty(tStatus2&) override {}
  void onCommandsExecuted(tStatus2&) override {}

  std::unique_ptr<iCommand> encoder;
  const tSwitchState* current = nullptr;
  std::map<u32, tRelay> relays;  // by id
  tCommandWords encoded;         // kept for its capacity

  std::array<u32, kLoggedWords> log{};  // a ring
  std::size_t loggedCount = 0;
};

}  // namespace nSimulator
