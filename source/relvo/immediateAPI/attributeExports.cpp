// The exports that take a narrow device name, and the numeric attributes.

#include "common/stringConversions.h"
#include "relvo/immediateAPI/exportSupport.h"
#include "relvo/immediateAPI/immediateAPI.h"

namespace nRELVO100 {
namespace {

using tClient = iImmediateModeClient;

constexpr tFailure kNoPlaceForU32{kStatusCannotHandle, kImmediateUnit, 2311};
constexpr tFailure kUnknownU32ToGet{kStatusCannotHandle, kImmediateUnit, 2339};
constexpr tFailure kUnknownU32ToSet{kStatusCannotHandle, kImmediateUnit, 2367};
constexpr tFailure kNoPlaceForI32{kStatusCannotHandle, kImmediateUnit, 2386};
constexpr tFailure kUnknownI32ToGet{kStatusCannotHandle, kImmediateUnit, 2399};
constexpr tFailure kUnknownI32ToSet{kStatusCannotHandle, kImmediateUnit, 2426};
constexpr tFailure kNoDevice{kStatusMissingValue, kImmediateUnit, 2566};
constexpr tFailure kNoTopology{kStatusMissingValue, kImmediateUnit, 2587};
constexpr tFailure kUnknownString{kStatusCannotHandle, kImmediateUnit, __LINE__};

// Null is empty.
tName widen(const char* text, tStatus2& status) { return widened(text ? text : "", status); }

tName widenDevice(const char* device, tStatus2& status) {
  if (!device) kNoDevice.record(status);
  return widen(device, status);
}

void checkSessionlessAttributeArguments(const char* device, const char* argument, u32 attribute, tStatus2& status) {
  if (!device) return kNoDevice.record(status);
  switch (attribute) {
    case kStringAnalogBusSharingEnable:
    case kStringHasSlowCommDevice:
    case kStringRelayPositions:
    case kStringCurrentTopology:
    case kStringTopologies:
    case kStringChannelIDs:
    case kStringRelayCounts:
    case kStringSupportsMulticardDevices:
    case kStringNumberOfCards: return;

    case kStringNumberOfBanks:
    case kStringMuxLists:
    case kStringCurrentConnections:
    case kStringCurrentLazyConnections:
      if (!argument) kNoTopology.record(status);
      return;

    default: return kUnknownString.record(status);
  }
}

}  // namespace

void getU32SwitchAttributeOfDevice(const tName& device, u32 attribute, u32* value, tStatus2& status) {
  withClient(device, status, [&](tClient& client) {
    if (!value) return kNoPlaceForU32.record(status);
    switch (attribute) {
      case kSwitchSupportsMulticardDevices:
        return deliver(value, client.getSupportsMulticardDevices(status) != 0, status);
      case kSwitchNumberOfCards: return deliver(value, client.getNumberOfCards(status), status);
      case kSwitchExtTrigOutPullEnable: return deliver(value, client.getExtTrigOutPullEnable(status), status);
      case kSwitchAttribute10003: return deliver(value, client.getU32Attribute10003(status), status);
      default: return kUnknownU32ToGet.record(status);
    }
  });
}

void setU32SwitchAttributeOfDevice(const tName& device, tStatus2& status) {
  withClient(device, status, [&](tClient&) { kUnknownU32ToSet.record(status); });
}

void getI32SwitchAttributeOfDevice(const tName& device, u32 attribute, i32* value, tStatus2& status) {
  withClient(device, status, [&](tClient& client) {
    if (!value) return kNoPlaceForI32.record(status);
    if (attribute != kSwitchPowerBudgetOverride) return kUnknownI32ToGet.record(status);
    deliver(value, client.getPowerBudgetOverride(status), status);
  });
}

void setI32SwitchAttributeOfDevice(const tName& device, u32 attribute, i32 value, tStatus2& status) {
  withClient(device, status, [&](tClient& client) {
    if (attribute != kSwitchPowerBudgetOverride) return kUnknownI32ToSet.record(status);
    client.setPowerBudgetOverride(value, status);
  });
}

i32 getSessionlessStringSwitchAttribute(const char* device, u32 attribute, const char* argument, tName& answer) {
  return codeOf([&](tStatus2& status) {
    checkSessionlessAttributeArguments(device, argument, attribute, status);
    writeSessionlessStringAttribute(widen(device, status), attribute, widen(argument, status), answer, status);
  });
}

}  // namespace nRELVO100

using namespace nRELVO100;

i32 getU32SwitchAttribute(const char* device, u32 attribute, u32* value) {
  return codeOf(
      [&](tStatus2& status) { getU32SwitchAttributeOfDevice(widenDevice(device, status), attribute, value, status); });
}

i32 setU32SwitchAttribute(const char* device, u32, u32) {
  return codeOf([&](tStatus2& status) { setU32SwitchAttributeOfDevice(widenDevice(device, status), status); });
}

i32 getI32SwitchAttribute(const char* device, u32 attribute, i32* value) {
  return codeOf(
      [&](tStatus2& status) { getI32SwitchAttributeOfDevice(widenDevice(device, status), attribute, value, status); });
}

i32 setI32SwitchAttribute(const char* device, u32 attribute, i32 value) {
  return codeOf(
      [&](tStatus2& status) { setI32SwitchAttributeOfDevice(widenDevice(device, status), attribute, value, status); });
}
