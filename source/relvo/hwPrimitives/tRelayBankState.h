#pragma once

#include <map>

#include "relvo/hwPrimitives/tRelayStateData.h"

namespace nRELVO100 {

// The relays that the topology defines in one bank; other positions of the bank are absent.
class RELVOU_API tRelayBankState : public virtual iCloneableExternalizable {
  OBJECT_CLASS(tRelayBankState, iCloneableExternalizable)

 public:
  tRelayBankState() = default;
  explicit tRelayBankState(u32 relaysInBank) : relaysInBank(relaysInBank) {}

  void addRelay(u32 index, u32 closedCounting, tStatus2& status);

  // On a failure, a default state that the whole process shares and that must not be written to.
  tRelayStateData& getRelayData(u32 index, tStatus2& status);
  const tRelayStateData& getRelayData(u32 index, tStatus2& status) const;

  // Bit i stands for index i. Zero after a failure.
  u32 getClosedMask(tStatus2& status) const;
  u32 getDrivenMask(tStatus2& status) const;
  u32 getPresentMask(tStatus2& status) const;

  iCloneable* clone(tStatus2& status) const override;
  void writeExternal(iObjectWriter& writer, tStatus2& status) const override;
  void readExternal(iObjectReader& reader, tStatus2& status) override;

  tRelayStateDataMap relays;
  u32 relaysInBank = 0;
};

// By bank number. Its stream is the count as a u64, then each number and its bank.
class RELVOU_API tRelayBankStateMap : public std::map<u32, tRelayBankState>, public virtual iCloneableExternalizable {
  OBJECT_CLASS(tRelayBankStateMap, iCloneableExternalizable)

 public:
  iCloneable* clone(tStatus2& status) const override;
  void writeExternal(iObjectWriter& writer, tStatus2& status) const override;
  void readExternal(iObjectReader& reader, tStatus2& status) override;
};

}  // namespace nRELVO100
