// The control protocol between a switch's clients and its driver side.
//
// Each code is listed with the fields of its request and, after the arrow, of its reply. "wstr" is a wide and "nstr" a
// narrow string; a list of actions or a switch state is in the form in which it writes itself.
//
// A "sized" reply starts with a u32 flag. If that is not 0 the fields follow. If it is 0 they did not fit, and the next
// u32 is the number of bytes needed, with which the client asks again.
#pragma once

#include "platform/base/types.h"

namespace nRELVO100 {

enum tControlCode : u32 {
  kControlSelfCalibrate = 1000,
  kControlSelfTest = 1001,
  kControlResetWithState = 1002,  // u32 module id, nstr relay-state class, state -> u32 whether anything changed
  kControlGetSwitchState = 1003,  // -> sized: state
  kControlInitialize = 1004,      // tSettingWords, nstr encoder class, u32 module id, nstr relay-state class, state
  kControlDisableDriver = 1005,
  kControlGetRelayStates = 1006,      // relay-state actions -> the same, with their positions
  kControlGetRelayCounts = 1007,      // relay-state actions -> the same, with their counts
  kControlTerminalOperations = 1008,  // terminal actions
  kControlRelayOperations = 1009,     // relay actions
  kControlWaitForSettling = 1010,     // relay actions: one settling wait
  kControlCheckIfSettled = 1011,      // relay actions: one settling wait -> u32 flag
  kControlSetSettlingTime = 1012,     // u32 microseconds
  kControlGetSettlingTime = 1013,     // -> u32 microseconds
  kControlFindPath = 1014,            // terminal actions -> sized: u32 path capability, terminal actions
  kControlSetAutoConnect = 1015,      // u32 flag
  kControlGetAutoConnect = 1016,      // -> u32 flag
  kControlSetSimulation = 1017,       // u32 flag
  kControlGetSimulation = 1018,       // -> u32 flag
  kControlSetUsage = 1019,            // wstr channel, u32 usage
  kControlDisconnectAll = 1020,       // an empty block
  kControlGetCurrentTopology = 1021,  // -> sized: wstr topology
  kControlReset = 1022,               // for devices without a switch state
  kControlEnableDriver = 1023,
  kControlGetConnections = 1024,          // i32 lazy flag -> sized: wstr topology, connection lists
  kControlGetPowerDownRelays = 1025,      // -> u32 flag
  kControlSetPowerDownRelays = 1026,      // u32 flag
  kControlGetHasSlowCommDevice = 1027,    // -> u32 flag
  kControlSetRelayCount = 1028,           // wstr relay, u32 count
  kControlSetTriggerPullEnable = 1029,    // u32 flag
  kControlGetTriggerPullEnable = 1030,    // -> u32 flag
  kControlGetScanlistMemoryInfo = 1031,   // -> three u32
  kControlGetU32Attribute10003 = 1032,    // -> u32
  kControlUpgradeFPGACode = 1033,         // u32 n, n bytes
  kControlGetBootFlash = 1034,            // u32 n -> n bytes; or kStatusReplyTooLarge with the u32 size needed
  kControlGetPowerBudgetOverride = 1035,  // -> i32
  kControlSetPowerBudgetOverride = 1036,  // i32
  kControlGetBrannetIdentity = 1037,      // -> u32 model id, u32 card count
  kControlGetSettlingTimes = 1038,        // -> u32 close and u32 open microseconds
  kControlGetBrannetDeviceValue = 1039,   // -> u32
  kControlSetBusSharing = 1040,           // wstr channel, u32 flag
  kControlGetBusSharing = 1041,           // wstr channel -> u32 flag
  kControlGetUsage = 1042,                // wstr channel -> i32 usage
  kControlGetNumberOfChannels = 1043,     // -> u32
  kControlGetTemperature = 1044,          // -> i32 quarter degrees Celsius
  kControlGetInsertionLoss = 1045,        // wstr name, u32 kilohertz -> u32 attenuation in 1e-8 dB, i32 quarter degrees
  kControlGetRelayClosedCount = 1046,     // wstr relay -> u32 count
};

// The words that open kControlInitialize, in their order.
struct tSettingWords {
  u32 productNumber = 0;
  u32 isPhantomDevice = 0;
  u32 hasSlowCommunication = 0;
  u32 numberOfDIOPorts = 0;
  u32 hasFrontTriggerLines = 0;
  u32 performHardFPGAReset = 0;
  u32 firstDriverWord = 0;
  u32 hasOverTemperatureSensor = 0;
  u32 secondDriverWord = 0;
};

}  // namespace nRELVO100
