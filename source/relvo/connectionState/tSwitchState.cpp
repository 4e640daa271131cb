/*
 * Ties together the model of one switch, its relays, channels, matrix, direct lists and settings,
 * and drives the hardware to match it. A transition asks the command object for command words, has
 * the primitive execute them and then tells the module status. hardwareStateKnown records whether
 * the model can be taken for the state of the hardware: setDirty and the start of deserialize
 * clear it, and a fully successful transition sets it. initialize has to supply the three
 * collaborators before the switch can be reset or restored.
 */
#include "relvo/connectionState/tSwitchState.h"

#include <algorithm>

#include "common/status.h"

namespace nRELVO100 {
namespace {

constexpr tReportingUnit kUnit{R"(.\source\relvo\connectionState\tSwitchState)"};
constexpr tFailure kDirtyWithoutModuleStatus{kStatusCannotHandle, kUnit, 353};
constexpr tFailure kResetWithoutCommand{kStatusCannotHandle, kUnit, 432};
constexpr tFailure kRestoreWithoutCommand{kStatusCannotHandle, kUnit, 493};
constexpr tFailure kMissingCollaborator{kStatusCannotHandle, kUnit, 560};
constexpr tFailure kRelayStateNotCloned{kStatusCannotHandle, kUnit, 721};
constexpr tFailure kChannelsDisagree{kStatusCannotHandle, kUnit, __LINE__};

// Neither holds a name twice.
bool haveSameChannels(const tConnectionStateMatrix& matrix, const tSwitchChannelDataMap& channels) {
  const tNames& names = matrix.getChannelNames();
  // With no name twice on either side, equal sizes and every name found mean equal sets. {a, b}
  // and {a, c} agree in size, but b is not found.
  return names.size() == channels.size() &&
         std::ranges::all_of(names, [&](const tName& name) { return channels.find(name) != nullptr; });
}

}  // namespace

tSwitchState::tSwitchState(tStatus2& status) : muxList(status), matrix(status), directLists(status) {}

tSwitchState::tSwitchState(std::string_view relayStateClassName, tStatus2& status) : tSwitchState(status) {
  // Without a class record relayState is not created here.
  if (const auto* const record = nQVVANT100::tClass::forName(relayStateClassName, status)) {
    relayState = createRelayStateInstance(*record, status);
  }
}

tSwitchState::tSwitchState(const tSwitchState& other, tStatus2& status) : tSwitchState(status) {
  guarded(status, [&] {
    copyModel(other);
    // Cloned through its interface, because its concrete class is chosen by name at run time. A
    // source object without a relay state ends in the same failure as a clone that did not
    // succeed.
    if (other.relayState) relayState = nQVVANT100::adoptAs<tRelayState>(other.relayState->clone(status), status);
    if (!relayState) return kRelayStateNotCloned.record(status);
    // The copy works with the same collaborators as the original. They come last, so a failed
    // clone leaves them unset although the model has been copied.
    command = other.command;
    primitive = other.primitive;
    moduleStatus = other.moduleStatus;
  });
}

tSwitchState::~tSwitchState() = default;

void tSwitchState::copyModel(const tSwitchState& other) {
  // Copies what can simply be assigned; the relay state and the collaborators are left to the
  // copying constructor. A new member of the model has to be added here, or copies will lack it.
  hardwareStateKnown = other.hardwareStateKnown;
  relayNames = other.relayNames;
  muxList = other.muxList;
  matrix = other.matrix;
  channels = other.channels;
  directLists = other.directLists;
  timing = other.timing;
  topologyName = other.topologyName;
  resetBeforeScanningInIndep = other.resetBeforeScanningInIndep;
  isNonLatchingSwitch = other.isNonLatchingSwitch;
  deviceGUID = other.deviceGUID;
  breakMode = other.breakMode;
  pwrDownLatchRelaysAfterSettling = other.pwrDownLatchRelaysAfterSettling;
  relayDriveLimitOverride = other.relayDriveLimitOverride;
}

void tSwitchState::setBreakMode(nQVTQXA100::tBreakMode mode, tStatus2& status) {
  if (status.isNotFatal()) breakMode = mode;
}

void tSwitchState::setPwrDownLatchRelaysAfterSettling(u32 enable, tStatus2& status) {
  if (status.isNotFatal()) pwrDownLatchRelaysAfterSettling = enable;
}

u32 tSwitchState::getPwrDownLatchRelaysAfterSettling(tStatus2& status) const {
  return status.isFatal() ? 0 : pwrDownLatchRelaysAfterSettling;
}

// The three collaborators are set together or not at all, so the operations below test for the first they need.
void tSwitchState::initialize(iCommand* newCommand, iImmediateModePrimitive* newPrimitive,
                              tModuleStatus* newModuleStatus, const tGUID& device, tStatus2& status) {
  if (status.isFatal()) return;
  if (!newCommand || !newPrimitive || !newModuleStatus) return kMissingCollaborator.record(status);
  command = newCommand;
  primitive = newPrimitive;
  moduleStatus = newModuleStatus;
  deviceGUID = device;
}

// A failed status reads as dirty, so the hardware state is not taken for known after an error.
u32 tSwitchState::isDirty(tStatus2& status) const { return status.isFatal() || !hardwareStateKnown; }

void tSwitchState::setDirty(tStatus2& status) {
  guarded(status, [&] {
    // Cleared before the module status is tested, so the state counts as unknown even when there
    // is nobody to tell.
    hardwareStateKnown = 0;
    if (!moduleStatus) return kDirtyWithoutModuleStatus.record(status);
    moduleStatus->onSwitchStateDirty(status);
  });
}

void tSwitchState::initializeHardware(tStatus2& status) {
  // Once a reset has succeeded the flag is set, and further calls do nothing until the state
  // becomes dirty again.
  if (!hardwareStateKnown) resetSwitch(status);
}

void tSwitchState::resetSwitch(tStatus2& status) {
  guarded(status, [&] {
    if (!command) return kResetWithoutCommand.record(status);
    moduleStatus->onSwitchStateDirty(status);
    // Starts from the unknown state even if the flag says otherwise, which is how a reset differs
    // from restoreSwitchState.
    runTransition(kTransitionFromUnknownState, kOptimizationResetThenClose, status);
    // Comes after the transition, so it works on the status that the transition left, failed or
    // not.
    addDeviceGUIDToStatus(deviceGUID, status);
  });
}

void tSwitchState::restoreSwitchState(tSwitchStateTransitionOptimizationType optimization, tStatus2& status) {
  if (status.isFatal()) return;
  if (!command) return kRestoreWithoutCommand.record(status);
  // The flag decides whether the commands may build on the present positions of the relays.
  runTransition(hardwareStateKnown ? kTransitionFromKnownState : kTransitionFromUnknownState, optimization, status);
}

void tSwitchState::runTransition(tSwitchStateTransition transition, tSwitchStateTransitionOptimizationType optimization,
                                 tStatus2& status) {
  guarded(status, [&] {
    tCommandWords words;
    command->getSwitchStateTransitionCommands(words, *this, transition, optimization, status);
    // Nothing has been sent yet, so a failure to build the commands leaves both the hardware and
    // the flag alone.
    if (status.isFatal()) return;
    primitive->executeCommands(words, status);
    // Reached after a failed execution too, since some of the commands may have run.
    if (primitive->needsModuleStatusUpdate(status)) moduleStatus->onCommandsExecuted(status);
    // Asks for plain success: a warning is not enough to make the state known. Any other code
    // leaves the flag as it was.
    if (status.getCode() == kStatusSuccess) hardwareStateKnown = 1;
  });
}

void tSwitchState::serialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status) const {
  if (status.isFatal()) return;
  // deserialize reads in this same order, so a change here needs its match there.
  block.writeU32(hardwareStateKnown, status);
  // The relay state must have been created before either direction is used; the stream fills it
  // but does not create it.
  relayState->writeExternal(block, status);
  relayNames.serialize(block, status);
  muxList.serialize(block, status);
  matrix.serialize(block, status);
  channels.serialize(block, status);
  directLists.serialize(block, status);
  timing.writeExternal(block, status);
  block.writeWideString(topologyName, status);
  block.writeU32(resetBeforeScanningInIndep, status);
  block.writeU32(isNonLatchingSwitch, status);
  block.writeU32(breakMode, status);
  block.writeI32(relayDriveLimitOverride, status);
  deviceGUID.writeExternal(block, status);
}

void tSwitchState::deserialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status) {
  if (status.isFatal()) return;
  // The flag stays down until the whole stream has been read. A failure part way thus leaves the
  // state unknown, and the next initializeHardware resets the switch. The streamed value waits in
  // a local variable.
  hardwareStateKnown = 0;
  const u32 streamedStateKnown = block.readU32(status);
  relayState->readExternal(block, status);
  relayNames.deserialize(block, status);
  muxList.deserialize(block, status);
  matrix.deserialize(block, status);
  channels.deserialize(block, status);
  // Needs both the matrix and the channels, and comes before the steps that rely on their
  // agreement.
  if (!haveSameChannels(matrix, channels.getMapRef(status))) kChannelsDisagree.record(status);
  matrix.noteTableOrder(channels, status);
  // Must follow the channels, whose names are needed to split the keys of the pairs.
  directLists.deserialize(block, channels.getMapRef(status), status);
  timing.readExternal(block, status);
  // The settings below keep their old values if any of the parts above has failed.
  if (status.isFatal()) return;

  topologyName = block.readWideString(status);
  resetBeforeScanningInIndep = block.readU32(status);
  isNonLatchingSwitch = block.readU32(status);
  breakMode = static_cast<nQVTQXA100::tBreakMode>(block.readU32(status));
  relayDriveLimitOverride = block.readI32(status);
  tGUID streamedGUID;
  streamedGUID.readExternal(block, status);
  if (status.isFatal()) return;

  // A GUID that initialize has already given wins over the one in the stream, which just fills a
  // null one.
  if (deviceGUID.isNull()) deviceGUID = streamedGUID;
  hardwareStateKnown = streamedStateKnown;
}

}  // namespace nRELVO100
