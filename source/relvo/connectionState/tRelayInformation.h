#pragma once

#include <vector>

#include "relvo/connectionState/tCloneableExternalizableHashMap.h"
#include "relvo/connectionState/vectors.h"

namespace nRELVO100 {

// What the topology says about one relay.
class RELVOU_API tRelayInformation : public virtual iCloneableExternalizable {
  OBJECT_CLASS(tRelayInformation, iCloneableExternalizable)

 public:
  static constexpr u32 kNoRelayID = 0xFFFFFFFF;

  tRelayInformation() = default;
  explicit tRelayInformation(u32 relayID) : relayID(relayID) {}

  // Once for a relay, with one line or more. A line that is negative as an i32 fails, and those before it stay.
  void setAnalogBusLines(const std::vector<u32>& lines, tStatus2& status);

  iCloneable* clone(tStatus2& status) const override;
  void writeExternal(iObjectWriter& writer, tStatus2& status) const override;
  void readExternal(iObjectReader& reader, tStatus2& status) override;

  u32 relayID = kNoRelayID;
  tAnalogBusLines analogBusLines;
  u32 closedCounting = 0;  // 1 when the relay-state model counts this relay's closures
};

class RELVOU_API tRelayInformationMap : public tCloneableExternalizableHashMap<tRelayInformation> {
  OBJECT_CLASS(tRelayInformationMap, iCloneableExternalizable)

 public:
  iCloneable* clone(tStatus2& status) const override;
};

}  // namespace nRELVO100
