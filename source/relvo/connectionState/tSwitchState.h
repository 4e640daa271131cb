#pragma once

#include <memory>
#include <string_view>

#include "relvo/connectionState/driverSide.h"
#include "relvo/connectionState/iCommand.h"
#include "relvo/connectionState/tConnectionStateMatrix.h"
#include "relvo/connectionState/tMUXList.h"
#include "relvo/connectionState/tRelayActionsForDirectConnection.h"
#include "relvo/connectionState/tRelayNamesAndID.h"
#include "relvo/connectionState/tSwitchChannels.h"
#include "relvo/hwPrimitives/tRelayState.h"
#include "relvo/hwPrimitives/tTimingInfo.h"

namespace nRELVO100 {

// The whole model of one switch. Neither it nor its members take a lock.
class RELVOU_API tSwitchState {
 public:
  // The drive-limit overrides that are not a number of relays.
  static constexpr i32 kDefaultDriveLimit = -2;
  static constexpr i32 kNoDriveLimit = tRelayState::kNoDriveLimit;

  // If either constructor leaves a failure in the status, the object may only be destroyed.
  tSwitchState(std::string_view relayStateClassName, tStatus2& status);
  tSwitchState(const tSwitchState& other, tStatus2& status);
  tSwitchState(const tSwitchState&) = delete;
  tSwitchState& operator=(const tSwitchState&) = delete;
  virtual ~tSwitchState();

  // The members, whatever the status holds.
#define MEMBER_REF(tMember, getter, member)     \
  tMember& getter(tStatus2&) { return member; } \
  const tMember& getter(tStatus2&) const { return member; }

  MEMBER_REF(tRelayNamesAndID, getRelayNamesAndIDRef, relayNames)
  MEMBER_REF(tMUXList, getMUXListRef, muxList)
  MEMBER_REF(tConnectionStateMatrix, getConnectionStateMatrixRef, matrix)
  MEMBER_REF(tSwitchChannels, getSwitchChannelsRef, channels)
  MEMBER_REF(tRelayActionsForDirectConnection, getRelayActionsForDirectConnectionRef, directLists)
  MEMBER_REF(tTimingInfo, getTimingInfoRef, timing)
  MEMBER_REF(tName, getTopologyNameRef, topologyName)
  MEMBER_REF(u32, getxx28MakeSureHWIsResetBeforeScanningInIndepRef, resetBeforeScanningInIndep)
  MEMBER_REF(u32, getIsNonLatchingSwitchRef, isNonLatchingSwitch)
  MEMBER_REF(i32, getRelayDriveLimitOverrideRef, relayDriveLimitOverride)
  MEMBER_REF(tRelayState, getRelayStateRef, *relayState)
#undef MEMBER_REF

  tGUID getDeviceGUID(tStatus2&) const { return deviceGUID; }

  void setBreakMode(nQVTQXA100::tBreakMode mode, tStatus2& status);
  nQVTQXA100::tBreakMode getBreakMode(tStatus2&) const { return breakMode; }

  // Not part of the stream.
  void setPwrDownLatchRelaysAfterSettling(u32 enable, tStatus2& status);
  u32 getPwrDownLatchRelaysAfterSettling(tStatus2& status) const;

  // Binds the state to its hardware. All three are required, stay the caller's, and must outlive the state's use of
  // them; a copy of the state uses them too.
  void initialize(iCommand* newCommand, iImmediateModePrimitive* newPrimitive, tModuleStatus* newModuleStatus,
                  const tGUID& device, tStatus2& status);

  // Dirty means that the hardware may differ from the model. A reset or restore that ends with neither failure nor
  // warning makes the state clean.
  u32 isDirty(tStatus2& status) const;
  void setDirty(tStatus2& status);

  // Resets the hardware if the state is dirty.
  void initializeHardware(tStatus2& status);

  // Both bring the hardware to the modelled relay state; restoring starts from a reset only if the state is dirty.
  void resetSwitch(tStatus2& status);
  void restoreSwitchState(tSwitchStateTransitionOptimizationType optimization, tStatus2& status);

  // The stream does not name the relay-state class: the reader must have been constructed with the writer's.
  void serialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status) const;

  // A state that knows its device keeps its GUID. A stream that contradicts itself is kStatusCannotHandle, and one with
  // relay lists that its channels let two pairs claim is kStatusPairKeyTaken (see tRelayActionsForDirectConnection). A
  // failure leaves the state dirty and partly read: safe to use, but no model of the device.
  void deserialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status);

 private:
  explicit tSwitchState(tStatus2& status);

  void copyModel(const tSwitchState& other);
  void runTransition(tSwitchStateTransition transition, tSwitchStateTransitionOptimizationType optimization,
                     tStatus2& status);

  u32 hardwareStateKnown = 0;
  tRelayNamesAndID relayNames;
  tMUXList muxList;
  tConnectionStateMatrix matrix;
  tSwitchChannels channels;
  tRelayActionsForDirectConnection directLists;
  tTimingInfo timing;
  tName topologyName;
  u32 resetBeforeScanningInIndep = 1;
  u32 isNonLatchingSwitch = 0;
  tGUID deviceGUID;
  nQVTQXA100::tBreakMode breakMode = nQVTQXA100::kNoBreak;
  u32 pwrDownLatchRelaysAfterSettling = 0;
  i32 relayDriveLimitOverride = kDefaultDriveLimit;
  iCommand* command = nullptr;
  iImmediateModePrimitive* primitive = nullptr;
  tModuleStatus* moduleStatus = nullptr;
  std::unique_ptr<tRelayState> relayState;
};

}  // namespace nRELVO100
