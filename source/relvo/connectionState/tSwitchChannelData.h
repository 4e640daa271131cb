#pragma once

#include <vector>

#include "platform/attributes/attributes.h"
#include "relvo/connectionState/tCloneableExternalizableHashMap.h"
#include "relvo/connectionState/vectors.h"

namespace nRELVO100 {

class tConnectionStateMatrix;
class tRelayNamesAndID;

// The settings and the present use of one channel.
class RELVOU_API tSwitchChannelData : public virtual iCloneableExternalizable {
  OBJECT_CLASS(tSwitchChannelData, iCloneableExternalizable)

 public:
  // A load when the status holds a failure.
  nQVTQXA100::tSwitchChannelUsage getUsage(tStatus2& status) const;

  bool isRoutingChannel() const { return usage == nQVTQXA100::kChannelReservedForRouting; }

  // The name is the channel's own. Setting the present value always succeeds. Any other is refused while a closed hop
  // touches the channel, and a channel cannot both serve for routing and share the analog bus.
  void setUsage(const tName& name, const tConnectionStateMatrix& matrix, nQVTQXA100::tSwitchChannelUsage newUsage,
                tStatus2& status);
  void setAnalogBusSharingEnable(const tName& name, const tConnectionStateMatrix& matrix, u32 enable, tStatus2& status);

  // Replaces the lines with those of the sharing relays, in order and with repeats.
  void getAnalogBusLines(const tRelayNamesAndID& relays, std::vector<u32>& lines, tStatus2& status) const;

  iCloneable* clone(tStatus2& status) const override;
  void writeExternal(iObjectWriter& writer, tStatus2& status) const override;
  void readExternal(iObjectReader& reader, tStatus2& status) override;

  nQVTQXA100::tSwitchChannelUsage usage = nQVTQXA100::kChannelLoad;
  tName sourceName;    // the source that feeds the channel over closed hops; a source holds its own name
  tName routingOwner;  // the channel before this one on the route that passes through it; empty while it is free
  u32 shareable = 0;   // the topology lets the channel share the analog bus
  u32 analogBusSharingEnable = 0;
  tChannelNamesVector sharingRelays;
  u32 reservedForRouting = 0;  // the topology lists the channel as one for routing; the route search goes by the usage
};

class RELVOU_API tSwitchChannelDataMap : public tCloneableExternalizableHashMap<tSwitchChannelData> {
  OBJECT_CLASS(tSwitchChannelDataMap, iCloneableExternalizable)

 public:
  iCloneable* clone(tStatus2& status) const override;
};

}  // namespace nRELVO100
