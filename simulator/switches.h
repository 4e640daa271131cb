// What tests and examples can learn from a simulated switch beyond the answers of its clients. They need not link the
// simulator for it.
#pragma once

#include "platform/driver/tDriverBroker.h"
#include "platform/status/guarded.h"
#include "relvo/connectionState/iCommand.h"

// The status codes of the simulated switches, beside those of the library.
enum tSimulatedSwitchStatusCode : i32 {
  kStatusDriveLimitExceeded = -88800,  // The request would close more non-latching relays than the device can power.
  kStatusDriverDisabled = -88801,      // No relay moves until the driver is enabled again.
  kStatusSelfTestFailed = -88802,      // A relay is not where the switch state has it.
  kStatusCardMissing = -88803,         // The device, or a card of it, is not in its carrier.
};

namespace nSimulator {

// How many of its latest command words a switch remembers.
inline constexpr std::size_t kLoggedWords = 4096;

inline constexpr u32 kControlTakeExecutedWords = 9000;  // -> u32 n, n words

// The words that the switch has executed since the last call, oldest first. The first call also gives those of the
// reset with which its driver started.
inline nRELVO100::tCommandWords takeExecutedWords(const nQVVANT100::tGUID& device, nQVTRAK100::tStatus2& status) {
  return guarded(status, [&] {
    nQVBROD100::tGrowableControlParameterBlock reply;
    nQVBROD120::tDriverBroker::controlDriver(device, "", kControlTakeExecutedWords, nullptr, &reply, status);
    nRELVO100::tCommandWords words(reply.readU32(status));
    for (u32& word : words) word = reply.readU32(status);
    return words;
  });
}

}  // namespace nSimulator
