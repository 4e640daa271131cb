#pragma once

#include <span>

#include "relvo/command/modelConstants.h"
#include "relvo/command/tActionTableSpecificationCommandTimingAdaptor.h"

namespace nRELVO100 {

// One pass of a CA timing model over the words of a scan list. It keeps count of the relays in the group that the
// hardware is driving; the model's class keeps the times that the words so far have left running.
class tCATimingWalk {
 public:
  tCATimingWalk(const tTimingConstants& constants, bool nonLatching, const tTimingInfo& timing, tStatus2& status)
      : constants(constants), nonLatching(nonLatching), timing(timing), status(status) {}
  virtual ~tCATimingWalk() = default;

  void run(std::span<const u32> words, tActionTableSpecificationCommandTimingAdaptor& adaptor);

 protected:
  // A word that overflows has more relays than the group has room for, and starts the next one.
  virtual u32 getRelayCommandTime(u32 word, bool overflows) = 0;

  // Empties the group; the result is the time that this takes.
  virtual u32 endGroup() = 0;

  // What a delay waits out before its own time.
  virtual u32 getPendingSettleTime() const = 0;
  virtual void elapse(u32 time) = 0;

  static void runDown(u32& pending, u32 time) { pending = pending > time ? pending - time : 0; }

  const tTimingConstants& constants;
  const bool nonLatching;
  const tTimingInfo& timing;
  tStatus2& status;
  u32 relaysInGroup = 0;

 private:
  u32 getInitialGroupFill(std::span<const u32> words) const;
};

}  // namespace nRELVO100
