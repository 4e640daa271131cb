/*
 * Declares the queries about a Brannet device's size, ratings and initial connections. Counts and
 * flags are returned, while ratings and lists go to an output argument. Failures are reported
 * through the status in both cases, so a caller checks it before using a result.
 */
#pragma once

#include "common/names.h"

namespace nRELVO100 {

// What a Brannet device, one or more cards of one model, can do. After a failure the counts and the wire mode are
// 0xFFFFFFFF, getSupportsMulticardDevices is 0, and no output is touched.
class iBrannetCapability {
 public:
  virtual ~iBrannetCapability() = default;

  // The three counts below take no channel, as they describe the whole device. Check the status
  // before calculating with one: 0xFFFFFFFF + 1 wraps to 0 in a u32.
  virtual u32 getNumberOfRelays(tStatus2& status) const = 0;
  virtual u32 getNumberOfRows(tStatus2& status) const = 0;
  virtual u32 getNumberOfColumns(tStatus2& status) const = 0;
  virtual u32 getNumberOfBanks(const tName& channel, tStatus2& status) const = 0;
  virtual u32 getWireMode(const tName& channel, tStatus2& status) const = 0;

  // The twelve ratings bear the client's names from FOR_EACH_RATING, but they are const.
  // OVERRIDE_RATING declares non-const functions and so cannot override them.
  virtual void getBandwidth(const tName& channel, f64& value, tStatus2& status) const = 0;
  virtual void getImpedance(const tName& channel, f64& value, tStatus2& status) const = 0;
  virtual void getMaxACCarryPower(const tName& channel, f64& value, tStatus2& status) const = 0;
  virtual void getMaxDCCarryPower(const tName& channel, f64& value, tStatus2& status) const = 0;
  virtual void getMaxACSwitchingPower(const tName& channel, f64& value, tStatus2& status) const = 0;
  virtual void getMaxDCSwitchingCurrent(const tName& channel, f64& value, tStatus2& status) const = 0;
  virtual void getMaxACSwitchingCurrent(const tName& channel, f64& value, tStatus2& status) const = 0;
  virtual void getMaxDCCarryCurrent(const tName& channel, f64& value, tStatus2& status) const = 0;
  virtual void getMaxACCarryCurrent(const tName& channel, f64& value, tStatus2& status) const = 0;
  virtual void getMaxDCSwitchingPower(const tName& channel, f64& value, tStatus2& status) const = 0;
  virtual void getMaxDCVoltage(const tName& channel, f64& value, tStatus2& status) const = 0;
  virtual void getMaxACVoltage(const tName& channel, f64& value, tStatus2& status) const = 0;

  virtual void getInitiallyConnectedChannelState(const tName& topology, tNames& pairs, tStatus2& status) const = 0;
  // Since a failure also gives 0, only the status tells it from a plain no.
  virtual u32 getSupportsMulticardDevices(tStatus2& status) const = 0;
};

}  // namespace nRELVO100
