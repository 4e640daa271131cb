#pragma once

#include "common/names.h"
#include "platform/driver/interfaces.h"

namespace nQVHOLM100 {
class tHOLConfiguration;
}

namespace nRELVO100 {

class tVRXSwitch;

// Gives the driver of a switch its settings and its first state, that of the configured topology, from the store.
class RELVOU_API tDriverInitializer : public virtual nQVBROD100::iDriverInitializer {
  OBJECT_CLASS(tDriverInitializer, iDriverInitializer)

 public:
  void initialize(nQVBROD100::tDriverProxy& proxy, tStatus2& status) override;

  // Only the chassis of a KESK module can be slow to talk to.
  virtual u32 _doesSlowCommunicationToDeviceExist(const tGUID& device, tStatus2& status);
  virtual tYZGUID _getKESKChassisCommunicatorGUID(const tGUID& device,
                                                  const nQVHOLM100::tHOLConfiguration* configuration, tStatus2& status);

  virtual void _buildInitialSettings(const tGUID& device, const tVRXSwitch& stored,
                                     nQVBROD100::iControlParameterBlock& request, tStatus2& status);
  virtual void _sendAutoConnectSetting(const tVRXSwitch& stored, nQVBROD100::tDriverProxy& proxy, tStatus2& status);
};

}  // namespace nRELVO100
