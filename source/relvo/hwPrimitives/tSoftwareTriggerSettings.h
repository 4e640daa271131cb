#pragma once

#include <vector>

#include "common/names.h"
#include "platform/primitives/tPrimitiveSettings.h"

namespace nRELVO100 {

// Names the primitives that a software trigger goes to, and carries the trigger's result back. Getters answer whatever
// the status holds. Copying may throw std::bad_alloc.
class RELVOU_API tSoftwareTriggerSettings : public virtual nQVBROD100::tPrimitiveSettings {
  OBJECT_CLASS(tSoftwareTriggerSettings, tPrimitiveSettings)

 public:
  using tPrimitiveLists = std::vector<std::vector<u32>>;

  tSoftwareTriggerSettings() = default;
  tSoftwareTriggerSettings(const tSoftwareTriggerSettings&) = default;

  // The other's result is merged into this one's, so a failure that is already here stays.
  tSoftwareTriggerSettings& operator=(const tSoftwareTriggerSettings& other);

  const tPrimitiveLists& getPrimitivesToTrigger(tStatus2&) const { return primitivesToTrigger; }
  void setPrimitivesToTrigger(const tPrimitiveLists& primitives, tStatus2& status);

  const tStatus2& getStatus(tStatus2&) const { return result; }
  void clearStatus(tStatus2& status);

  iCloneable* clone(tStatus2& status) const override;
  void writeExternal(iObjectWriter& writer, tStatus2& status) const override;

  // A result in the stream is merged into the status as well, so a failed trigger fails the read.
  void readExternal(iObjectReader& reader, tStatus2& status) override;

 private:
  tPrimitiveLists primitivesToTrigger;
  tStatus2 result;
};

}  // namespace nRELVO100
