#pragma once

#include <array>
#include <map>
#include <string_view>

#include "common/names.h"

namespace nRELVO100 {

// The names of a device that is made of a certain number of cards.
struct tBrannetCardConfiguration {
  tName topologyFileName;   // stem of the ".top" file: "1W4x86M"
  tName configurationName;  // stem of the ".shw" file: "7316_2"
  tName displayName;        // the topology's name: "7316(2)/1-Wire 4x86 Matrix"
  tName modelName;          // the folder of both files: "7316"
};

// What the library knows of one model of matrix card. tBrannetCapabilitiesManager hands these out.
class tBrannetCapabilities {
 public:
  virtual ~tBrannetCapabilities() = default;

  // Owned by the record. Null, and kStatusCannotHandle, when no device has that many of these cards.
  virtual const tBrannetCardConfiguration* getConfiguration(u32 cardCount, tStatus2& status) const;
  virtual u32 supportsMulticardDevices(tStatus2& status) const;

  // A card count that already has a configuration keeps it.
  void addConfiguration(u32 cardCount, const tName& topologyFileName, const tName& configurationName,
                        std::string_view displayName, const tName& modelName, tStatus2& status);

  // In hertz, ohms, watts, amperes and volts.
  f64 bandwidth = 0;
  f64 impedance = 0;
  f64 maxDCCarryPower = 0;
  f64 maxACCarryPower = 0;
  f64 maxDCSwitchingPower = 0;
  f64 maxACSwitchingPower = 0;
  f64 maxDCSwitchingCurrent = 0;
  f64 maxACSwitchingCurrent = 0;
  f64 maxDCCarryCurrent = 0;
  f64 maxACCarryCurrent = 0;
  f64 maxDCVoltage = 0;
  f64 maxACVoltage = 0;

  // In microseconds.
  u32 closeSettlingTime = 0;
  u32 openSettlingTime = 0;

  u32 productId = 0;
  std::array<u32, 2> alternativeProductIds{};  // The manager does not know the model by these.

  u32 relaysPerCard = 0;
  u32 rows = 0;  // whatever the number of cards
  u32 columnsPerCard = 0;
  u32 banks = 0;
  u32 wires = 0;
  u32 amountPerClosedRelay = 0;  // the drive load that the command encoder reports

  // Part of a model's data, but of no use to the library.
  u32 auxiliaryCount = 0;
  u32 auxiliaryValue1 = 0;
  u32 auxiliaryValue2 = 0;

  // Sent to the driver side with a device's initial settings.
  u32 frontTriggerLinesFlag = 0;
  u32 hardFPGAResetFlag = 0;
  u32 overTemperatureSensorFlag = 0;
  u32 slowCommunicationFlag = 0;
  u32 initialSettingsWord7 = 0;
  u32 initialSettingsWord9 = 0;

 private:
  std::map<u32, tBrannetCardConfiguration> configurations;
};

}  // namespace nRELVO100
