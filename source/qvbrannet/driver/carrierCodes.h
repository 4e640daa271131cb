// The control codes of a carrier, as "request -> reply". Numbers are u32. Those named after an attribute of the
// configuration API fetch a value of the driver side's own.
#pragma once

#include "platform/base/types.h"

namespace nQVBRANNET100 {

enum tCarrierCode : u32 {
  kCarrierDownloadConfiguration = 203001,  // length, bytes ->
  kCarrierInitialize = 203002,             // simulated flag -> tCardInfoMap, unless the flag is set
  kCarrierFinalize = 203003,               // ->
  kCarrierAddDevice = 203005,              // tDeviceInfo ->
  kCarrierRemoveDevice = 203006,           // device index ->
  kCarrierSelfTest = 203008,               // ->
  kCarrierGetDevices = 203009,             // -> tDeviceInfoMap
  kCarrierReserveLine = 203010,            // line, a, b -> answer
  kCarrierUnreserveLine = 203011,          // line, a, 0xFFFFFFFF -> answer
  kCarrierIsLineReservable = 203012,       // line, a, b -> answer
  kCarrierGetInfo = 203013,                // -> tCarrierInfo
  kCarrierGetGUIDs = 203014,               // -> tGUIDVector
  kCarrierIsTestPathDetected = 203015,     // -> answer
  kCarrierGetDeviceValue20006 = 203016,    // device index -> value
  kCarrierGetCardValue30006 = 203017,      // slot -> value
  kCarrierGetValue10009 = 203018,          // 0xFFFFFFFF -> value
  kCarrierGetValue10010 = 203019,          // 0xFFFFFFFF -> value
  kCarrierGetCardValue30007 = 203020,      // slot -> value
  kCarrierGetSpareValue = 203021,          // argument -> value
  kCarrierGetCardValue30203 = 203023,      // slot -> one byte
  kCarrierGetValue10011 = 203024,          // 0xFFFFFFFF -> value
  kCarrierGetCardValue30009 = 203025,      // slot -> value
};

}  // namespace nQVBRANNET100
