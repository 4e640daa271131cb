#pragma once

#include "platform/blocks/controlParameterBlocks.h"
#include "relvo/connectionState/tNameMap.h"

namespace nRELVO100 {

class tConnectionStateMatrix;

// The multiplexers of one switch: each a common channel that can be joined to one of its inputs.
class RELVOU_API tMUXList {
 public:
  explicit tMUXList(tStatus2&) {}
  virtual ~tMUXList() = default;

  // The inputs are a comma-separated list. The first definition of a common channel stays.
  void addMUXList(const tName& common, const tName& inputList, tStatus2& status);

  u32 isMUXCommonChannel(const tName& channel, tStatus2& status) const;
  u32 isMUXInputChannelInList(const tName& common, const tName& input, tStatus2& status) const;

  // A channel that is no common channel is kStatusNotAMUX, here and in the two below.
  void getMUXInputChannels(const tName& common, tNames& inputs, tStatus2& status) const;

  // Forbid and allow the hops from the common channel to its inputs. Both overwrite the cells, so the second does not
  // undo the first. Names that the matrix lacks are passed over.
  void reserveMUXInputChannels(const tName& common, tConnectionStateMatrix& matrix, tStatus2& status) const;
  void unreserveMUXInputChannels(const tName& common, tConnectionStateMatrix& matrix, tStatus2& status) const;

  void serialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status) const;
  void deserialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status);

 private:
  tNameMap<tNames> inputsByCommon;
};

}  // namespace nRELVO100
