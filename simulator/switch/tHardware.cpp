#include "simulator/switch/tHardware.h"

#include <algorithm>

namespace nSimulator {
namespace {

constexpr tFailure kTooManyCoils{kStatusDriveLimitExceeded, simulatorUnit("tHardware"), __LINE__};

}  // namespace

void tHardware::reset(tSwitchState& state, const tGUID& device, tStatus2& status) {
  guarded(status, [&] {
    for (const auto& [name, relay] : state.getRelayNamesAndIDRef(status).getMapRef(status)) {
      relays.try_emplace(relay.relayID);
    }
    current = &state;
    tStatus2 outcome;
    state.initialize(encoder.get(), this, this, device, outcome);
    state.resetSwitch(outcome);
    status.merge(outcome);
  });
}

void tHardware::restore(tSwitchState& state, tStatus2& status) {
  if (status.isFatal()) return;
  current = &state;
  tStatus2 outcome;
  state.restoreSwitchState(kOptimizationOpenThenClose, outcome);
  status.merge(outcome);
}

void tHardware::operate(const tRelayActions& actions, tSwitchState& state, u32 counted, tStatus2& status) {
  if (status.isFatal()) return;
  current = &state;
  encoded.clear();

  // What the words hold after a refusal differs from family to family, and none of it is wanted.
  if (encoder->getImmediateCommands(actions, encoded, state, counted, status)) {
    kTooManyCoils.record(tDescription(), status);
  }
  executeCommands(encoded, status);
}

tRelay* tHardware::findRelay(u32 id) {
  const auto found = relays.find(id);
  return found == relays.end() ? nullptr : &found->second;
}

void tHardware::takeExecutedWords(iObjectWriter& reply, tStatus2& status) {
  const std::size_t kept = std::min(loggedCount, log.size());
  reply.writeU32(static_cast<u32>(kept), status);
  for (std::size_t i = loggedCount - kept; i < loggedCount; ++i) reply.writeU32(log[i % log.size()], status);
  if (status.isNotFatal()) loggedCount = 0;
}

void tHardware::executeCommands(const tCommandWords& words, tStatus2& status) {
  if (status.isFatal()) return;
  execute(words);
  for (const u32 word : words) log[loggedCount++ % log.size()] = word;
}

void tHardware::execute(const tCommandWords&) noexcept {
  tStatus2 status;
  const tRelayState& model = getModel();
  for (auto& [id, relay] : relays) {
    const tRelayStateData* const data = model.findRelay(model.getBank(id, status), model.getIndexInBank(id, status));
    relay.moveTo(data && data->closed);
  }
}

const tRelayState& tHardware::getModel() const {
  tStatus2 status;
  return current->getRelayStateRef(status);
}

bool tHardware::isLatching() const {
  tStatus2 status;
  return !current->getIsNonLatchingSwitchRef(status);
}

void tHardware::openAll() {
  for (auto& [id, relay] : relays) relay.moveTo(false);
}

}  // namespace nSimulator
