#pragma once

#include "relvo/command/actionWalk.h"
#include "relvo/command/caWords.h"
#include "relvo/command/modelConstants.h"

namespace nRELVO100 {

// Writes the relay words of one call of a CA2 or CA3 encoder, and keeps the relay-state model in step with them. Its
// operations may throw std::bad_alloc.
class tCA2RelayWriter {
 public:
  struct tMode {
    bool latching;
    bool scanning = false;  // the words are not executed now, so no coil is marked driven
    bool counted = false;
  };

  tCA2RelayWriter(const tTimingConstants& constants, tMode mode, tCommandWords& words, tRelayState& relays,
                  tStatus2& status)
      : mode(mode), constants(constants), words(words), relays(relays), status(status) {}

  // Merges into the word before it if that is of the same bank. The result is the position of the word written, or
  // words.size() for a move that is refused.
  //
  // The model takes what the merged word does, which need not be what the moves asked: a close and an open of one
  // relay in one word come to a field of 0, which releases a non-latching coil and pulses neither coil of a latching
  // relay. Counted closures are refused on a latching switch before the word is written.
  std::size_t addRelayCommand(tRelayMove move);

  // Which of a bank's relays a word states, as the model has them.
  enum tPass { kOpenRelays = 1, kClosedRelays = 2, kAllRelays = kOpenRelays | kClosedRelays };

  // A word of its own, even if it names no relay.
  void addBankCommand(u32 bank, tPass pass);

  // The word that a word for this bank would merge into; if there is none, a new one that names no relay yet. The
  // reference holds until the next word is added.
  u32& wordForBank(u32 bank);

  const tMode mode;

 private:
  nCAWords::tRelayField openField() const {
    return mode.latching ? nCAWords::kFieldPulseOpen : nCAWords::kFieldRelease;
  }

  void countClosure(tRelayMove move, u32 wordBefore, u32& word);

  // A latching relay whose field has come to 0 is pulsed by neither coil, and so stays as it was before the word.
  void keepUnpulsedRelays(u32 bank, u32 word);

  // Marks the coils that the word drives, and flushes the drive after the word if they are too many.
  void accountForDrive(u32 bank, const u32& word);

  const tTimingConstants& constants;
  tCommandWords& words;
  tRelayState& relays;
  tStatus2& status;

  // The bank's relays as they were when the word that relay words now merge into was begun. That is always the last
  // word that wordForBank began.
  u32 closedBeforeWord = 0;
  u32 drivenBeforeWord = 0;
};

}  // namespace nRELVO100
