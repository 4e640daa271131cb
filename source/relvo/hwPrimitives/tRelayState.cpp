/*
 * Models the relays of a device in banks, with running counts of the open, closed and driven ones.
 * addRelays builds the banks from the named relays; setRelay, which the other setters go through,
 * changes one relay and lets countMove adjust the totals. Driving is tracked apart from closing:
 * driveBank marks relays as driven and, past a limit, drops the marks of the other banks. Cloning
 * goes through createRelayStateInstance, so that a copy has the class of its source.
 */
#include "relvo/hwPrimitives/tRelayState.h"

#include "common/status.h"
#include "platform/objects/registration.h"
#include "relvo/connectionState/tRelayNamesAndID.h"

namespace nRELVO100 {
namespace {

constexpr tReportingUnit kUnit{R"(.\source\relvo\hwPrimitives\tRelayState)"};
constexpr tFailure kClosuresNotCounted{kStatusCannotHandle, kUnit, 179};
constexpr tFailure kNeitherCloseNorOpen{kStatusCannotHandle, kUnit, 813};

// The range test avoids an undefined shift, so indexes from 32 up read as 0. For mask 0x6, index 1
// gives 1 and index 0 gives 0.
constexpr u32 bitOf(u32 mask, u32 index) { return index < 32 ? mask >> index & 1 : 0; }

}  // namespace

void tRelayState::addRelays(const tRelayNamesAndID& relays, tStatus2& status) {
  guarded(status, [&] {
    banks.clear();
    openCount = closedCount = drivenCount = 0;
    for (const auto& [name, relay] : relays.getMapRef(status)) {
      // The first relay of a bank creates it; later ones find it again.
      tRelayBankState& bank = banks.try_emplace(getBank(relay.relayID, status), getRelaysPerBank(status)).first->second;
      bank.addRelay(getIndexInBank(relay.relayID, status), relay.closedCounting, status);
      // A relay that cannot be added, such as a second one at the same bank and index, ends the
      // build. Those added before it stay and are counted.
      if (status.isFatal()) return;
      ++openCount;
    }
  });
}

// Drops the use counts too, however many closures a relay still had. The relays themselves stay,
// and openCount is counted afresh from them.
void tRelayState::reset(tStatus2& status) {
  if (status.isFatal()) return;
  openCount = closedCount = drivenCount = 0;
  for (auto& [number, bank] : banks) {
    for (auto& [index, relay] : bank.relays) {
      relay.useCount = relay.closed = relay.driven = 0;
      ++openCount;
    }
  }
}

// Returns 1 only if the relay moved between open and closed. A position without a relay gives 0
// and no failure.
u32 tRelayState::setRelay(u32 bank, u32 index, u32 close, u32 counted, tStatus2& status) {
  tRelayStateData* const relay = findRelayToChange(bank, index);
  if (status.isFatal() || !relay) return 0;
  // Closing a relay that is already closed moves nothing, so the move is measured against the
  // state before the call.
  const bool wasClosed = relay->closed;
  if (close == 1) {
    relay->close(counted, status);
  } else if (close == 0) {
    relay->release(counted, status);
  } else {
    // The relay is untouched here, so countMove finds no move and the result is 0.
    kNeitherCloseNorOpen.record(status);
  }
  return countMove(wasClosed, *relay);
}

u32 tRelayState::setRelayByName(const tName& name, u32 close, const tRelayNamesAndID& relays, u32 counted,
                                tStatus2& status) {
  const u32 id = relays.getRelayInformationRef(name, status).relayID;
  // Once the status has failed, setRelay changes nothing, so the id from a failed lookup does no
  // harm to the model.
  return setRelay(getBank(id, status), getIndexInBank(id, status), close, counted, status);
}

// Covers each relay present in the bank: values 0x5 closes relays 0 and 2 and releases the others.
// setRelay changes relays in place and adds or removes none, so the loop's iterator stays valid.
void tRelayState::setBank(u32 bank, u32 values, tStatus2& status) {
  for (const auto& [index, relay] : bankOrEmpty(bank).relays) {
    setRelay(bank, index, bitOf(values, index), /*counted=*/0, status);
  }
}

void tRelayState::setBankCounted(u32 bank, u32 values, u32 mask, tStatus2& status) {
  if (!relayClosedCounting) return kClosuresNotCounted.record(status);
  for (const auto& [index, relay] : bankOrEmpty(bank).relays) {
    // Relays outside the mask are left alone. With mask 0x3 and values 0x1, relay 0 is closed,
    // relay 1 is released and the rest keep their state.
    if (bitOf(mask, index)) setRelay(bank, index, bitOf(values, index), /*counted=*/1, status);
  }
}

// Takes no status, so it also works after a failure. The driven mark is not restored, and
// drivenCount therefore stays as it is.
void tRelayState::restoreRelay(u32 bank, u32 index, const tRelayStateData& earlier) {
  tRelayStateData* const relay = findRelayToChange(bank, index);
  if (!relay) return;
  const bool wasClosed = relay->closed;
  relay->closed = earlier.closed;
  relay->useCount = earlier.useCount;
  countMove(wasClosed, *relay);
}

void tRelayState::driveBank(u32 bank, u32 mask, u32 values, i32 driveLimit, u32& flushed, tStatus2& status) {
  // Set before the status is tested, so the caller reads 0 after a failure or for an unknown bank.
  flushed = 0;
  const auto found = banks.find(bank);
  if (status.isFatal() || found == banks.end()) return;
  for (auto& [index, relay] : found->second.relays) {
    if (!bitOf(mask, index)) continue;
    relay.driven = bitOf(values, index);
    relay.driven ? ++drivenCount : --drivenCount;
    if (relay.driven && isDriveLimitExceeded(driveLimit, status)) {
      // The limit is tested as each relay is driven, so this can happen in the middle of the bank.
      // The marks of this bank are kept.
      clearDrivenOfOtherBanks(bank, status);
      flushed = 1;
    }
  }
}

u32 tRelayState::isDriveLimitExceeded(i32 driveLimit, tStatus2& status) const {
  // Reaching the limit is allowed: with a limit of 4, a count of 4 passes and 5 exceeds it. The
  // cast keeps the comparison signed; as unsigned, a negative limit would become a huge one.
  return status.isNotFatal() && driveLimit != kNoDriveLimit && static_cast<i32>(drivenCount) > driveLimit;
}

void tRelayState::clearDriven(tStatus2& status) {
  if (status.isFatal()) return;
  for (auto& [number, bank] : banks) {
    for (auto& [index, relay] : bank.relays) relay.driven = 0;
  }
  drivenCount = 0;
}

void tRelayState::clearDrivenOfOtherBanks(u32 bank, tStatus2& status) {
  if (status.isFatal()) return;
  for (auto& [number, other] : banks) {
    if (number == bank) continue;
    for (auto& [index, relay] : other.relays) {
      // The marks of the given bank remain, so the total goes down by one for each mark dropped
      // instead of to zero.
      if (relay.driven) --drivenCount;
      relay.driven = 0;
    }
  }
}

u32 tRelayState::isRelayClosed(const tName& name, const tRelayNamesAndID& relays, tStatus2& status) const {
  const u32 id = relays.getRelayInformationRef(name, status).relayID;
  // Where findRelay would return null, getRelayData records a failure, even for an unknown bank,
  // and the answer is then 0.
  const bool closed = bankOrEmpty(getBank(id, status)).getRelayData(getIndexInBank(id, status), status).closed;
  return status.isNotFatal() && closed;
}

// The pointer leads into the map, so it must not be kept across addRelays, assign or readExternal,
// which replace the entries.
const tRelayStateData* tRelayState::findRelay(u32 bank, u32 index) const {
  const tRelayStateDataMap& relays = bankOrEmpty(bank).relays;
  const auto found = relays.find(index);
  return found == relays.end() ? nullptr : &found->second;
}

u32 tRelayState::getBankClosedMask(u32 bank, tStatus2& status) const { return bankOrEmpty(bank).getClosedMask(status); }
u32 tRelayState::getBankDrivenMask(u32 bank, tStatus2& status) const { return bankOrEmpty(bank).getDrivenMask(status); }

u32 tRelayState::getBankPresentMask(u32 bank, tStatus2& status) const {
  return bankOrEmpty(bank).getPresentMask(status);
}

void tRelayState::assign(const tRelayState& other, tStatus2& status) {
  guarded(status, [&] {
    // The copy is complete before the swap, so running out of memory leaves this object unchanged,
    // counts included.
    tRelayBankStateMap(other.banks).swap(banks);
    openCount = other.openCount;
    closedCount = other.closedCount;
    drivenCount = other.drivenCount;
    relayClosedCounting = other.relayClosedCounting;
  });
}

iCloneable* tRelayState::clone(tStatus2& status) const {
  std::unique_ptr<tRelayState> copy = createRelayStateInstance(getClass(status), status);
  if (copy) copy->assign(*this, status);
  // Ownership passes to the caller only without a failure; otherwise the unique_ptr destroys the
  // copy.
  return status.isFatal() ? nullptr : copy.release();
}

void tRelayState::writeExternal(iObjectWriter& writer, tStatus2& status) const {
  for (const u32 field : {openCount, closedCount, drivenCount, relayClosedCounting}) writer.writeU32(field, status);
  banks.writeExternal(writer, status);
}

void tRelayState::readExternal(iObjectReader& reader, tStatus2& status) {
  if (status.isFatal()) return;
  // The order must match the list in writeExternal.
  for (u32* const field : {&openCount, &closedCount, &drivenCount, &relayClosedCounting}) {
    *field = reader.readU32(status);
  }
  banks.readExternal(reader, status);
}

// Lets an unknown bank read as one without relays, so its masks are 0 and loops over it do
// nothing.
const tRelayBankState& tRelayState::bankOrEmpty(u32 bank) const {
  static const tRelayBankState kEmpty;
  const auto found = banks.find(bank);
  return found == banks.end() ? kEmpty : found->second;
}

tRelayStateData* tRelayState::findRelayToChange(u32 bank, u32 index) {
  // The cast is valid because this object is not const here, and the shared empty bank has no
  // relay that could be handed out.
  return const_cast<tRelayStateData*>(findRelay(bank, index));
}

// Must be called after the change, with the state from before it. With 3 open and 1 closed,
// closing one more gives 2 and 2.
bool tRelayState::countMove(bool wasClosed, const tRelayStateData& relay) {
  if (wasClosed == (relay.closed != 0)) return false;
  --(wasClosed ? closedCount : openCount);
  ++(wasClosed ? openCount : closedCount);
  return true;
}

std::unique_ptr<tRelayState> createRelayStateInstance(const nQVVANT100::tClass& record, tStatus2& status) {
  auto instance = nQVVANT100::adoptAs<tRelayState>(record.newInstance(status), status);
  // Callers get null in this case and must test the pointer, as clone does.
  if (!instance) status.setCode(kStatusWrongClass);
  return instance;
}

}  // namespace nRELVO100

REGISTER_CLASS(nRELVO100::tRelayState)
