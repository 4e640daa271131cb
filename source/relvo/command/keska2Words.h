// The command words of the KESKA2 modules, and the relays that they treat specially.
#pragma once

#include "platform/base/types.h"

namespace nRELVO100::nKESKA2Words {

// Bits 29-31 of a word.
enum tOperation : u32 {
  kOpRegisterWrite = 0,
  kOpTriggerOut = 1,
  kOpScanChannel = 2,
  kOpScanDelay = 3,
  kOpWaitForTrigger = 4,
  kOpLatch = 5,  // the register writes before it take effect, or a scan entry's opens end
};

constexpr u32 wordOf(tOperation operation) { return operation << 29; }
constexpr tOperation operationOf(u32 word) { return tOperation{word >> 29}; }

// These have no operand.
constexpr u32 kTriggerOut = wordOf(kOpTriggerOut);
constexpr u32 kScanDelay = wordOf(kOpScanDelay);
constexpr u32 kWaitForTrigger = wordOf(kOpWaitForTrigger);
constexpr u32 kLatch = wordOf(kOpLatch);

// The channel number goes into bits 0-5.
constexpr u32 kScanChannel = wordOf(kOpScanChannel);
constexpr u32 kScanColdJunction = kScanChannel | 0x40;
constexpr u32 kScanOneWireChannel = kScanChannel | 0x80;
constexpr u32 kScanFourWireChannel = kScanChannel | 0x100;

// Bit i of the byte closes relay i of the bank with the register's number.
constexpr u32 registerWrite(u32 number, u32 byte) {
  return wordOf(kOpRegisterWrite) | (number & 7) << 26 | (byte & 0xFF);
}

constexpr char16_t kHLSelectRelay[] = u"hlselect";  // closed, it adds 32 to the number of a one-wire channel
constexpr char16_t kColdJunctionRelay[] = u"cjtemp";
constexpr char16_t kOneWireRelay[] = u"1wire";

}  // namespace nRELVO100::nKESKA2Words
