#include "relvo/hwPrimitives/tRelayStateData.h"

#include "common/status.h"
#include "platform/objects/registration.h"
#include "relvo/hwPrimitives/mapStreams.h"

namespace nRELVO100 {
namespace {

constexpr tReportingUnit kUnit{R"(.\source\relvo\hwPrimitives\tRelayStateData)"};
constexpr tFailure kCloseNotCounted{kStatusCannotHandle, kUnit, 122};
constexpr tFailure kCloseCountingUnknown{kStatusCannotHandle, kUnit, 127};
constexpr tFailure kReleaseNotCounted{kStatusCannotHandle, kUnit, 172};
constexpr tFailure kReleaseCountingUnknown{kStatusCannotHandle, kUnit, 177};

}  // namespace

void tRelayStateData::close(u32 counted, tStatus2& status) {
  if (status.isFatal()) return;
  if (counted) {
    if (closedCounting != 1) return (closedCounting == 0 ? kCloseNotCounted : kCloseCountingUnknown).record(status);
    ++useCount;
  }
  closed = 1;
}

void tRelayStateData::release(u32 counted, tStatus2& status) {
  if (status.isFatal()) return;
  if (counted) {
    if (closedCounting != 1) return (closedCounting == 0 ? kReleaseNotCounted : kReleaseCountingUnknown).record(status);
    if (useCount == 0 || --useCount > 0) return;
  }
  closed = 0;
}

iCloneable* tRelayStateData::clone(tStatus2& status) const { return cloneOf(*this, status); }

void tRelayStateData::writeExternal(iObjectWriter& writer, tStatus2& status) const {
  for (const u32 field : {useCount, driven, closed}) writer.writeU32(field, status);
  writer.writeI32(static_cast<i32>(closedCounting), status);
}

void tRelayStateData::readExternal(iObjectReader& reader, tStatus2& status) {
  if (status.isFatal()) return;
  for (u32* const field : {&useCount, &driven, &closed}) *field = reader.readU32(status);
  closedCounting = static_cast<u32>(reader.readI32(status));
}

iCloneable* tRelayStateDataMap::clone(tStatus2& status) const { return cloneOf(*this, status); }

void tRelayStateDataMap::writeExternal(iObjectWriter& writer, tStatus2& status) const {
  writeNumberedMap(writer, *this, status);
}

void tRelayStateDataMap::readExternal(iObjectReader& reader, tStatus2& status) {
  readNumberedMap(reader, *this, status);
}

}  // namespace nRELVO100

REGISTER_CLASS(nRELVO100::tRelayStateData)
REGISTER_CLASS(nRELVO100::tRelayStateDataMap)
