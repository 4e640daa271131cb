/*
 * Guards the settings of one channel and streams them. A change of usage or of analog bus sharing
 * is checked against the connection matrix and against the other setting before anything is
 * stored, so a refused call changes nothing. The bus lines are not kept here: they are gathered on
 * demand from the records of the sharing relays. The name is passed in by the caller, because the
 * channel's record does not hold it.
 */
#include "relvo/connectionState/tSwitchChannelData.h"

#include "platform/attributes/storeAttributes.h"
#include "platform/objects/registration.h"
#include "relvo/connectionState/tConnectionStateMatrix.h"
#include "relvo/connectionState/tRelayNamesAndID.h"

REGISTER_CLASS(nRELVO100::tSwitchChannelData)
REGISTER_CLASS(nRELVO100::tSwitchChannelDataMap)

namespace nRELVO100 {
namespace {

using namespace nQVTQXA100;

constexpr tReportingUnit kUnit{R"(.\source\relvo\connectionState\tSwitchChannelData)"};
constexpr tFailure kNotShareable{kStatusChannelNotShareable, kUnit, 110};
constexpr tFailure kSharingWhileConnected{kStatusChannelInUse, kUnit, 117};
constexpr tFailure kSharingWhileRouting{kStatusConflictingAttributes, kUnit, 125};
constexpr tFailure kUsageWhileConnected{kStatusChannelInUse, kUnit, 211};
constexpr tFailure kRoutingWhileSharing{kStatusConflictingAttributes, kUnit, 219};

tDescription describeSetting(const tName& channel, u32 attribute) {
  return describeChannel(channel).setWithAttributeID(kUsageAttribute, attribute);
}

tDescription describeConflict(const tName& channel, u32 attribute, u32 conflicting) {
  return describeSetting(channel, attribute).setWithAttributeID(kUsageConflictingAttribute, conflicting);
}

}  // namespace

tSwitchChannelUsage tSwitchChannelData::getUsage(tStatus2& status) const {
  return status.isFatal() ? kChannelLoad : usage;
}

void tSwitchChannelData::setUsage(const tName& name, const tConnectionStateMatrix& matrix, tSwitchChannelUsage newUsage,
                                  tStatus2& status) {
  guarded(status, [&] {
    if (newUsage == usage) return;
    if (matrix.isDirectlyConnected(name)) return kUsageWhileConnected.record(describeChannel(name), status);
    // The counterpart of the check in setAnalogBusSharingEnable. Both are needed, since either
    // setting may be made first.
    if (newUsage == kChannelReservedForRouting && analogBusSharingEnable) {
      return kRoutingWhileSharing.record(
          describeConflict(name, kAttributeChannelUsage, kAttributeAnalogBusSharingEnable), status);
    }

    // Keeps the rule that a source holds its own name. Making ch1 a source sets sourceName to ch1,
    // and making it a load again clears it; a change between load and routing leaves the name
    // alone. The second test needs the old usage, so usage is assigned last.
    if (newUsage == kChannelSource) {
      sourceName = name;
    } else if (usage == kChannelSource) {
      sourceName.clear();
    }
    usage = newUsage;
  });
}

void tSwitchChannelData::setAnalogBusSharingEnable(const tName& name, const tConnectionStateMatrix& matrix, u32 enable,
                                                   tStatus2& status) {
  guarded(status, [&] {
    if (enable == analogBusSharingEnable) return;
    // Applies to switching off as well: any change of the value needs a shareable channel.
    if (!shareable) return kNotShareable.record(describeSetting(name, kAttributeAnalogBusSharingEnable), status);
    if (matrix.isDirectlyConnected(name)) return kSharingWhileConnected.record(describeChannel(name), status);
    // Zero passes, so sharing can be switched off whatever the usage is.
    if (enable && isRoutingChannel()) {
      return kSharingWhileRouting.record(
          describeConflict(name, kAttributeAnalogBusSharingEnable, kAttributeChannelUsage), status);
    }
    analogBusSharingEnable = enable;
  });
}

void tSwitchChannelData::getAnalogBusLines(const tRelayNamesAndID& relays, std::vector<u32>& lines,
                                           tStatus2& status) const {
  guarded(status, [&] {
    // Emptied first, so that nothing of the caller's earlier content mixes with the result.
    lines.clear();
    for (const tName& relay : sharingRelays) {
      // An unknown relay puts its failure into the status and yields the shared default record, so
      // there is no null to test for. The caller has to check the status before using the lines.
      const tAnalogBusLines& relayLines = relays.getRelayInformationRef(relay, status).analogBusLines;
      // Repeats are kept: relays with lines {0, 1} and {1} give {0, 1, 1}.
      lines.insert(lines.end(), relayLines.begin(), relayLines.end());
    }
  });
}

iCloneable* tSwitchChannelData::clone(tStatus2& status) const { return cloneOf(*this, status); }

void tSwitchChannelData::writeExternal(iObjectWriter& writer, tStatus2& status) const {
  // The order and widths of these writes are the stream format, and readExternal must follow them
  // exactly.
  writer.writeI32(static_cast<i32>(usage), status);
  writer.writeWideString(sourceName, status);
  writer.writeWideString(routingOwner, status);
  writer.writeU32(shareable, status);
  writer.writeU32(analogBusSharingEnable, status);
  sharingRelays.writeExternal(writer, status);
  writer.writeU32(reservedForRouting, status);
}

void tSwitchChannelData::readExternal(iObjectReader& reader, tStatus2& status) {
  // A failure from before leaves all the fields as they are.
  if (status.isFatal()) return;
  usage = static_cast<tSwitchChannelUsage>(reader.readI32(status));
  sourceName = reader.readWideString(status);
  routingOwner = reader.readWideString(status);
  shareable = reader.readU32(status);
  analogBusSharingEnable = reader.readU32(status);
  sharingRelays.readExternal(reader, status);
  reservedForRouting = reader.readU32(status);
}

iCloneable* tSwitchChannelDataMap::clone(tStatus2& status) const { return cloneOf(*this, status); }

}  // namespace nRELVO100
