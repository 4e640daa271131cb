/*
 * Holds the record of one relay, with its ID, analog bus lines and counting flag, and streams and
 * clones it; the map of such records is cloned the same way.
 */
#include "relvo/connectionState/tRelayInformation.h"

#include "platform/objects/registration.h"

REGISTER_CLASS(nRELVO100::tRelayInformation)
REGISTER_CLASS(nRELVO100::tRelayInformationMap)

namespace nRELVO100 {
namespace {

constexpr tReportingUnit kUnit{R"(.\source\relvo\connectionState\tRelayInformation)"};
constexpr tFailure kNoLines{kStatusCannotHandle, kUnit, 73};
constexpr tFailure kLinesSetTwice{kStatusCannotHandle, kUnit, 81};
constexpr tFailure kNegativeLine{kStatusCannotHandle, kUnit, 98};

}  // namespace

void tRelayInformation::setAnalogBusLines(const std::vector<u32>& lines, tStatus2& status) {
  guarded(status, [&] {
    if (lines.empty()) return kNoLines.record(status);
    // Lines kept from a failed call count as set: {3, 0xFFFFFFFF} stores 3 and then fails, and a
    // second call is refused here.
    if (!analogBusLines.empty()) return kLinesSetTwice.record(status);
    for (const u32 line : lines) {
      if (static_cast<i32>(line) < 0) return kNegativeLine.record(status);
      analogBusLines.push_back(line);
    }
  });
}

iCloneable* tRelayInformation::clone(tStatus2& status) const { return cloneOf(*this, status); }

void tRelayInformation::writeExternal(iObjectWriter& writer, tStatus2& status) const {
  writer.writeU32(relayID, status);
  analogBusLines.writeExternal(writer, status);
  writer.writeI32(static_cast<i32>(closedCounting), status);
}

void tRelayInformation::readExternal(iObjectReader& reader, tStatus2& status) {
  if (status.isFatal()) return;
  // The fields come in the order in which writeExternal puts them. closedCounting travels as an
  // i32 and is cast back to the same u32.
  relayID = reader.readU32(status);
  analogBusLines.readExternal(reader, status);
  closedCounting = static_cast<u32>(reader.readI32(status));
}

iCloneable* tRelayInformationMap::clone(tStatus2& status) const { return cloneOf(*this, status); }

}  // namespace nRELVO100
