#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/blocks/controlParameterBlocks.h"
#include "qvbrannet/driver/carrierCodes.h"
#include "qvbrannet/utility/tCarrierInfo.h"
#include "qvbrannet/utility/tDeviceInfo.h"

namespace nQVBRANNET100 {

// What the broker's calls for a remote host are given.
inline constexpr u32 kRemoteTimeoutInMilliseconds = 500;

// The spelling must be exact. False after a failure.
bool isHostLocal(std::string_view host, tStatus2& status);

// Sends control codes to one carrier through the driver broker. It keeps nothing of the carrier's state, and has no
// lock. After a failure the numbers are 0, but getValue's is 0xFFFFFFFF.
class tCarrierDriverProxy {
 public:
  virtual ~tCarrierDriverProxy() = default;

  virtual void initialize(const nQVVANT100::tGUID& newDevice, const std::string& newHost, tStatus2& status);

  // The map is empty after a failed request.
  virtual void getDeviceInfoMap(tDeviceInfoMap& devices, tStatus2& status);
  virtual void getCarrierInfo(tCarrierInfo& carrier, tStatus2& status);
  virtual void getGUIDVector(nQVVANT100::iExternalizable& guids, tStatus2& status);

  // Starts the carrier. The selector is its simulated flag; the cards are read only when that is 0.
  virtual void controlWithSelector(u32 selector, tCardInfoMap& cards, tStatus2& status);

  // These give the carrier a device, and take the device of that index from it.
  virtual void sendConfiguration(const tDeviceInfo& deviceInfo, tStatus2& status);
  virtual void sendU32(u32 value, tStatus2& status);

  // A code that is not one of the three for analog-bus lines is refused.
  virtual u32 analogBusLineControl(u32 line, u32 a, u32 b, u32 code, tStatus2& status);

  virtual u32 isIntegratedRelayTestPathDetected(tStatus2& status);
  virtual u32 getDeviceValue(u32 argument, tStatus2& status);
  virtual u32 getCardValue(u32 argument, tStatus2& status);

  // For the value codes that have no operation of their own; any other is refused.
  virtual u32 getValue(u32 argument, u32 code, tStatus2& status);

  // The one byte of the reply, which may be zero.
  virtual std::string getBytes(u32 argument, tStatus2& status);

 private:
  using tBlock = nQVBROD100::tFixedSizeControlParameterBlock;

  void send(u32 code, tBlock* request, tBlock* reply, tStatus2& status);

  // Gives the reply. No arguments mean no request block, and a size of 0 no reply block.
  tBlock exchange(u32 code, std::initializer_list<u32> arguments, u32 replySize, tStatus2& status);

  u32 askU32(u32 code, std::initializer_list<u32> arguments, tStatus2& status);
  void askRecord(u32 code, nQVVANT100::iExternalizable& record, tStatus2& status);

  nQVVANT100::tGUID device;
  std::string host;
};

}  // namespace nQVBRANNET100
