#pragma once

#include <memory>

#include "relvo/hwPrimitives/tRelayBankState.h"

namespace nRELVO100 {

class tRelayNamesAndID;

// For every relay of a device: whether the library has it closed, whether its coil is being driven, and how many
// counted closures hold it. The concrete class says how a relay id splits into a bank and an index.
//
// Relays that the model does not hold are passed over, and read as open. In a mask, bit i stands for index i of the
// bank. The model takes no lock.
class RELVOU_API tRelayState : public virtual iCloneableExternalizable {
  OBJECT_CLASS(tRelayState, iCloneableExternalizable)

 public:
  static constexpr i32 kNoDriveLimit = -1;
  static constexpr u32 kNoPlace = 0xFFFFFFFF;

  // Fills the masked bits of a hardware register's image from the closed relays, and keeps its other bits.
  virtual void getRegisterValue(u32 registerNumber, u32 mask, u32& value, tStatus2& status) const = 0;

  // kNoPlace after a failure.
  virtual u32 getBank(u32 relayID, tStatus2& status) const = 0;
  virtual u32 getIndexInBank(u32 relayID, tStatus2& status) const = 0;

  virtual u32 getRelaysPerBank(tStatus2& status) const = 0;

  // Starts afresh with the relays of the table, all open.
  void addRelays(const tRelayNamesAndID& relays, tStatus2& status);

  // Leaves every relay open, undriven and without counted closures.
  void reset(tStatus2& status);

  // Close is 1 or 0; tRelayStateData says what counted means. The result is 1 when the relay moved.
  u32 setRelay(u32 bank, u32 index, u32 close, u32 counted, tStatus2& status);
  u32 setRelayByName(const tName& name, u32 close, const tRelayNamesAndID& relays, u32 counted, tStatus2& status);

  // Sets every relay of the bank, uncounted.
  void setBank(u32 bank, u32 values, tStatus2& status);

  // Sets the relays of the mask, counted. Needs relayClosedCounting.
  void setBankCounted(u32 bank, u32 values, u32 mask, tStatus2& status);

  // Gives a relay the position and the counted closures of a copy taken earlier. Undoing cannot fail.
  void restoreRelay(u32 bank, u32 index, const tRelayStateData& earlier);

  // Marks the relays of the mask as driven or not. When that takes the driven relays over the limit, those of all
  // other banks are taken to have been flushed. The mask must name only relays whose flag changes: they are counted
  // without looking.
  void driveBank(u32 bank, u32 mask, u32 values, i32 driveLimit, u32& flushed, tStatus2& status);
  u32 isDriveLimitExceeded(i32 driveLimit, tStatus2& status) const;
  void clearDriven(tStatus2& status);
  void clearDrivenOfOtherBanks(u32 bank, tStatus2& status);

  // Unlike the other operations, this fails for a relay that the model does not hold.
  u32 isRelayClosed(const tName& name, const tRelayNamesAndID& relays, tStatus2& status) const;

  // Null for a relay that the model does not hold.
  const tRelayStateData* findRelay(u32 bank, u32 index) const;

  u32 getBankClosedMask(u32 bank, tStatus2& status) const;
  u32 getBankDrivenMask(u32 bank, tStatus2& status) const;
  u32 getBankPresentMask(u32 bank, tStatus2& status) const;

  const tRelayBankStateMap& getBanks() const { return banks; }
  u32 getOpenCount() const { return openCount; }
  u32 getClosedCount() const { return closedCount; }
  u32 getDrivenCount() const { return drivenCount; }

  // All or nothing.
  void assign(const tRelayState& other, tStatus2& status);

  iCloneable* clone(tStatus2& status) const override;
  void writeExternal(iObjectWriter& writer, tStatus2& status) const override;
  void readExternal(iObjectReader& reader, tStatus2& status) override;

  // The topology's setting. Nonzero allows counted bank updates.
  u32 relayClosedCounting = 0;

 private:
  const tRelayBankState& bankOrEmpty(u32 bank) const;
  tRelayStateData* findRelayToChange(u32 bank, u32 index);

  // Keeps the counters in step with a relay that may have moved, and says whether it has.
  bool countMove(bool wasClosed, const tRelayStateData& relay);

  tRelayBankStateMap banks;
  u32 openCount = 0;
  u32 closedCount = 0;
  u32 drivenCount = 0;
};

// A relay state whose banks each hold the same number of relays, relay id r being index r % kRelaysPerBank of bank
// r / kRelaysPerBank.
template <u32 kBankSize>
class tRelayStateInEqualBanks : public tRelayState {
 public:
  static constexpr u32 kRelaysPerBank = kBankSize;

  u32 getBank(u32 relayID, tStatus2& status) const override {
    return status.isFatal() ? kNoPlace : relayID / kRelaysPerBank;
  }
  u32 getIndexInBank(u32 relayID, tStatus2& status) const override {
    return status.isFatal() ? kNoPlace : relayID % kRelaysPerBank;
  }
  u32 getRelaysPerBank(tStatus2&) const override { return kRelaysPerBank; }
};

// Null on a failure; kStatusWrongClass for a class that is not a relay state.
RELVOU_API std::unique_ptr<tRelayState> createRelayStateInstance(const nQVVANT100::tClass& record, tStatus2& status);

}  // namespace nRELVO100
