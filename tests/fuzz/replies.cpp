// Has a switch's client or the carrier's proxy carry out one operation against a driver that answers with the bytes.
//
// The first byte picks the client and the second the operation. Each reply that follows is a byte that picks the
// driver's status, a u16 size, and that many bytes. Requests after the last reply get an empty one.

#include "blocks.h"
#include "platform/driver/tDriverBroker.h"
#include "platform/objects/registration.h"
#include "qvbrannet/driver/tCarrierDriverProxy.h"
#include "relvo/connectionState/tSwitchState.h"
#include "relvo/switchDriver/iImmediateModeClient.h"
#include "relvo/switchDriver/stateRequests.h"
#include "support/tRack.h"
#include "target.h"

namespace nRELVO100 {

// The store names this class and the broker creates it, so the harness cannot hand the input to an
// instance. It goes through static members instead, and all instances consume the same sequence of
// replies.
struct tReplayingDriver : nQVBROD120::iDriver {
  OBJECT_CLASS(tReplayingDriver, nQVBROD120::iDriver)

  static constexpr i32 kFailure = -200999;
  static constexpr i32 kWarning = 200999;

  // What is left of the current input. It is only a view, so the input must outlive the operation
  // that reads it.
  static inline std::string_view unread;
  // Stays set once any request of this input was answered with kFailure; fuzzOne clears it before
  // the next.
  static inline bool hasFailed = false;

  // Consumes up to count bytes. At the end of the input it gives the shorter rest or an empty
  // view, so a reply may claim more bytes than there are.
  static std::string_view take(std::size_t count) {
    const std::string_view bytes = unread.substr(0, count);
    unread.remove_prefix(bytes.size());
    return bytes;
  }

  // A zero past the end is what makes late requests succeed with an empty reply: it selects
  // kStatusSuccess and a size of 0.
  static u8 takeByte() { return unread.empty() ? 0 : static_cast<u8>(take(1)[0]); }

  void open(const tGUID&, tStatus2&) override {}
  // Builds one reply. The bytes 02 03 00 61 62 63 give kWarning and the three bytes "abc".
  void control(u32, nQVBROD100::iControlParameterBlock&, nQVBROD100::iControlParameterBlock& reply,
               tStatus2& status) override {
    constexpr i32 kCodes[] = {kStatusSuccess, kFailure, kWarning, kStatusReplyTooLarge};
    const i32 code = kCodes[takeByte() % std::size(kCodes)];
    // The low byte is taken in a statement of its own, because the order in which two calls within
    // one expression run is not fixed. Bytes 05 01 give 5 + 256 = 261.
    const std::size_t low = takeByte();
    const std::string_view bytes = take(low + 256 * std::size_t{takeByte()});
    // All bytes of the reply were already consumed, even those beyond the block's capacity, so the
    // next reply begins where its size says, whatever buffer the caller offered.
    reply.writeBytes(asBytes(bytes.substr(0, reply.getCapacity())), status);
    // Set after the bytes are written, so that a failing or warning reply carries data too.
    status.setCode(code);
    // Only kFailure has to reach the caller. The warning and kStatusReplyTooLarge may be dealt
    // with on the way.
    hasFailed |= code == kFailure;
  }
};

}  // namespace nRELVO100

// The registered name must equal the one that tReplayingRack writes into the store.
REGISTER_CLASS(nRELVO100::tReplayingDriver)

namespace {

using namespace nRELVO100;
using nQVBRANNET100::tCarrierDriverProxy;
using nQVBROD120::tDriverBroker;

// Without initializers and finalizers the store stays as it is, so an input does the same whatever ran before it.
struct tReplayingRack : tRack {
  // Repeats each edit until the old name is gone from the store. A replacement must therefore not
  // contain the name it replaces, or the loop would not end.
  tReplayingRack() {
    for (const auto& [from, to] : {std::pair{"nSimulator::tSwitchDriver", "nRELVO100::tReplayingDriver"},
                                   {"nSimulator::tCarrierDriver", "nRELVO100::tReplayingDriver"},
                                   {"nRELVO100::tDriverInitializer", ""},
                                   {"nRELVO100::tBrannetDeviceDriverInitializer", ""},
                                   {"nQVBRANNET100::tCarrierDriverInitializer", ""},
                                   {"nQVBRANNET100::tCarrierDriverFinalizer", ""}}) {
      while (readFile(storePath()).find(from) != std::string::npos) edit(from, to);
    }
  }

  // Runs before the destructor of tRack, so the drivers are stopped while the rack still exists.
  ~tReplayingRack() {
    tStatus2 status;
    tDriverBroker::stopAllDrivers(status);
  }
};

// Arguments that the operations fill or rewrite.
struct tRoom {
  // Must stay ahead of state, whose initializer uses it: members are initialized in the order of
  // their declaration.
  tStatus2 status;
  tName text, otherText;
  u32 number = 0;
  f64 value = 0;
  tPathCapability capability{};
  tTerminalActions actions{{tAction::kConnectPath, u"ch0", u"com0"}};
  tRelayStateActions relays{tRelayStateAction(u"k0"), tRelayStateAction(u"k1")};
  tConnectionLists connections;
  std::vector<u32> contents;
  tSwitchState state{kRegisterBasedRelayStateClass, status};
  nQVBRANNET100::tDeviceInfoMap devices;
  nQVBRANNET100::tCarrierInfo carrier;
  nQVBRANNET100::tGUIDVector guids;
  nQVBRANNET100::tCardInfoMap cards;
};

// Makes a lambda without captures, which converts to the plain function pointers of the tables
// below. The auto parameter lets one macro serve both client types, and __VA_ARGS__ keeps the
// commas of the call's arguments.
#define OPERATION(...) [](auto& client, tRoom& room) { client.__VA_ARGS__; }

// Those that depend on a reply. The corpus knows them by position, so new ones go at the end.
constexpr void (*kSwitchOperations[])(iImmediateModeClient&, tRoom&) = {
    OPERATION(getSwitchState(room.state, room.status)),
    OPERATION(getRelayNames(room.text, room.status)),
    OPERATION(getSwitchChannelNames(room.text, room.status)),
    OPERATION(getAnalogBusLineChannels(room.text, room.otherText, room.status)),
    OPERATION(findPathOnly(room.actions, room.capability, room.status)),
    OPERATION(getCurrentConnections(kConfiguredTopology, room.number, room.connections, room.status)),
    OPERATION(getRelayStates(room.relays, room.status)),
    OPERATION(getBootFlashContents(room.contents, room.status)),
    OPERATION(getBandwidth(u"ch0", room.value, room.status)),
    OPERATION(getWireMode(u"ch0", room.status)),
    OPERATION(getNumberOfRows(room.status)),
    OPERATION(getNumberOfColumns(room.status)),
    OPERATION(getNumberOfRelays(room.status)),
    OPERATION(getNumberOfBanks(kConfiguredTopology, room.status)),
    OPERATION(getNumberOfSwitchChannels(room.status)),
    OPERATION(getCurrentTopology(room.text, room.status)),
    OPERATION(getMarkedChannelNames(room.text, room.status)),
    OPERATION(getRelayCounts(room.relays, room.status)),
    OPERATION(getRelayClosedCount(u"k0", room.number, room.status)),
    OPERATION(checkIfSettled(room.status)),
    OPERATION(getUsage(u"ch0", room.status)),
    OPERATION(getAnlgBusSharingEnable(u"ch0", room.status)),
    OPERATION(getSettlingTime(room.value, room.status)),
    OPERATION(setSettlingTime(0.01, room.status)),
    OPERATION(getPowerBudgetOverride(room.status)),
    OPERATION(getScanlistMemoryInfo(room.number, room.number, room.number, room.status)),
    OPERATION(getOnBoardTemperatureInDegreesCelsius(room.status)),
    OPERATION(getInsertionLossInDB(u"ch0", 1e6, room.value, room.value, room.status)),
    OPERATION(deviceResetWithNewTopology(kConfiguredTopology, room.status)),
};

// The corpus depends on these positions too. With seven entries, operation byte 9 gives 9 % 7 = 2,
// getGUIDVector. An added entry at the end leaves bytes 0 to 6 as they are but moves higher ones.
constexpr void (*kCarrierOperations[])(tCarrierDriverProxy&, tRoom&) = {
    OPERATION(getDeviceInfoMap(room.devices, room.status)),
    OPERATION(getCarrierInfo(room.carrier, room.status)),
    OPERATION(getGUIDVector(room.guids, room.status)),
    OPERATION(controlWithSelector(0, room.cards, room.status)),
    OPERATION(analogBusLineControl(0, 1, 1, nQVBRANNET100::kCarrierReserveLine, room.status)),
    OPERATION(getValue(1, nQVBRANNET100::kCarrierGetCardValue30007, room.status)),
    OPERATION(getBytes(1, room.status)),
};

// Runs one operation between the creation and the destruction of a client. Requests that reach the
// replaying driver during either of those take their replies from the same input.
void askSwitch(const tGUID& device, u8 operation, tRoom& room) {
  tStatus2& status = room.status;
  nQVVANT100::tObject* const object = tDriverBroker::createDriverClient(device, "", status);
  if (auto* const driverClient = nQVVANT100::objectCast<nQVBROD120::iDriverClient>(object)) {
    auto* const client = driverClient->queryInterface(iImmediateModeClient::staticGetClass(), status);
    kSwitchOperations[operation % std::size(kSwitchOperations)](*iImmediateModeClient::___CPPKRLCast(client), room);
  }
  // Reached whether or not the cast gave a client. It shares the room's status, so an error here
  // counts in the checks of fuzzOne as well.
  tDriverBroker::destroyDriverClient(object, status);
}

// The operation is called even if initialize failed, and then starts with a fatal status.
void askCarrier(const tGUID& device, u8 operation, tRoom& room) {
  tCarrierDriverProxy proxy;
  proxy.initialize(device, "", room.status);
  kCarrierOperations[operation % std::size(kCarrierOperations)](proxy, room);
  // Only getDeviceInfoMap fills room.devices, so for the other operations this loop has nothing to
  // do. It queries records that were built from reply bytes.
  for (const auto& [index, info] : room.devices) {
    // A status for each record keeps a refusal here out of room.status, which fuzzOne judges.
    tStatus2 status;
    info.getFirstSlot(status);
    info.isSimulated(status);
    info.hasSingleCardModel(status);
  }
}

}  // namespace

void fuzzOne(std::string_view input) {
  // Set up on the first input and kept until the program ends, so later inputs do not pay for it
  // again.
  static const tReplayingRack rack;
  static const struct {
    tGUID device;
    void (*ask)(const tGUID&, u8, tRoom&);
  } clients[] = {{tRack::guidOf(u"Mux1"), askSwitch},
                 {tRack::guidOf(u"Carrier1Dev1"), askSwitch},
                 {tRack::guidOf(u"Carrier1"), askCarrier}};

  // Both statics must be reset before the first takeByte, or bytes and failures of the previous
  // input would leak into this one.
  tReplayingDriver::unread = input;
  tReplayingDriver::hasFailed = false;
  // Taken in its own statement, ahead of the operation byte. The bytes 4 and 30 choose 4 % 3 = 1,
  // Carrier1Dev1, and then 30 % 29 = 1, getRelayNames.
  const auto& client = clients[tReplayingDriver::takeByte() % std::size(clients)];
  tRoom room;
  client.ask(client.device, tReplayingDriver::takeByte(), room);
  // The opposite is not demanded: a call may also fail although the driver did not, for example
  // over a malformed reply.
  require(room.status.isFatal() || !tReplayingDriver::hasFailed, "a driver's failure reaches the caller");
  // An input is small, so running out of memory points to a count from a reply that was used for
  // an allocation before it was checked against the bytes present.
  require(room.status.getCode() != kStatusOutOfMemory, "a size in a reply is not trusted");
}
