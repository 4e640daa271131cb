/*
 * Fills a switch state in a fixed order: times from the store, contents from the topology files,
 * then channel usage from the store. Usage comes last because it is set on channels and a
 * connection matrix that reading the files provides.
 */
#include "relvo/switchDriver/tSwitchStateInitializer.h"

#include "common/status.h"
#include "relvo/connectionState/tSwitchState.h"
#include "relvo/switchDriver/tTimeBaseConversion.h"
#include "relvo/topology/tTopology.h"
#include "relvo/vrxWrappers/tVRXSwitch.h"

namespace nRELVO100 {
namespace {

// The open settling time of a switch that opens as fast as it closes.
constexpr f64 kSameAsClosing = -1.0;

void setTimes(const tVRXSwitch& stored, tTimingInfo& timing, tStatus2& status) {
  const tVRXSwitchCapabilities& capabilities = stored.getSwitchCapabilities(status);
  const f64 closeTime = capabilities.getSettlingTimeInSeconds(status);
  const f64 openTime = capabilities.getOpenSettlingTimeInSeconds(status);
  timing.setCloseSettlingTime(settlingTimeToMicroseconds(closeTime, status), status);
  // The marker must be replaced before the conversion, which takes a negative time for a failure.
  // Stored times of 0.005 and -1 give 5000 microseconds for both.
  timing.setOpenSettlingTime(settlingTimeToMicroseconds(openTime == kSameAsClosing ? closeTime : openTime, status),
                             status);

  // Only a switch that scans is asked for a bus release time; for others the timing keeps what it
  // had.
  if (stored.supportsScanningCapabilities(status)) {
    const f64 releaseTime = stored.getScanningCapabilities(status).getMaxBusReleaseTime(status);
    timing.setMaxBusReleaseTime(kMicroseconds.secondsToTimeBaseRoundNearest(releaseTime), status);
  }
}

void setUsage(const tNames& names, nQVTQXA100::tSwitchChannelUsage usage, tSwitchState& state, tStatus2& status) {
  for (const tName& name : names) {
    tSwitchChannelData& channel = state.getSwitchChannelsRef(status).getSwitchChannelDataRef(name, status);
    channel.setUsage(name, state.getConnectionStateMatrixRef(status), usage, status);
  }
}

}  // namespace

tSwitchStateInitializer::tSwitchStateInitializer(const tVRXSwitch& stored, const tName& topology, tSwitchState& state,
                                                 tStatus2& status) {
  guarded(status, [&] {
    const tVRXSwitchCapabilities& capabilities = stored.getSwitchCapabilities(status);
    const tVRXTopology& storedTopology = capabilities.getTopology(topology, status);
    const tName topologyFile = storedTopology.getFileName(status);
    const tName switchName = capabilities.getTopologySwitchDevice(status);

    setTimes(stored, state.getTimingInfoRef(status), status);
    // The tTopology is a temporary that only does the reading; the results stay in the state.
    tTopology(status).readFilesAndSetSwitchState(switchName, switchName, topologyFile, topology, state, status);
    // Channels in neither list keep the usage they have by now. One in both lists is set to source
    // first and to reserved afterwards.
    setUsage(storedTopology.getSourceChannels(status), nQVTQXA100::kChannelSource, state, status);
    setUsage(storedTopology.getReservedForRoutingChannels(status), nQVTQXA100::kChannelReservedForRouting, state,
             status);
  });
}

}  // namespace nRELVO100
