// The answers to the string attributes.

#include <algorithm>

#include "common/stringConversions.h"
#include "common/tWideStringTokenizer.h"
#include "relvo/connectionState/linear_hash_table.h"
#include "relvo/immediateAPI/exportSupport.h"
#include "relvo/immediateAPI/immediateAPI.h"
#include "relvo/immediateAPI/tAutoJSON.h"
#include "relvo/immediateAPI/tJSONTextBuffer.h"
#include "relvo/vrxWrappers/tVRXSwitch.h"

namespace nRELVO100 {
namespace {

using tClient = iImmediateModeClient;

constexpr tFailure kIDsDoNotMatchNames{kStatusCannotHandle, kImmediateUnit, 2165};
constexpr tFailure kPositionsDoNotMatchNames{kStatusCannotHandle, kImmediateUnit, 2208};
constexpr tFailure kUnknownPosition{kStatusCannotHandle, kImmediateUnit, 2232};
constexpr tFailure kUnknownAttribute{kStatusCannotHandle, kImmediateUnit, 2821};
constexpr u32 kLineOfUninstalledSwitch = 2466;

// Relays of one device: as the parser takes them, and as an answer names them.
struct tRelaySelection {
  tName relayList;
  tNames names;
};

tNames splitNameList(const tName& text) { return splitItems(text, u" ,"); }

tName buildDeviceRelayList(const tName& device, const tName& names) {
  tName list;
  for (const tName& name : splitItems(names)) {
    if (!list.empty()) list += u',';
    list += device + u"/" + name;
  }
  return list;
}

tRelaySelection selectRelays(const tName& device, const tName& names) {
  return {buildDeviceRelayList(device, names), splitNameList(names)};
}

tRelaySelection getDeviceRelayList(const tName& device, tSharedClient& shared, tStatus2& status) {
  tName names;
  shared.use([&](tClient& client) { client.getRelayNames(names, status); });
  return selectRelays(device, names);
}

// Answers with what the work appends to the start text.
template <typename tWork>
void writeText(const char* startText, tName& answer, tStatus2& status, tWork work) {
  tJSONTextBuffer buffer(startText, status);
  work(buffer);
  nQVRUNE::narrowToWideDefault(buffer.getText(), answer, status);
}

void writeBool(const char* key, u32 value, tName& answer, tStatus2& status) {
  writeText("{}", answer, status, [&](tJSONTextBuffer& buffer) { buffer.appendBool(key, value != 0, status); });
}

void writeU32(const char* key, u32 value, tName& answer, tStatus2& status) {
  writeText("{}", answer, status, [&](tJSONTextBuffer& buffer) { buffer.appendU32(key, value, status); });
}

tAutoJSON createObjectWith(const char* key, cJSON* value, tStatus2& status) {
  tAutoJSON object(cJSON_CreateObject(), status);
  object.addMember(key, {value, status}, status);
  return object;
}

// Answers {"name":{"key":item},...}, with an item made from each value.
template <typename tCreateItem>
void writeObjectPerName(const tNames& names, const char* key, const std::vector<u32>& values, tName& answer,
                        tStatus2& status, tCreateItem createItem) {
  tAutoJSON root(cJSON_CreateObject(), status);
  std::string name;
  for (std::size_t i = 0; i < names.size() && status.isNotFatal(); ++i) {
    nQVRUNE::wideToNarrowDefault(names[i], name, status);
    root.addMember(name.c_str(), createObjectWith(key, createItem(values[i]), status), status);
  }
  root.print(answer, status);
}

void writeChannelIDMappingJSON(const tNames& names, const std::vector<u32>& ids, tName& answer, tStatus2& status) {
  if (names.size() != ids.size()) return kIDsDoNotMatchNames.record(status);
  writeObjectPerName(names, "id", ids, answer, status, cJSON_CreateNumber);
}

void writeRelayPositionsJSON(const tNames& names, const std::vector<u32>& positions, tName& answer, tStatus2& status) {
  using enum nQVTQXA100::tRelayPosition;
  if (names.size() != positions.size()) return kPositionsDoNotMatchNames.record(status);
  writeObjectPerName(names, "position", positions, answer, status, [&](u32 position) {
    if (position != kRelayPositionOpen && position != kRelayPositionClosed) kUnknownPosition.record(status);
    return cJSON_CreateString(position == kRelayPositionOpen ? "open" : "closed");
  });
}

void appendCurrentConnectionsJSON(tClient& client, const tName& topology, bool lazy, const char* key,
                                  tJSONTextBuffer& buffer, tStatus2& status) {
  u32 matches = 0;
  tConnectionLists connections;
  client.getCurrentOrLazyConnections(topology, lazy, matches, connections, status);
  buffer.appendEmptyObject(key, status);
  buffer.appendBool("TopologyMatchesCurrentTopology", matches != 0, status);
  buffer.appendConnections(connections, status);
  buffer.stepOut(status);
}

// The attributes that take one operation of the client.
void writeClientAnswer(tClient& client, u32 attribute, const tName& argument, tName& answer, tStatus2& status) {
  switch (attribute) {
    case kStringAnalogBusSharingEnable: {
      const bool enabled = client.getAnlgBusSharingEnable(argument, status) != 0;
      return createObjectWith("AnalogBusSharingEnable", cJSON_CreateBool(enabled), status).print(answer, status);
    }
    case kStringHasSlowCommDevice: {
      u32 isSlow = 0;
      client.getHasSlowCommDevice(isSlow, status);
      return writeBool("HasSlowCommDevice", isSlow, answer, status);
    }
    case kStringSupportsMulticardDevices:
      return writeBool("SupportsMulticardDevices", client.getSupportsMulticardDevices(status), answer, status);
    case kStringNumberOfBanks:
      return writeU32("NumberOfBanks", client.getNumberOfBanks(argument, status), answer, status);
    case kStringNumberOfCards: return writeU32("NumberOfCards", client.getNumberOfCards(status), answer, status);
    case kStringCurrentTopology: {
      tName topology;
      client.getCurrentTopology(topology, status);
      return deliver(&answer, topology, status);
    }
    case kStringChannelIDs: {
      tName joined;
      client.getSwitchChannelNames(joined, status);
      const tNames channels = splitNameList(joined);
      return writeChannelIDMappingJSON(channels, buildChannelIDMapping(channels, status), answer, status);
    }
    case kStringMuxLists:
      return writeText("", answer, status, [&](tJSONTextBuffer& buffer) {
        std::vector<tNames> muxes;
        client.getMuxListForSFP(argument, muxes, status);
        buffer.appendEmptyArray(nullptr, status);
        for (const tNames& mux : muxes) buffer.appendStringArray(mux, status);
        buffer.stepOut(status);
      });
    case kStringCurrentConnections:
    case kStringCurrentLazyConnections:
      return writeText("{}", answer, status, [&](tJSONTextBuffer& buffer) {
        const bool lazy = attribute == kStringCurrentLazyConnections;
        const char* const key = lazy ? "CurrentLazyConnections" : "CurrentConnections";
        appendCurrentConnectionsJSON(client, argument, lazy, key, buffer, status);
      });
    default: return kUnknownAttribute.record(status);
  }
}

void writeRelayPositions(const tName& device, tSharedClient& client, tName& answer, tStatus2& status) {
  const tRelaySelection relays = getDeviceRelayList(device, client, status);
  std::vector<u32> positions;
  if (!relays.names.empty()) getRelayPositions(relays.relayList, positions, status);
  writeRelayPositionsJSON(relays.names, positions, answer, status);
}

void writeRelayCounts(const tName& device, tSharedClient& client, const tName& names, tName& answer, tStatus2& status) {
  const tRelaySelection relays =
      names.empty() ? getDeviceRelayList(device, client, status) : selectRelays(device, names);
  const bool deviceHasNoRelays = names.empty() && relays.names.empty();
  std::vector<u32> counts;
  if (!deviceHasNoRelays) getRelayCounts(relays.relayList, counts, status);
  writeText("{}", answer, status,
            [&](tJSONTextBuffer& buffer) { buffer.appendRelayCounts(relays.names, counts, status); });
}

void writeTopologies(const tName& device, tName& answer, tStatus2& status) {
  const tNames topologies = getSortedTopologiesOfDevice(device, status);
  writeText("", answer, status, [&](tJSONTextBuffer& buffer) { buffer.appendStringArray(topologies, status); });
}

}  // namespace

void writeSessionlessStringAttribute(const tName& device, u32 attribute, const tName& argument, tName& answer,
                                     tStatus2& status) {
  guarded(status, [&] {
    tSharedClient* const shared = clientRetriever.getClient(kLocalSystem, device, status);
    if (!shared) return;
    switch (attribute) {
      case kStringRelayPositions: return writeRelayPositions(device, *shared, answer, status);
      case kStringRelayCounts: return writeRelayCounts(device, *shared, argument, answer, status);
      case kStringTopologies: return writeTopologies(device, answer, status);
      default: shared->use([&](tClient& client) { writeClientAnswer(client, attribute, argument, answer, status); });
    }
  });
}

tNames getSortedTopologiesOfDevice(const tName& device, tStatus2& status) {
  return guarded(status, [&]() -> tNames {
    for (const tVRXSwitch& installed : tVRXSwitch::getInstalledSwitches(status)) {
      if (installed.getDeviceIdentifier(status) != device) continue;
      const nQVHOLM100::tHOLConfigurationPtr configuration(nQVHOLM100::tHOLConfiguration::initialize2(nullptr, status));
      if (!configuration) return {};
      tNames topologies = configuration->getSwitchConfiguration().getAllTopologies(installed.getGUID(status), status);
      std::sort(topologies.begin(), topologies.end());
      return topologies;
    }
    reportInvalidDeviceName(device, kComponent, kImmediateUnit.file, kLineOfUninstalledSwitch, status);
    return {};
  });
}

std::vector<u32> buildChannelIDMapping(const tNames& channels, tStatus2& status) {
  return guarded(status, [&] {
    tLinearHashTable table;
    table.assignKeys(channels, status);
    table.renumberValues(status);
    std::vector<u32> ids;
    if (status.isFatal()) return ids;
    for (const tName& channel : channels) ids.push_back(table.find(channel)->value);
    return ids;
  });
}

}  // namespace nRELVO100
