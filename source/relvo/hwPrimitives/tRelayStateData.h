#pragma once

#include <map>

#include "common/names.h"

namespace nRELVO100 {

// The state of one relay.
class RELVOU_API tRelayStateData : public virtual iCloneableExternalizable {
  OBJECT_CLASS(tRelayStateData, iCloneableExternalizable)

 public:
  tRelayStateData() = default;
  explicit tRelayStateData(u32 closedCounting) : closedCounting(closedCounting) {}

  // A counted close is one more hold on the relay, and a counted release opens it only when it takes the last hold
  // away. Both fail for a relay whose closures are not counted. Uncounted, they move the relay and leave its holds.
  void close(u32 counted, tStatus2& status);
  void release(u32 counted, tStatus2& status);

  iCloneable* clone(tStatus2& status) const override;
  void writeExternal(iObjectWriter& writer, tStatus2& status) const override;
  void readExternal(iObjectReader& reader, tStatus2& status) override;

  u32 useCount = 0;  // the counted closures that hold the relay
  u32 driven = 0;    // 1 while its coil is marked driven
  u32 closed = 0;
  u32 closedCounting = 0;  // 1 when its closures are counted
};

// By index in the bank. Its stream is the count as a u64, then each index and its state.
class RELVOU_API tRelayStateDataMap : public std::map<u32, tRelayStateData>, public virtual iCloneableExternalizable {
  OBJECT_CLASS(tRelayStateDataMap, iCloneableExternalizable)

 public:
  iCloneable* clone(tStatus2& status) const override;
  void writeExternal(iObjectWriter& writer, tStatus2& status) const override;
  void readExternal(iObjectReader& reader, tStatus2& status) override;
};

}  // namespace nRELVO100
