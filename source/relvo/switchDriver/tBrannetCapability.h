/*
 * Declares the capability view that answers for a set of equal cards once it has been built from a
 * product id and a card count. Both lookups happen in the constructor, and the operations are
 * const, so one view can serve a client for as long as the client lives. Counts are returned,
 * while ratings go through a reference.
 */
#pragma once

#include "relvo/caps/tBrannetCapabilities.h"
#include "relvo/switchDriver/iBrannetCapability.h"

namespace nRELVO100 {

// Answers from the built-in record of the card model, and alike for every channel and topology name. If the constructor
// failed, every operation is kStatusCannotHandle.
class tBrannetCapability : public iBrannetCapability {
 public:
  tBrannetCapability(u32 productId, u32 cardCount, tStatus2& status);

  // On a failure this count and the next ones, down to getWireMode, are 0xFFFFFFFF, so check the
  // status before calculating with them.
  u32 getNumberOfRelays(tStatus2& status) const override;
  u32 getNumberOfRows(tStatus2& status) const override;
  u32 getNumberOfColumns(tStatus2& status) const override;
  u32 getNumberOfBanks(const tName& channel, tStatus2& status) const override;
  u32 getWireMode(const tName& channel, tStatus2& status) const override;

  // The ratings write value only on success; a caller that reads it regardless must set it
  // beforehand.
  void getBandwidth(const tName& channel, f64& value, tStatus2& status) const override;
  void getImpedance(const tName& channel, f64& value, tStatus2& status) const override;
  void getMaxACCarryPower(const tName& channel, f64& value, tStatus2& status) const override;
  void getMaxDCCarryPower(const tName& channel, f64& value, tStatus2& status) const override;
  void getMaxACSwitchingPower(const tName& channel, f64& value, tStatus2& status) const override;
  void getMaxDCSwitchingCurrent(const tName& channel, f64& value, tStatus2& status) const override;
  void getMaxACSwitchingCurrent(const tName& channel, f64& value, tStatus2& status) const override;
  void getMaxDCCarryCurrent(const tName& channel, f64& value, tStatus2& status) const override;
  void getMaxACCarryCurrent(const tName& channel, f64& value, tStatus2& status) const override;
  void getMaxDCSwitchingPower(const tName& channel, f64& value, tStatus2& status) const override;
  void getMaxDCVoltage(const tName& channel, f64& value, tStatus2& status) const override;
  void getMaxACVoltage(const tName& channel, f64& value, tStatus2& status) const override;

  void getInitiallyConnectedChannelState(const tName& topology, tNames& pairs, tStatus2& status) const override;
  u32 getSupportsMulticardDevices(tStatus2& status) const override;

 private:
  // Must be true before record or configuration is dereferenced.
  bool canAnswer(tStatus2& status) const;

  // Multiplies the per-card figures, relays and columns.
  u32 cardCount;
  // Not owned, and neither is configuration. It must stay declared before configuration, whose
  // initializer reads it.
  const tBrannetCapabilities* record;
  const tBrannetCardConfiguration* configuration;  // null when the constructor failed
};

}  // namespace nRELVO100
