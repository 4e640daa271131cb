#pragma once

#include "platform/blocks/controlParameterBlocks.h"
#include "relvo/connectionState/tSwitchChannelData.h"

namespace nRELVO100 {

// The channels of one switch, by name.
class RELVOU_API tSwitchChannels {
 public:
  virtual ~tSwitchChannels() = default;

  // Replaces the channels with those of a comma-separated list. Blanks belong to the names; a repeat counts once.
  void addChannels(const tName& list, tStatus2& status);

  // A name that is absent is kStatusUnknownChannelName. After any failure the result is a default record that the whole
  // process shares: write through the reference only while the status is good.
  tSwitchChannelData& getSwitchChannelDataRef(const tName& name, tStatus2& status);
  const tSwitchChannelData& getSwitchChannelDataRef(const tName& name, tStatus2& status) const;

  const tSwitchChannelDataMap& getMapRef(tStatus2&) const { return channels; }

  // Gives the source to every channel without one that closed hops reach from this one. The walk does not go on through
  // a channel that has a source already.
  void propagateSourceName(const tName& channel, const tName& source, const tConnectionStateMatrix& matrix,
                           tStatus2& status);

  // Takes the source from every channel that is not a source itself.
  void clearSourceName(const tName& source, tStatus2& status);

  void serialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status) const;
  void deserialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status);

 private:
  tSwitchChannelDataMap channels;
};

}  // namespace nRELVO100
