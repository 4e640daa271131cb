// From the two files of a device to its switch state.

#include "common/stringConversions.h"
#include "common/tCriticalSection.h"
#include "common/tWideStringTokenizer.h"
#include "relvo/connectionState/tSwitchState.h"
#include "relvo/topology/tIniTextWrapper.h"
#include "relvo/topology/tTopology.h"
#include "relvo/topology/topologyFormat.h"

namespace nRELVO100 {
namespace {

using namespace nTopologyFormat;

constexpr tFailure kNoConnectionList{kStatusMalformedTopologyFile, kUnit, 590};
constexpr tFailure kNegativeDriveLimit{kStatusMalformedTopologyFile, kUnit, 974};
constexpr tFailure kUnknownDriveLimit{kStatusMalformedTopologyFile, kUnit, 1014};

// Held by readFilesLocked across both files, so that two fills do not interleave.
tCriticalSection topologyLock;

// The steps of reading one file into a switch state. They may throw std::bad_alloc.
class tFileReader {
 public:
  using tStep = void (tFileReader::*)();

  // Opens the file and takes the steps in order, up to the first failure.
  static void read(const tName& path, std::initializer_list<tStep> steps, tSwitchState& state, tStatus2& status) {
    tFileReader reader(path, state, status);
    for (const tStep step : steps) guarded(status, [&] { (reader.*step)(); });
  }

  // The steps for the switch file. readRelays comes first, because readAnalogBusRelays looks up
  // the relays that it adds.
  void readRelays();
  void readAnalogBusRelays();
  void readNonLatchingFlag();
  void readDriveLimit();

  // The steps for the topology file, whose order matters. readChannels comes before the steps that
  // look up channel names or mark cells of the matrix. buildRelayState needs the relays that the
  // switch file put into the state, and closeInitialRelays needs the relay state that it builds.
  void readChannels();
  void readShareableChannels();
  void readConnections();
  void readLazyAndAntiLists();
  void readMuxes();
  void readRoutingChannels();
  void buildRelayState();
  void closeInitialRelays();
  void connectInitialPairs();
  void readResetBeforeScanningFlag();

  // Used when a filled state is brought back to its start. It relies on the channels that an
  // earlier read left in the state.
  void resetConnections();

 private:
  tFileReader(const tName& path, tSwitchState& state, tStatus2& status)
      : file(path, status), state(state), status(status) {}

  tName textOf(std::string_view section, std::string_view key, bool optional);
  u32 optionOf(std::string_view key);
  tNames pairOf(const tName& key, bool carriesRelayList = false);
  i32 driveLimitOf(std::string_view key);

  template <typename tItems, typename tApply>
  void forEach(const tItems& items, tApply apply) {
    for (auto item = items.begin(); item != items.end() && status.isNotFatal(); ++item) apply(*item);
  }

  template <typename tValue, typename tApply>
  void forEach(const tNames& keys, const std::vector<tValue>& values, tApply apply) {
    // After a failed read, keys may be longer than values. The status is tested before the
    // indexing, which keeps values[i] in range.
    for (std::size_t i = 0; i < keys.size() && status.isNotFatal(); ++i) apply(keys[i], values[i]);
  }

  template <typename tApply>
  void forEachEntry(std::string_view section, bool allowEmpty, tApply apply) {
    tNames keys, values;
    // The whole section is read before an entry is applied, so an empty value that is not allowed
    // fails the section with none of its entries in the state.
    file.getKeysAndValues(section, allowEmpty, keys, values, status);
    forEach(keys, values, apply);
  }

  template <typename tApply>
  void forEachPair(std::string_view section, tApply apply) {
    tNames keys;
    file.getKeys(section, keys, status);
    forEach(keys, [&](const tName& key) {
      const tNames pair = pairOf(key);
      if (status.isNotFatal()) apply(pair);
    });
  }

  tIniTextWrapper file;
  tSwitchState& state;
  tStatus2& status;

  // Members are initialised in the order of their declaration, and these initialisers use state
  // and status, so they must stay below both.
  tRelayNamesAndID& relays = state.getRelayNamesAndIDRef(status);
  tRelayState& relayState = state.getRelayStateRef(status);
  tSwitchChannels& channels = state.getSwitchChannelsRef(status);
  tConnectionStateMatrix& matrix = state.getConnectionStateMatrixRef(status);
  tRelayActionsForDirectConnection& directLists = state.getRelayActionsForDirectConnectionRef(status);
};

void tFileReader::readRelays() {
  const u32 closedCounting = optionOf("relayClosedCounting");
  tNames names;
  std::vector<u32> ids;
  file.getSwitchNames(names, ids, status);
  forEach(names, ids, [&](const tName& name, u32 id) {
    relays.addRelayName(name, id, status);
    // A relay's flag is 1 for any option other than 0, while relayState gets the number itself:
    // with relayClosedCounting=2, each relay has 1 and relayState has 2. When the option is absent
    // or 0, the relays stay as addRelayName made them.
    if (closedCounting != 0 && status.isNotFatal()) relays.getRelayInformationRef(name, status).closedCounting = 1;
  });
  if (status.isNotFatal()) relayState.relayClosedCounting = closedCounting;
}

void tFileReader::readAnalogBusRelays() {
  tNames names;
  std::vector<std::vector<u32>> lineLists;
  file.getAnalogBusRelays(names, lineLists, status);
  forEach(names, lineLists, [&](const tName& name, const std::vector<u32>& lines) {
    relays.getRelayInformationRef(name, status).setAnalogBusLines(lines, status);
  });
}

void tFileReader::readNonLatchingFlag() { state.getIsNonLatchingSwitchRef(status) = optionOf("isNonLatchingSwitch"); }

void tFileReader::readDriveLimit() { state.getRelayDriveLimitOverrideRef(status) = driveLimitOf("relayDriveLimit"); }

void tFileReader::readChannels() {
  channels.addChannels(textOf(kChannelList, "Names", tIniTextWrapper::kRequired), status);
  // The matrix is initialised from the channels as they are now, so they must be added before.
  matrix.initializeMatrix(channels, status);
}

void tFileReader::readShareableChannels() {
  forEachEntry(kShareableChannelList, /*allowEmpty=*/false, [&](const tName& name, const tName& relayList) {
    tSwitchChannelData& channel = channels.getSwitchChannelDataRef(name, status);
    if (status.isFatal()) return;
    channel.shareable = 1;
    static_cast<tNames&>(channel.sharingRelays) = splitItems(relayList);
  });
}

void tFileReader::readConnections() {
  forEachEntry(kConnectionList, /*allowEmpty=*/true, [&](const tName& key, const tName& relayList) {
    // An empty list is allowed here: the pair is then marked in the matrix as connectable, but
    // gets no relay list in directLists. The second argument tells pairOf which case this is,
    // since an empty name is reported differently in each.
    const tNames pair = pairOf(key, !relayList.empty());
    if (status.isFatal()) return;
    matrix.allowDirectConnection(pair[0], pair[1]);
    if (!relayList.empty()) directLists.setRelayList(pair[0], pair[1], relayList, status);
  });
}

void tFileReader::readLazyAndAntiLists() {
  const auto readSection = [&](std::string_view section, auto setList) {
    forEachEntry(section, /*allowEmpty=*/false, [&](const tName& key, const tName& relayList) {
      // Empty values are refused in these sections, so a relay list is certain to be there and
      // pairOf can leave an empty name to the setter.
      const tNames pair = pairOf(key, /*carriesRelayList=*/true);
      (directLists.*setList)(pair[0], pair[1], relayList, status);
    });
  };
  readSection(kLazyOpenList, &tRelayActionsForDirectConnection::setLazyOpenRelayList);
  readSection(kLazyCloseList, &tRelayActionsForDirectConnection::setLazyCloseRelayList);
  readSection(kAntiConnectionList, &tRelayActionsForDirectConnection::setAntiConnectionRelayList);
}

void tFileReader::readMuxes() {
  forEachEntry(kMuxList, /*allowEmpty=*/false, [&](const tName& common, const tName& inputs) {
    state.getMUXListRef(status).addMUXList(common, inputs, status);
  });
}

void tFileReader::readRoutingChannels() {
  // The section may be absent, but one that has keys must have "Names" among them. Without this
  // check the required read would fail for files that reserve no channels.
  if (!file.hasKeys(kRoutingChannels)) return;
  forEach(splitItems(textOf(kRoutingChannels, "Names", tIniTextWrapper::kRequired)), [&](const tName& name) {
    tSwitchChannelData& channel = channels.getSwitchChannelDataRef(name, status);
    if (status.isNotFatal()) channel.reservedForRouting = 1;
  });
}

void tFileReader::buildRelayState() { relayState.addRelays(relays, status); }

// Not setRelayByName, whose lookup reports an unknown relay from another site.
void tFileReader::closeInitialRelays() {
  forEach(splitItems(textOf(kInitialState, "Close", tIniTextWrapper::kOptional)), [&](const tName& name) {
    const u32 id = relays.getRelayInformationRef(name, status).relayID;
    relayState.setRelay(relayState.getBank(id, status), relayState.getIndexInBank(id, status), /*close=*/1,
                        /*counted=*/0, status);
  });
}

void tFileReader::connectInitialPairs() {
  forEachPair(kInitiallyConnected, [&](const tNames& pair) {
    // The pair is recorded in three ways: as a closed hop, as joined by a path, and as a path that
    // consists of just these two channels.
    matrix.setHopClosed(pair[0], pair[1]);
    matrix.setJoinedByPath(pair[0], pair[1]);
    matrix.addPath(pair, status);
  });
}

void tFileReader::readResetBeforeScanningFlag() {
  state.getxx28MakeSureHWIsResetBeforeScanningInIndepRef(status) = optionOf("makeSureHWisResetBeforeScanningInIndep");
}

void tFileReader::resetConnections() {
  matrix.resetCells(status);
  // A section without keys is a failure here, unlike in readConnections, which then adds nothing.
  // The cells have already been reset at this point.
  if (!file.hasKeys(kConnectionList)) return kNoConnectionList.record(status);
  // The keys are enough, because the relay lists are kept in directLists, which this step does not
  // touch.
  forEachPair(kConnectionList, [&](const tNames& pair) { matrix.allowDirectConnection(pair[0], pair[1]); });
}

tName tFileReader::textOf(std::string_view section, std::string_view key, bool optional) {
  std::string narrow;
  file.getString(section, key, optional, narrow, status);
  return widened(narrow, status);
}

u32 tFileReader::optionOf(std::string_view key) {
  // Needs no initial value, because getInteger sets it to 0 before anything else, and 0 is also
  // the result for an absent option. A value that is not an integer is a failure even though the
  // option may be absent.
  i32 value;
  file.getInteger(kMisc, key, tIniTextWrapper::kOptional, value, status);
  return static_cast<u32>(value);
}

// The key's two names, which must be channels. An empty name beside a relay list is left to that list's setter, which
// has a failure of its own for it.
tNames tFileReader::pairOf(const tName& key, bool carriesRelayList) {
  // There are two names from the start, so callers can index both even when the split fails.
  tNames pair(2);
  tTopology::splitConnectionKey(key, pair[0], pair[1], status);
  // With a relay list, "a->" comes back as "a" and "", and neither is looked up. Without one, the
  // empty name goes through the lookup like any other.
  if (carriesRelayList && (pair[0].empty() || pair[1].empty())) return pair;
  for (const tName& name : pair) channels.getSwitchChannelDataRef(name, status);
  return pair;
}

i32 tFileReader::driveLimitOf(std::string_view key) {
  // A blank value counts as absent, so "relayDriveLimit=" gives the default.
  if (!file.hasValue(kMisc, key)) return tSwitchState::kDefaultDriveLimit;

  // A status of its own keeps a failed integer read away from the caller, since the text may still
  // be one of the words below.
  tStatus2 asInteger;
  i32 limit;
  file.getInteger(kMisc, key, tIniTextWrapper::kRequired, limit, asInteger);
  if (asInteger.isNotFatal()) {
    // A limit of 0 is accepted. With -5 the failure is recorded and the default is returned.
    if (limit >= 0) return limit;
    kNegativeDriveLimit.record(status);
  } else {
    std::string word;
    file.getString(kMisc, key, tIniTextWrapper::kRequired, word, status);
    // The words are compared exactly, so "Infinite" is a failure.
    if (word == "infinite") return tSwitchState::kNoDriveLimit;
    if (word != "default") kUnknownDriveLimit.record(status);
  }
  return tSwitchState::kDefaultDriveLimit;
}

}  // namespace

void tTopology::readFilesAndSetSwitchState(const tName& folderName, const tName& switchFileName,
                                           const tName& topologyFileName, const tName& topologyName,
                                           tSwitchState& state, tStatus2& status) const {
  tName switchFilePath, topologyFilePath;
  buildTopologyFilePaths(folderName, switchFileName, topologyFileName, switchFilePath, topologyFilePath, status);
  readFilesLocked(switchFilePath, topologyFilePath, topologyName, state, status);
}

void tTopology::readFilesLocked(const tName& switchFilePath, const tName& topologyFilePath, const tName& topologyName,
                                tSwitchState& state, tStatus2& status) {
  guarded(status, [&] {
    state.getTopologyNameRef(status) = topologyName;
    const std::lock_guard lock(topologyLock);
    // The switch file goes first, because buildRelayState and closeInitialRelays in the second
    // list work on the relays that readRelays stores here.
    tFileReader::read(switchFilePath,
                      {
                          &tFileReader::readRelays,
                          &tFileReader::readAnalogBusRelays,
                          &tFileReader::readNonLatchingFlag,
                          &tFileReader::readDriveLimit,
                      },
                      state, status);
    tFileReader::read(topologyFilePath,
                      {
                          &tFileReader::readChannels,
                          &tFileReader::readShareableChannels,
                          &tFileReader::readConnections,
                          &tFileReader::readLazyAndAntiLists,
                          &tFileReader::readMuxes,
                          &tFileReader::readRoutingChannels,
                          &tFileReader::buildRelayState,
                          &tFileReader::closeInitialRelays,
                          &tFileReader::connectInitialPairs,
                          &tFileReader::readResetBeforeScanningFlag,
                      },
                      state, status);
  });
}

void tTopology::initializeConnectionStateAndRelayState(const tName& folderName, const tName& topologyFileName,
                                                       tSwitchState& state, tStatus2& status) const {
  tName switchFilePath, topologyFilePath;
  buildTopologyFilePaths(folderName, folderName, topologyFileName, switchFilePath, topologyFilePath, status);
  // Returning here leaves the state untouched when no path could be built. A failure after the
  // reset below leaves the relays reset.
  if (status.isFatal()) return;
  // The reset must come before closeInitialRelays, or it would undo what that step closes.
  state.getRelayStateRef(status).reset(status);
  tFileReader::read(topologyFilePath, {&tFileReader::closeInitialRelays, &tFileReader::resetConnections}, state,
                    status);
}

}  // namespace nRELVO100
