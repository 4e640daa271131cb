// The exports that take the host's handles.

#include <algorithm>

#include "platform/store/tCapabilitiesAccessor.h"
#include "relvo/immediateAPI/exportSupport.h"
#include "relvo/immediateAPI/gxstring.h"
#include "relvo/immediateAPI/immediateC.h"
#include "relvo/topology/tNaturalOrderSorter.h"
#include "relvo/vrxWrappers/tVRXSwitch.h"

using namespace nRELVO100;

namespace {

using tClient = iImmediateModeClient;

constexpr tFailure kNotAllChannels{kStatusCannotHandle, kImmediateUnit, 1469};
constexpr tFailure kNoRelayToCount{kStatusCannotHandle, kImmediateUnit, 1836};
constexpr tFailure kNullPointer{kStatusCannotHandle, kImmediateUnit, __LINE__};

// The body of an export on a device: calls the work with the device's name and a new status.
template <typename tWork>
i32 onDevice(const tHostString* device, tWork work) {
  return codeOf([&](tStatus2& status) { work(copyHostStringToWide(device, status), status); });
}

// The same with the device's client in place of its name.
template <typename tWork>
i32 onClient(const tHostString* device, tWork work) {
  return onDevice(device, [&](const tName& name, tStatus2& status) {
    withClient(name, status, [&](tClient& client) { work(client, status); });
  });
}

// The same with the name of a topology or relay between the two.
template <typename tWork>
i32 onClient(const tHostString* device, const tHostString* subject, tWork work) {
  return onDevice(device, [&](const tName& name, tStatus2& status) {
    const tName subjectName = copyHostStringToWide(subject, status);
    withClient(name, status, [&](tClient& client) { work(client, subjectName, status); });
  });
}

i32 getNameLists(void (tClient::*get)(const tName&, std::vector<tNames>&, tStatus2&), const tHostString* device,
                 const tHostString* topology, tHostStringTable* table) {
  return onClient(device, topology, [&](tClient& client, const tName& name, tStatus2& status) {
    std::vector<tNames> lists;
    (client.*get)(name, lists, status);
    copyWideStringsToHostArray(lists, table, status);
  });
}

i32 getConnections(bool lazy, const tHostString* device, const tHostString* topology, u8* topologyMatches,
                   tHostU32Table* table) {
  return onClient(device, topology, [&](tClient& client, const tName& name, tStatus2& status) {
    if (!topologyMatches || !table) return kNullPointer.record(status);
    u32 matches = 0;
    tConnectionLists connections;
    client.getCurrentOrLazyConnections(name, lazy, matches, connections, status);
    *topologyMatches = matches != 0;
    copyU32MatrixToHostArray(connections, table, status);
  });
}

}  // namespace

i32 gxGetInstalledSwitches(u8 all, tHostStringArray* devices) {
  return codeOf([&](tStatus2& status) {
    tNames names;
    for (const tVRXSwitch& installed : tVRXSwitch::getInstalledSwitches(status)) {
      const u32 isSupported = nQVSTOV100::tCapabilitiesAccessor::getClassU32Attribute(
          {}, installed.getClassGUID(status), nQVTQXA100::kAttributeIsSupported, status);
      if (all || (installed.getI32Property(kPropertyIsPresent, status) == 1 &&
                  installed.getI32Property(kPropertyIsEnabled, status) == 1 && isSupported == 1)) {
        names.push_back(installed.getDeviceIdentifier(status));
      }
    }
    std::sort(names.begin(), names.end());
    copyWideStringsToHostArray(names, devices, status);
  });
}

i32 gxGetDeviceIDFromDeviceGUIDString(const tHostString* guid, tHostString* device) {
  return codeOf([&](tStatus2& status) {
    const tVRXSwitch stored(tGUID::fromString(copyHostStringToNarrow(guid, status), status), status);
    const tName name = stored.getStringProperty(kPropertyDeviceIdentifier, status);
    if (status.isNotFatal()) copyWideToHostString(name, device, status);
  });
}

i32 gxSmartSortStrings(tHostStringArray* strings) {
  return codeOf([&](tStatus2& status) {
    const tNames texts = copyHostArrayToWide(strings, status);
    tNaturalOrderSorter sorter;
    for (u32 index = 0; index < texts.size(); ++index) sorter.add(texts[index], index);
    tNames sorted;
    for (const u32 index : sorter) sorted.push_back(texts[index]);
    copyWideStringsToHostArray(sorted, strings, status);
  });
}

i32 gxGetU32SwitchAttribute(const tHostString* device, u32 attribute, u32* value) {
  return onDevice(device, [&](const tName& name, tStatus2& status) {
    getU32SwitchAttributeOfDevice(name, attribute, value, status);
  });
}

i32 gxSetU32SwitchAttribute(const tHostString* device, u32, u32) {
  return onDevice(device, setU32SwitchAttributeOfDevice);
}

i32 gxGetI32SwitchAttribute(const tHostString* device, u32 attribute, i32* value) {
  return onDevice(device, [&](const tName& name, tStatus2& status) {
    getI32SwitchAttributeOfDevice(name, attribute, value, status);
  });
}

i32 gxSetI32SwitchAttribute(const tHostString* device, u32 attribute, i32 value) {
  return onDevice(device, [&](const tName& name, tStatus2& status) {
    setI32SwitchAttributeOfDevice(name, attribute, value, status);
  });
}

i32 gxGetSwitchTopologies(const tHostString* device, tHostStringArray* topologies) {
  return onDevice(device, [&](const tName& name, tStatus2& status) {
    copyWideStringsToHostArray(getSortedTopologiesOfDevice(name, status), topologies, status);
  });
}

i32 gxGetCurrentTopology(const tHostString* device, tHostString* topology) {
  return onClient(device, [&](tClient& client, tStatus2& status) {
    tName name;
    client.getCurrentTopology(name, status);
    if (status.isNotFatal()) copyWideToHostString(name, topology, status);
  });
}

i32 gxGetNumberOfBanks(const tHostString* device, const tHostString* topology, u32* banks) {
  return onClient(device, topology, [&](tClient& client, const tName& name, tStatus2& status) {
    if (!banks) return kNullPointer.record(status);
    deliver(banks, client.getNumberOfBanks(name, status), status);
  });
}

i32 gxGetMuxList(const tHostString* device, const tHostString* topology, tHostStringTable* muxes) {
  return getNameLists(&tClient::getMuxListForSFP, device, topology, muxes);
}

i32 gxGetAnalogBusList(const tHostString* device, const tHostString* topology, tHostStringTable* buses) {
  return getNameLists(&tClient::getAnalogBusList, device, topology, buses);
}

i32 gxGetChannelIDMapping(const tHostString* device, const tHostStringArray* channels, tHostU32Array* ids) {
  return onDevice(device, [&](const tName& name, tStatus2& status) {
    const tNames names = copyHostArrayToWide(channels, status);
    const std::vector<u32> mapping = buildChannelIDMapping(names, status);
    u32 count = 0;
    withClient(name, status, [&](tClient& client) { count = client.getNumberOfSwitchChannels(status); });
    if (names.size() != count) return kNotAllChannels.record(status);
    copyU32sToHostArray(mapping, ids, status);
  });
}

i32 gxGetCurrentConnections(const tHostString* device, const tHostString* topology, u8* topologyMatches,
                            tHostU32Table* connections) {
  return getConnections(false, device, topology, topologyMatches, connections);
}

i32 gxGetCurrentLazyConnections(const tHostString* device, const tHostString* topology, u8* topologyMatches,
                                tHostU32Table* connections) {
  return getConnections(true, device, topology, topologyMatches, connections);
}

i32 gxSetRelayCount(const tHostString* device, const tHostString* relay, u32 count) {
  return onClient(device, relay, [&](tClient& client, const tName& name, tStatus2& status) {
    client.setRelayCount(name, count, status);
  });
}

i32 gxGetRelayClosedCount(const tHostString* device, const tHostString* relay, u32* count) {
  if (!device || !relay) return codeOf([](tStatus2& status) { kNoRelayToCount.record(status); });
  return onClient(device, relay, [&](tClient& client, const tName& name, tStatus2& status) {
    if (!count) return kNullPointer.record(status);
    u32 answer = 0;
    client.getRelayClosedCount(name, answer, status);
    deliver(count, answer, status);
  });
}

i32 gxGetHasSlowCommDevice(const tHostString* device, u8* isSlow) {
  return onClient(device, [&](tClient& client, tStatus2& status) {
    if (!isSlow) return kNullPointer.record(status);
    u32 answer = 0;
    client.getHasSlowCommDevice(answer, status);
    deliver(isSlow, answer != 0, status);
  });
}

i32 gxSetExtTrigOutPullEnable(const tHostString* device, u32 enable) {
  return onClient(device, [&](tClient& client, tStatus2& status) { client.setExtTrigOutPullEnable(enable, status); });
}

i32 gxGetScanlistMemoryInfo(const tHostString* device, f64* firstScaled, f64* secondScaled, u32* first, u32* second,
                            u32* third) {
  return onClient(device, [&](tClient& client, tStatus2& status) {
    if (!firstScaled || !secondScaled || !first || !second || !third) return;
    client.getScanlistMemoryInfo(*first, *second, *third, status);
    const f64 scale = *third / 8.0;
    *firstScaled = *first * scale;
    *secondScaled = *second * scale;
  });
}

i32 gxUpgradeFPGACode(const tHostString* device, const tHostString* imagePath) {
  return onDevice(device, [&](const tName& name, tStatus2& status) {
    const std::string path = copyHostStringToNarrow(imagePath, status);
    withClient(name, status, [&](tClient& client) { client.upgradeFPGACode(path, status); });
  });
}

i32 gxGetBootFlashContents(const tHostString* device, tHostU32Array* contents) {
  return onDevice(device, [&](const tName& name, tStatus2& status) {
    std::vector<u32> bytes;
    withClient(name, status, [&](tClient& client) { client.getBootFlashContents(bytes, status); });
    copyU32sToHostArray(bytes, contents, status);
  });
}

i32 gxGetInsertionLossInDB(const tHostString* device, const tHostString* name, const f64* hertz, f64* lossInDB,
                           f64* degreesCelsius) {
  return onClient(device, name, [&](tClient& client, const tName& subject, tStatus2& status) {
    if (!hertz || !lossInDB || !degreesCelsius) return kNullPointer.record(status);
    f64 loss = 0;
    f64 temperature = 0;
    client.getInsertionLossInDB(subject, *hertz, loss, temperature, status);
    deliver(lossInDB, loss, status);
    deliver(degreesCelsius, temperature, status);
  });
}
