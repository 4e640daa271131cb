// The command words of the CA1, CA2 and CA3 families: an operation code in bits 24-29 and an operand in bits 0-23.
#pragma once

#include "relvo/connectionState/iCommand.h"

namespace nRELVO100::nCAWords {

enum tOperation : u32 {
  kOpCA2Relays = 0,     // A CA1 relay word has its bank number as its code instead.
  kOpCA1MaskBank = 34,  // The one CA1 bank whose operand is a mask of closed relays, not fields.
  kOpLastRelayWord = 42,
  kOpWaitForTrigger = 44,
  kOpTriggerOut = 45,
  kOpDelay = 47,
  kOpFlushDrive = 60,
  kOpStart = 61,          // Non-latching relays drop out; latching ones stay as they are.
  kOpResetLatching = 62,  // Latching relays all open.
  kOpPowerDown = 63,      // The coils of latching relays are no longer driven.
};

constexpr u32 operationOf(u32 word) { return word >> 24 & 0x3F; }
constexpr u32 operandOf(u32 word) { return word & 0xFFFFFF; }

// What does not fit its field wraps.
constexpr u32 makeWord(u32 operation, u32 operand = 0) { return (operation & 0x3F) << 24 | operandOf(operand); }

// A relay word has a field of two bits for each relay of its bank, in bits 0-15.
enum tRelayField : u32 {
  kFieldRelease = 0,  // opens a non-latching relay; to CA1 it means that there is no relay
  kFieldClose = 1,
  kFieldPulseOpen = 2,  // opens a latching relay
  kFieldKeep = 3,
};

inline constexpr u32 kRelaysPerBank = 8;
inline constexpr u32 kKeepAll = 0xFFFF;

constexpr u32 fieldOf(u32 word, u32 index) { return word >> 2 * index & 3; }

// The word with that field for every relay of the mask.
constexpr u32 withFields(u32 word, u32 relays, tRelayField field) {
  for (u32 index = 0; index < kRelaysPerBank; ++index) {
    if (relays >> index & 1) word = (word & ~(3u << 2 * index)) | field << 2 * index;
  }
  return word;
}

// The mask of the relays that have that field.
constexpr u32 relaysWith(u32 word, tRelayField field) {
  u32 relays = 0;
  for (u32 index = 0; index < kRelaysPerBank; ++index) relays |= u32{fieldOf(word, index) == field} << index;
  return relays;
}

// The relays whose coil the word energizes.
constexpr u32 drivenRelays(u32 word) { return relaysWith(word, kFieldClose) | relaysWith(word, kFieldPulseOpen); }

// A CA2 or CA3 relay word has its bank in bits 16-22.
inline constexpr u32 kCA2Banks = 128;

constexpr u32 ca2BankOf(u32 word) { return (word >> 16) % kCA2Banks; }
constexpr u32 ca2RelayWord(u32 bank, u32 fields = kKeepAll) {
  return makeWord(kOpCA2Relays, bank % kCA2Banks << 16 | fields);
}

// The word that a new relay word may merge into: the last one, looking past a flush of the drive. Null without words.
inline u32* mergeCandidate(tCommandWords& words) {
  if (words.empty()) return nullptr;
  const bool pastFlush = words.size() >= 2 && operationOf(words.back()) == kOpFlushDrive;
  return &words[words.size() - (pastFlush ? 2 : 1)];
}

}  // namespace nRELVO100::nCAWords
