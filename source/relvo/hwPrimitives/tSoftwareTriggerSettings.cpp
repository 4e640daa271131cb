#include "relvo/hwPrimitives/tSoftwareTriggerSettings.h"

#include "common/streamItems.h"
#include "platform/objects/registration.h"

REGISTER_CLASS(nRELVO100::tSoftwareTriggerSettings)

namespace nRELVO100 {
namespace {

constexpr tReportingUnit kUnit{R"(.\source\relvo\hwPrimitives\tSoftwareTriggerSettings)"};
constexpr u32 kLineOfStreamedResult = 341;

}  // namespace

tSoftwareTriggerSettings& tSoftwareTriggerSettings::operator=(const tSoftwareTriggerSettings& other) {
  primitivesToTrigger = tPrimitiveLists(other.primitivesToTrigger);
  tPrimitiveSettings::operator=(other);
  result.merge(other.result);
  return *this;
}

void tSoftwareTriggerSettings::setPrimitivesToTrigger(const tPrimitiveLists& primitives, tStatus2& status) {
  guarded(status, [&] { primitivesToTrigger = tPrimitiveLists(primitives); });
}

void tSoftwareTriggerSettings::clearStatus(tStatus2& status) {
  if (status.isNotFatal()) result.clear();
}

iCloneable* tSoftwareTriggerSettings::clone(tStatus2& status) const { return cloneOf(*this, status); }

void tSoftwareTriggerSettings::writeExternal(iObjectWriter& writer, tStatus2& status) const {
  tPrimitiveSettings::writeExternal(writer, status);
  writeCounted(writer, primitivesToTrigger, status);
  writer.writeU32(static_cast<u32>(result.getCode()), status);
}

void tSoftwareTriggerSettings::readExternal(iObjectReader& reader, tStatus2& status) {
  if (status.isFatal()) return;
  tPrimitiveSettings::readExternal(reader, status);
  readCounted(reader, primitivesToTrigger, status);
  result.clear();
  const auto code = static_cast<i32>(reader.readU32(status));
  if (code != kStatusSuccess) tFailure{code, kUnit, kLineOfStreamedResult}.record(result);
  status.setCode(code);
}

}  // namespace nRELVO100
