#pragma once

#include "platform/driver/interfaces.h"
#include "relvo/switchDriver/controlCodes.h"
#include "simulator/switch/cards.h"
#include "simulator/switch/tSwitch.h"

namespace nSimulator {

// The driver of every simulated switch: it reads the requests of controlCodes.h and writes their replies.
//
// Relays settle at once. The device does not scan, so it has no memory for scan lists and refuses delays and triggers.
class tSwitchDriver final : public virtual nQVBROD120::iDriver {
  OBJECT_CLASS(tSwitchDriver, nQVBROD120::iDriver)

 public:
  void open(const tGUID& newDevice, tStatus2& status) override;
  void control(u32 code, iControlParameterBlock& request, iControlParameterBlock& reply, tStatus2& status) override;

 private:
  using tBlock = iControlParameterBlock;

  // What a reset sets back, beside the switch state.
  struct tOptions {
    u32 autoConnectAnalogBus = 0;
    u32 triggerPullEnable = 0;
  };

  // Each answers its codes, and says whether this was one.
  bool controlDevice(u32 code, tBlock& request, tBlock& reply, tStatus2& status);
  bool controlCards(u32 code, tBlock& reply, tStatus2& status);
  bool controlSwitching(u32 code, tBlock& request, tBlock& reply, tStatus2& status);
  bool controlState(u32 code, tBlock& request, tBlock& reply, tStatus2& status);

  void initialize(tBlock& request, tStatus2& status);
  void resetWithState(tBlock& request, tBlock& reply, tStatus2& status);
  std::unique_ptr<tSwitchState> readState(tBlock& request, tStatus2& status) const;
  void reset(std::unique_ptr<tSwitchState> state, tHardware& target, tStatus2& status);

  void readRelays(tBlock& request, tBlock& reply, tStatus2& status);
  void findPath(tBlock& request, tBlock& reply, tStatus2& status);
  void getConnections(tBlock& request, tBlock& reply, tStatus2& status);
  void setDriveLimit(i32 limit, tStatus2& status);
  void getBootFlash(u32 size, tBlock& reply, tStatus2& status) const;

  tGUID device;
  std::optional<tCardSet> cards;
  tSettingWords settings;
  tOptions options;
  u32 simulation = 0;
  bool isDisabled = false;
  std::vector<u8> bootFlash;

  // The last two are null until the device is initialized, which one without a switch state never is.
  std::optional<tBusPort> bus;
  std::unique_ptr<tHardware> hardware;
  std::unique_ptr<tSwitch> theSwitch;
};

}  // namespace nSimulator
