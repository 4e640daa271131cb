#include "relvo/command/tCA2RelayWriter.h"

#include "common/status.h"

namespace nRELVO100 {
namespace {

using namespace nCAWords;

constexpr tReportingUnit kUnit{R"(.\source\relvo\command\tCA2Command)"};
constexpr tFailure kCountingLatchingRelays{kStatusCannotHandle, kUnit, 988};

}  // namespace

std::size_t tCA2RelayWriter::addRelayCommand(tRelayMove move) {
  const u32 bank = move.bank();
  u32& word = wordForBank(bank);
  const u32 wordBefore = word;
  const auto position = static_cast<std::size_t>(&word - words.data());

  // A close and an open of one relay in one word come to kFieldRelease.
  word &= ca2RelayWord(bank, withFields(kKeepAll, move.mask(), move.close ? kFieldClose : openField()));

  if (mode.counted) {
    countClosure(move, wordBefore, word);
  } else {
    const u32 closed = relays.getBankClosedMask(bank, status) | relaysWith(word, kFieldClose);
    relays.setBank(bank, closed & ~relaysWith(word, openField()), status);
    if (mode.latching && !mode.scanning) accountForDrive(bank, word);
  }
  return position;
}

void tCA2RelayWriter::addBankCommand(u32 bank, tPass pass) {
  if (status.isFatal()) return;
  const u32 closed = relays.getBankClosedMask(bank, status);
  u32 word = ca2RelayWord(bank);
  if (pass & kOpenRelays) word = withFields(word, relays.getBankPresentMask(bank, status) & ~closed, openField());
  if (pass & kClosedRelays) word = withFields(word, closed, kFieldClose);
  words.push_back(word);
  if (mode.latching) accountForDrive(bank, words.back());
}

u32& tCA2RelayWriter::wordForBank(u32 bank) {
  const u32 fresh = ca2RelayWord(bank);
  u32* const earlier = mergeCandidate(words);
  const bool merges = earlier && operationOf(*earlier) == kOpCA2Relays && ca2BankOf(*earlier) == ca2BankOf(fresh);
  return merges ? *earlier : words.emplace_back(fresh);
}

void tCA2RelayWriter::countClosure(tRelayMove move, u32 wordBefore, u32& word) {
  if (mode.latching) return kCountingLatchingRelays.record(status);
  const u32 closedBefore = relays.getBankClosedMask(move.bank(), status);
  relays.setBankCounted(move.bank(), move.appliedTo(closedBefore), move.mask(), status);
  if (move.close || relays.getBankClosedMask(move.bank(), status) != closedBefore) return;

  // A release that did not open the relay must not release its coil. Nor may it take back the one that did.
  const bool openedByThisWord = !(closedBefore & move.mask()) && fieldOf(wordBefore, move.index()) == kFieldRelease;
  if (!openedByThisWord) word = withFields(word, move.mask(), kFieldKeep);
}

void tCA2RelayWriter::accountForDrive(u32 bank, const u32& word) {
  const u32 starting = drivenRelays(word) & ~relays.getBankDrivenMask(bank, status);
  u32 flushed = 0;
  relays.driveBank(bank, starting, starting, static_cast<i32>(constants.maxRelaysPerGroup), flushed, status);

  // A word that is not the last one has its flush behind it already.
  if (flushed && constants.t1 != 0 && &word == &words.back()) words.push_back(makeWord(kOpFlushDrive, constants.t1));
}

}  // namespace nRELVO100
