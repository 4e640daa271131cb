#include "relvo/hwPrimitives/tTimingInfo.h"

#include <algorithm>

namespace nRELVO100 {

u32 tTimingInfo::getMinSettlingTime(tStatus2&) const {
  return std::min(figures[kOpenSettlingTime], figures[kCloseSettlingTime]);
}

u32 tTimingInfo::getMaxSettlingTime(tStatus2&) const {
  const auto [shorter, longer] = std::minmax(figures[kOpenSettlingTime], figures[kCloseSettlingTime]);
  return longer == kNotSet ? shorter : longer;
}

void tTimingInfo::writeExternal(iObjectWriter& writer, tStatus2& status) const {
  for (const u32 figure : figures) writer.writeU32(figure, status);
}

void tTimingInfo::readExternal(iObjectReader& reader, tStatus2& status) {
  decltype(figures) arrived;
  for (u32& figure : arrived) figure = reader.readU32(status);
  if (status.isNotFatal()) figures = arrived;
}

}  // namespace nRELVO100
