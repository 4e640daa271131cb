// The ids of the store's properties and the GUIDs of its base classes.
#pragma once

#include "platform/objects/tGUID.h"

namespace nQVHOLM100 {

// The top byte is the type: 58 u32, 5A i32, 68 f64, B8 string, EE objects, and E2 an array, whose element type is in
// bits 15-12: 2 i32, 6 f64, 8 string. The store keys a property by the whole id.
enum tPropertyID : u32 {
  // Devices, terminal blocks and their classes.
  kPropertyIsPresent = 0x5AC00009,
  kPropertyProductNumber = 0x58C00010,
  kPropertyIsEnabled = 0x5AC00011,
  kPropertySupportedTopologyIDs = 0xE2C02013,
  kPropertyDisplayName = 0xB8C0001E,
  kPropertyIsPhantom = 0x58C00025,
  kPropertyDeviceIdentifier = 0xB8C00032,
  kPropertyModuleID = 0x58C00046,

  // Topologies.
  kPropertyTopologyDeviceID = 0x5AC00006,
  kPropertyTopologyID = 0x5AC00007,
  kPropertyTopologyFullName = 0xB8C003E8,
  kPropertyTopologyDisplayName = 0xB8C003E9,
  kPropertyTopologyFileName = 0xB8C003EA,
  kPropertySupportsScanning = 0x58C003ED,
  kPropertySourceChannels = 0xE2C083EE,
  kPropertyReservedForRoutingChannels = 0xE2C083EF,
  kPropertyLoadChannels = 0xE2C083F0,
  kPropertyAccessoryReservedChannels = 0xE2C083F1,
  kPropertyAccessoryDestinationChannel = 0xB8C003F2,
  kPropertyWiresPerChannel = 0x58C003F3,
  kPropertyRows = 0x58C003F4,
  kPropertyColumns = 0x58C003F5,
  kPropertyBanks = 0x58C003F6,

  // Switch capabilities.
  kPropertyCommandClassName = 0xB8C003FD,
  kPropertyCommandTimingClassName = 0xB8C003FE,
  kPropertyDefaultTopologyIndex = 0x58C003FF,
  kPropertyTopologySwitchDevice = 0xB8C00400,
  kPropertyTopologies = 0xEEC00401,
  kPropertyBandwidth = 0x68C00405,
  kPropertyImpedance = 0x68C00406,
  kPropertyMaxACCarryCurrent = 0x68C00407,
  kPropertyMaxACCarryPower = 0x68C00408,
  kPropertyMaxACSwitchingCurrent = 0x68C00409,
  kPropertyMaxACSwitchingPower = 0x68C0040A,
  kPropertyMaxACVoltage = 0x68C0040B,
  kPropertyMaxDCCarryCurrent = 0x68C0040C,
  kPropertyMaxDCCarryPower = 0x68C0040D,
  kPropertyMaxDCSwitchingCurrent = 0x68C0040E,
  kPropertyMaxDCSwitchingPower = 0x68C0040F,
  kPropertyMaxDCVoltage = 0x68C00410,
  kPropertySettlingTime = 0x68C00411,
  kPropertySettlingTimeValidationType = 0x5AC00412,
  kPropertySettlingTimeMinimum = 0x68C00413,
  kPropertySettlingTimeMaximum = 0x68C00414,
  kPropertySettlingTimeInterval = 0x68C00415,
  kPropertySettlingTimeValues = 0xE2C06416,
  kPropertyHasFrontTriggerLines = 0x58C00417,
  kPropertyHardFPGAReset = 0x58C00418,
  kPropertyRelayNames = 0xE2C08419,
  kPropertyHasOverTempSensor = 0x58C00430,
  kPropertyOpenSettlingTime = 0x68C00432,
  kPropertyFirstDriverWord = 0x58C00433,  // These two go to the driver side as they are.
  kPropertySecondDriverWord = 0x58C00434,

  // Scanning capabilities.
  kPropertyAdvancePulseMinimum = 0x68C00420,
  kPropertyAdvancePulseMaximum = 0x68C00421,
  kPropertyAdvancePulseInterval = 0x68C00422,
  kPropertyAdvanceDelayMinimum = 0x68C00423,
  kPropertyAdvanceDelayMaximum = 0x68C00424,
  kPropertyAdvanceDelayInterval = 0x68C00425,
  kPropertyDelayTimerMinimum = 0x68C00427,
  kPropertyDelayTimerMaximum = 0x68C00428,
  kPropertyDelayTimerInterval = 0x68C00429,
  kPropertyDelayTimerValues = 0xE2C0642A,
  kPropertyMaxBusReleaseTime = 0x68C0042B,
  kPropertyUsesScanCon = 0x58C0042D,
  kPropertySingleWFSTime = 0x58C0042E,

  // The smaller capabilities.
  kPropertyAutoConnectAnalogBus = 0x58C0041A,
  kPropertySupportsDigitalFiltering = 0x58C0042F,
  kPropertyDigitalSubdevices = 0xEEC0001E,
  kPropertyDigitalSubdeviceNumber = 0x58C00014,  // In the capabilities of a KESK chassis, 1 means slow communication.
  kPropertyDigitalPortWidth = 0x58C00015,
};

// clang-format off
inline constexpr tYZGUID kKESKSwitchClass{0x38BDAAEB, 0xCCED, 0x3DF5, {0x55, 0x20, 0xE9, 0x50, 0x1B, 0x97, 0x3D, 0x2A}};
inline constexpr tYZGUID kPXISwitchClass{0xFC9F7110, 0x5BA6, 0x38EC, {0x15, 0xC9, 0xA4, 0x49, 0xB0, 0x05, 0x2F, 0x67}};
inline constexpr tYZGUID kBrannetDeviceClass{0xC1B74069, 0x2108, 0x3D9C, {0x6D, 0xBD, 0xF1, 0x06, 0xBC, 0x02, 0xCA, 0x2E}};
inline constexpr tYZGUID kBrannetCardClass{0xBD95268D, 0x8AF7, 0x3AC4, {0x96, 0x97, 0x9F, 0xED, 0x9A, 0x8D, 0xC5, 0x1F}};
inline constexpr tYZGUID kBrannetCarrierClass{0x5E0C7A31, 0x94D2, 0x3B67, {0x8A, 0x1F, 0x2C, 0x60, 0xD3, 0x7B, 0x49, 0xE5}};
inline constexpr tYZGUID kTerminalBlockClass{0x7481016B, 0xF318, 0x3A7A, {0xBC, 0xFC, 0xF1, 0x98, 0xEB, 0xB2, 0x43, 0x41}};

inline constexpr tYZGUID kSwitchCapabilitiesClass{0xDF57155E, 0xEA8B, 0x3B95, {0x04, 0xCA, 0xFD, 0x11, 0x3F, 0xF5, 0x13, 0xFC}};
inline constexpr tYZGUID kScanningCapabilitiesClass{0xD86E8B6A, 0x80A3, 0x3B3E, {0xB0, 0x75, 0xF1, 0x34, 0x00, 0x8E, 0xA3, 0x95}};
inline constexpr tYZGUID kAnalogBusCapabilitiesClass{0xE1D4D279, 0x921F, 0x3ECF, {0x71, 0x3C, 0xE8, 0x89, 0xBC, 0xD1, 0x33, 0x1A}};
inline constexpr tYZGUID kDigitalFilteringCapabilitiesClass{0x2E0B9368, 0x496A, 0x380B, {0xA9, 0xBB, 0xB7, 0x31, 0x5A, 0x0D, 0x1F, 0x08}};
inline constexpr tYZGUID kDIOCapabilitiesClass{0x3ECDDA07, 0xC211, 0x3C62, {0x2E, 0x14, 0xFA, 0x0B, 0x95, 0xF9, 0xFD, 0x7A}};
inline constexpr tYZGUID kKESKChassisCapabilitiesClass{0x485D9D24, 0x52E1, 0x3AD5, {0xAA, 0x1E, 0xED, 0x93, 0x36, 0x3D, 0x7F, 0x11}};
// clang-format on

}  // namespace nQVHOLM100
