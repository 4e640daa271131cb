#include "common/status.h"

namespace nRELVO100 {
namespace {

constexpr tFailure kCountOverflow{kStatusCountOverflow, {"qvdriverutils/overflowCheck/overflowCheck"}, 56};

template <typename tDescribe>
void report(i32 code, const char* file, u32 line, tStatus2& status, tDescribe describe) {
  guarded(status, [&] { tFailure{code, {file}, line}.record(describe(), status); });
}

}  // namespace

tDescription describeDevice(const tGUID& device) {
  tDescription description;
  if (!device.isNull()) description.set(kUsageDevice, device);
  return description;
}

tDescription describeChannel(const tName& channel) { return tDescription().set(kUsageChannel, channel); }

void reportInvalidDeviceName(const tName& device, const char*, const char* file, u32 line, tStatus2& status) {
  report(kStatusInvalidDeviceName, file, line, status, [&] { return tDescription().set(kUsageDevice, device); });
}

void reportUnknownChannelName(const tGUID& device, const tName& channel, const char*, const char* file, u32 line,
                              tStatus2& status) {
  report(kStatusUnknownChannelName, file, line, status,
         [&] { return describeDevice(device).set(kUsageChannel, channel); });
}

void reportNotSupportedByDevice(const tGUID& device, const char*, const char* file, u32 line, tStatus2& status) {
  report(kStatusNotSupported, file, line, status, [&] { return describeDevice(device); });
}

void reportNotSupported(const char* component, const char* file, u32 line, tStatus2& status) {
  reportNotSupportedByDevice({}, component, file, line, status);
}

void reportUnknownTopologyName(const tName& topology, const char*, const char* file, u32 line, tStatus2& status) {
  report(kStatusUnknownTopologyName, file, line, status, [&] { return tDescription().set(kUsageTopology, topology); });
}

void reportChannelInUse(const tGUID& device, const tName& channel, const char*, const char* file, u32 line,
                        tStatus2& status) {
  report(kStatusChannelInUse, file, line, status, [&] { return describeDevice(device).set(kUsageChannel, channel); });
}

void addDeviceGUIDToStatus(const tGUID& device, tStatus2& status) {
  auto* const description = nQVVANT100::objectCast<tDescription>(status.getDescription());
  if (status.isNotFatal() || device.isNull() || !description || description->find(kUsageDevice)) return;
  withOwnStatus(status, [&](tStatus2&) { description->set(kUsageDevice, device); });
}

u32 checkedNarrowToU32(const u64& count, tStatus2& status) {
  if (count > UINT32_MAX) kCountOverflow.record(status);
  return static_cast<u32>(count);
}

}  // namespace nRELVO100
