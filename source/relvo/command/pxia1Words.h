// The 16-bit command words of the PXIA1 family: the closed relays of a bank in bits 0-7, its code in bits 8-13, and two
// flags.
#pragma once

#include "platform/base/types.h"

namespace nRELVO100::nPXIA1Words {

enum tFlag : u32 {
  kFlagTrigger = 0x4000,  // send the advance-complete trigger after this word
  kFlagStrobe = 0x8000,   // wait for the relays to settle after this word
};

// The bank codes that are not banks.
enum tControlCode : u32 {
  kFirstControlCode = 48,
  kCodeWaitForTrigger = 50,
  kCodeFlagsOnly = 56,
};

constexpr u32 makeWord(u32 bankCode, u32 closedRelays = 0) { return (bankCode & 0x3F) << 8 | (closedRelays & 0xFF); }
constexpr u32 bankCodeOf(u32 word) { return word >> 8 & 0x3F; }

constexpr bool isRelayWord(u32 word) { return bankCodeOf(word) < kFirstControlCode; }
constexpr bool canCarryFlags(u32 word) { return isRelayWord(word) || bankCodeOf(word) == kCodeFlagsOnly; }

}  // namespace nRELVO100::nPXIA1Words
