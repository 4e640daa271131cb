// Reads a text as both the switch file and the topology file, whose sections differ, and uses the state that results.

#include "common/status.h"
#include "relvo/switchDriver/stateRequests.h"
#include "relvo/topology/tTopology.h"
#include "support/tTemporaryDirectory.h"
#include "switchStates.h"
#include "target.h"

using namespace nRELVO100;

namespace {

// The files only mark the channels for routing, and name no source. A channel that is connected refuses.
void setUsages(tSwitchState& state, bool withSources) {
  tStatus2 status;
  const tConnectionStateMatrix& matrix = state.getConnectionStateMatrixRef(status);
  // Gives each channel at most one usage: a reserved channel is not tried for sharing, and a
  // shareable one never becomes a source.
  for (const tName& name : matrix.getChannelNames()) {
    tSwitchChannelData& channel = state.getSwitchChannelsRef(status).getSwitchChannelDataRef(name, status);
    require(status.isNotFatal(), "every channel of the matrix has a record");
    // New for each channel, so that one refusal does not affect the channels after it.
    tStatus2 setting;
    if (channel.reservedForRouting) {
      channel.setUsage(name, matrix, nQVTQXA100::kChannelReservedForRouting, setting);
    } else if (channel.shareable) {
      channel.setAnalogBusSharingEnable(name, matrix, 1, setting);
    } else if (withSources && *matrix.findChannel(name) % 2 == 0) {
      channel.setUsage(name, matrix, nQVTQXA100::kChannelSource, setting);
    }
  }
}

}  // namespace

// The length of the input steers the choices, since all its bytes are file text. With 9 bytes the
// state is of the Brannet class (odd), sources are set (9 % 3 == 0) and the choice is 4.
void fuzzOne(std::string_view input) {
  static const tTemporaryDirectory directory;
  const tScopedVariable variable(tTopology::kDirectoryVariable, directory.path().string().c_str());
  // Both files are overwritten for each input, so nothing of an earlier text remains in the
  // directory kept between runs.
  directory.write("TopFiles/x/x.shw", input);
  directory.write("TopFiles/x/x.top", input);
  const tName name = u"x";

  // Three statuses, so that each list reader runs whether or not another refused the text.
  tStatus2 muxes, buses, connected;
  std::vector<tNames> lists;
  tNames pairs;
  tTopology::getMuxListForSFP(name, name, lists, muxes);
  tTopology::getAnalogBusList(name, name, lists, buses);
  tTopology::getInitiallyConnectedChannelState(name, name, name, pairs, connected);

  tStatus2 status;
  const tTopology topology(status);
  tSwitchState state(input.size() % 2 ? kBrannetRelayStateClass : kRegisterBasedRelayStateClass, status);
  topology.readFilesAndSetSwitchState(name, name, name, name, state, status);
  if (status.isFatal()) return;

  setUsages(state, input.size() % 3 == 0);
  useSwitchState(state, /*isWhole=*/true, input.size() / 2);
  // Applies the files to a state that has already been routed, not to a new one, so leftover
  // connections must not make it fail.
  topology.initializeConnectionStateAndRelayState(name, name, state, status);
  require(status.isNotFatal() || status.getCode() == kStatusMalformedTopologyFile,
          "reading again refuses only a file without connections");
}
