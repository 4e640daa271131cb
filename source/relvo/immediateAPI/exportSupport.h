// What the exports of all three calling styles share.
#pragma once

#include "common/status.h"
#include "relvo/switchDriver/tImmediateModeClientRetriever.h"

namespace nRELVO100 {

inline constexpr tReportingUnit kImmediateUnit{R"(.\source\relvo\immediateAPI\immediateAPI)"};

inline const std::string kLocalSystem;

// Owns the clients until the library is unloaded.
inline tImmediateModeClientRetriever clientRetriever;

// Calls the work with the device's iImmediateModeClient, unless there is a failure before that.
template <typename tWork>
void withClient(const std::string& system, const tName& device, tStatus2& status, tWork work) {
  guarded(status, [&] {
    if (tSharedClient* const client = clientRetriever.getClient(system, device, status)) client->use(work);
  });
}

template <typename tWork>
void withClient(const tName& device, tStatus2& status, tWork work) {
  withClient(kLocalSystem, device, status, work);
}

// The body of an export that returns a code: calls the work with a new status.
template <typename tWork>
i32 codeOf(tWork work) {
  tStatus2 status;
  guarded(status, [&] { work(status); });
  return status.getCode();
}

// Writes an output, unless finding its value has failed.
template <typename tOutput, typename tValue>
void deliver(tOutput* output, tValue value, const tStatus2& status) {
  if (status.isNotFatal()) *output = value;
}

// The work of exports that others are built on.
void getRelayPositions(const tName& relayList, std::vector<u32>& positions, tStatus2& status);
void getRelayCounts(const tName& relayList, std::vector<u32>& counts, tStatus2& status);
void getU32SwitchAttributeOfDevice(const tName& device, u32 attribute, u32* value, tStatus2& status);
void setU32SwitchAttributeOfDevice(const tName& device, tStatus2& status);
void getI32SwitchAttributeOfDevice(const tName& device, u32 attribute, i32* value, tStatus2& status);
void setI32SwitchAttributeOfDevice(const tName& device, u32 attribute, i32 value, tStatus2& status);
void writeSessionlessStringAttribute(const tName& device, u32 attribute, const tName& argument, tName& answer,
                                     tStatus2& status);

// From the store, without a client.
tNames getSortedTopologiesOfDevice(const tName& device, tStatus2& status);

// The id that a switch with just these channels gives each of them.
std::vector<u32> buildChannelIDMapping(const tNames& channels, tStatus2& status);

}  // namespace nRELVO100
