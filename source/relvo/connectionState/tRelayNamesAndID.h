#pragma once

#include "platform/blocks/controlParameterBlocks.h"
#include "relvo/connectionState/tRelayInformation.h"

namespace nRELVO100 {

// The relays of one switch, by name.
class RELVOU_API tRelayNamesAndID {
 public:
  virtual ~tRelayNamesAndID() = default;

  // A name that is present, in any case, is kStatusCannotHandle.
  void addRelayName(const tName& name, u32 id, tStatus2& status);

  // A name that is absent is kStatusUnknownRelayName. After any failure the result is a default record that the whole
  // process shares: write through the reference only while the status is good.
  tRelayInformation& getRelayInformationRef(const tName& name, tStatus2& status);
  const tRelayInformation& getRelayInformationRef(const tName& name, tStatus2& status) const;

  const tRelayInformationMap& getMapRef(tStatus2&) const { return relays; }

  void serialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status) const;
  void deserialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status);

 private:
  tRelayInformationMap relays;
};

}  // namespace nRELVO100
