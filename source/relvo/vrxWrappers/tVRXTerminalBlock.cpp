#include "relvo/vrxWrappers/tVRXTerminalBlock.h"

#include "common/status.h"
#include "relvo/vrxWrappers/propertyAccess.h"

namespace nRELVO100 {
namespace {

constexpr tFailure kNoSuchElement{
    kStatusIndexOutOfRange, {R"(.\source\relvo\vrxWrappers\tVRXTerminalBlock)"}, __LINE__};

}  // namespace

PROPERTY_GETTER(tVRXTerminalBlock::getDisplayName, String, kPropertyDisplayName)
PROPERTY_GETTER(tVRXTerminalBlock::getProductNumber, U32, kPropertyProductNumber)

std::vector<i32> tVRXTerminalBlock::getSupportedTopologyArray(tStatus2& status) const {
  return guarded(status, [&] {
    if (supportedTopologies.empty()) supportedTopologies = getI32ArrayProperty(kPropertySupportedTopologyIDs, status);
    return supportedTopologies;
  });
}

i32 tVRXTerminalBlock::getSupportedTopologyArrayElement(u32 index, tStatus2& status) const {
  const std::vector<i32> ids = getSupportedTopologyArray(status);
  if (index < ids.size()) return ids[index];
  kNoSuchElement.record(status);
  return 0;
}

}  // namespace nRELVO100
