#pragma once

#include "relvo/switchDriver/iImmediateModeClient.h"
#include "relvo/switchDriver/ratings.h"

namespace nRELVO100 {

class iBrannetCapability;

// The immediate-mode operations that a Brannet client, with a driver or without, answers from its card model's record.
class RELVOU_API tCardBackedClient : public virtual iImmediateModeClient {
 public:
  u32 getNumberOfRelays(tStatus2& status) override;
  u32 getNumberOfRows(tStatus2& status) override;
  u32 getNumberOfColumns(tStatus2& status) override;
  u32 getNumberOfBanks(const tName& topology, tStatus2& status) override;
  u32 getWireMode(const tName& channel, tStatus2& status) override;
  FOR_EACH_RATING(OVERRIDE_RATING)
  void getInitiallyConnectedChannelState(const tName& topology, tNames& connections, tStatus2& status) override;
  u32 getSupportsMulticardDevices(tStatus2& status) override;

 protected:
  // Null, with a failure in the status, when the operation must not go on.
  virtual const iBrannetCapability* getCapabilityView(tStatus2& status) const = 0;
};

}  // namespace nRELVO100
