#include "relvo/command/tCA2RelayWriter.h"

#include "common/status.h"

namespace nRELVO100 {
namespace {

using namespace nCAWords;

constexpr tReportingUnit kUnit{R"(.\source\relvo\command\tCA2Command)"};
constexpr tFailure kCountingLatchingRelays{kStatusCannotHandle, kUnit, 988};

}  // namespace

std::size_t tCA2RelayWriter::addRelayCommand(tRelayMove move) {
  if (mode.counted && mode.latching) {
    kCountingLatchingRelays.record(status);
    return words.size();
  }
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
    if (mode.latching) keepUnpulsedRelays(bank, word);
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
  if (merges) return *earlier;
  closedBeforeWord = relays.getBankClosedMask(bank, status);
  drivenBeforeWord = relays.getBankDrivenMask(bank, status);
  return words.emplace_back(fresh);
}

void tCA2RelayWriter::countClosure(tRelayMove move, u32 wordBefore, u32& word) {
  const u32 closedBefore = relays.getBankClosedMask(move.bank(), status);
  relays.setBankCounted(move.bank(), move.appliedTo(closedBefore), move.mask(), status);
  const bool opened = (closedBefore & ~relays.getBankClosedMask(move.bank(), status) & move.mask()) != 0;

  if (!move.close && !opened) {
    // A release that leaves closures holding the relay must not change what the word does to its coil: keep a close
    // earlier in the word, and the release of one that did open it.
    word = withFields(word, move.mask(), static_cast<tRelayField>(fieldOf(wordBefore, move.index())));
  } else if (move.close && fieldOf(word, move.index()) == kFieldRelease) {
    // Merged into the release that opened the relay earlier in the word, the close leaves the coil released.
    relays.restoreRelay(move.bank(), move.index(), tRelayStateData());
  }
}

void tCA2RelayWriter::keepUnpulsedRelays(u32 bank, u32 word) {
  const u32 unpulsed = relaysWith(word, kFieldRelease);
  if (unpulsed == 0) return;
  const u32 closed = relays.getBankClosedMask(bank, status);
  relays.setBank(bank, (closed & ~unpulsed) | (closedBeforeWord & unpulsed), status);

  // Marked driven by a move of this word that the merge has since taken back.
  const u32 undriven = unpulsed & relays.getBankDrivenMask(bank, status) & ~drivenBeforeWord;
  u32 flushed = 0;
  relays.driveBank(bank, undriven, 0, static_cast<i32>(constants.maxRelaysPerGroup), flushed, status);
}

void tCA2RelayWriter::accountForDrive(u32 bank, const u32& word) {
  const u32 starting = drivenRelays(word) & ~relays.getBankDrivenMask(bank, status);
  u32 flushed = 0;
  relays.driveBank(bank, starting, starting, static_cast<i32>(constants.maxRelaysPerGroup), flushed, status);

  // A word that is not the last one has its flush behind it already.
  if (flushed && constants.t1 != 0 && &word == &words.back()) words.push_back(makeWord(kOpFlushDrive, constants.t1));
}

}  // namespace nRELVO100
