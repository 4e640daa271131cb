// The immediate API: switching and asking by device name, without a session. The names are exported unmangled.
// immediateC.h has the functions with plain C types.
//
// A terminal is "/Dev1/ch0"; of two terminals, one may leave out the device. A connection list is
// "/Dev1/ch0:3->com0, [ch4->r0->com1], /Dev2/ch0->com0", and a relay list "/Dev1/k0, k3:5, /Dev2/k7". A flag is true
// when it is not 0. With the flag wait, a call returns only when the relays have settled. It switches before it waits,
// and -50352 from the wait leaves what it switched switched: after -50352, ask what is connected (a connectSingle that
// is called again then answers -200179).
//
// Any thread may call. A device serves one call at a time, and no device waits for another.
//
// Nothing is done when the status holds a failure already. After a failure an output is of no use.
#pragma once

#include <string>
#include <vector>

#include "common/names.h"
#include "common/statusCodes.h"
#include "platform/attributes/attributes.h"
#include "relvo/immediateAPI/immediateC.h"

namespace nRELVO100 {

// The ratings of a channel.
enum tReadOnlyProperty : u32 {
  kRatingBandwidth,
  kRatingImpedance,
  kRatingMaxACCarryPower,
  kRatingMaxDCCarryPower,
  kRatingMaxACSwitchingPower,
  kRatingMaxDCSwitchingCurrent,
  kRatingMaxACSwitchingCurrent,
  kRatingMaxDCCarryCurrent,
  kRatingMaxACCarryCurrent,
  kRatingMaxDCSwitchingPower,
  kRatingMaxDCVoltage,
  kRatingMaxACVoltage,
};

// Each with the argument that it takes, and its answer.
enum tStringSwitchAttribute : u32 {
  kStringAnalogBusSharingEnable = 1150018,    // channel: {"AnalogBusSharingEnable":false}
  kStringHasSlowCommDevice = 1151002,         // {"HasSlowCommDevice":false}
  kStringNumberOfBanks = 1151003,             // topology: {"NumberOfBanks":2}
  kStringRelayPositions = 1151004,            // {"k0":{"position":"open"},"k1":{"position":"closed"}}
  kStringCurrentTopology = 1151005,           // the bare name, not JSON
  kStringTopologies = 1151006,                // ["one name","other name"]
  kStringChannelIDs = 1151007,                // {"ch0":{"id":4},"com0":{"id":0}}
  kStringRelayCounts = 1151008,               // relays with commas between them, or none for all: {"k0":12,"k1":0}
  kStringMuxLists = 1151010,                  // topology: [["com0","ch0","ch1"]]
  kStringCurrentConnections = 1151011,        // topology: {"CurrentConnections":{
                                              //   "TopologyMatchesCurrentTopology":true,"Connections":[[4,0]]}}
  kStringCurrentLazyConnections = 1151012,    // topology: the same under "CurrentLazyConnections"
  kStringSupportsMulticardDevices = 1151013,  // {"SupportsMulticardDevices":true}
  kStringNumberOfCards = 1151014,             // {"NumberOfCards":2}
};

extern "C" {

RELVOU_API void connectSingle(const tName& terminal1, const tName& terminal2, u32 wait, tStatus2& status);
RELVOU_API void disconnectSingle(const tName& terminal1, const tName& terminal2, u32 wait, tStatus2& status);
RELVOU_API void disconnectAll(const tName& device, u32 wait, tStatus2& status);

// These take the devices in the order of the list, and wait only after the last. A failure stops the work; what the
// devices before it have switched stays switched.
RELVOU_API void connectMultiple(const tName& connectionList, u32 wait, tStatus2& status);
RELVOU_API void disconnectMultiple(const tName& connectionList, u32 wait, tStatus2& status);
RELVOU_API void openRelays(const tName& relayList, u32 wait, tStatus2& status);
RELVOU_API void closeRelays(const tName& relayList, u32 wait, tStatus2& status);

// Connects nothing. The path is the route that is free or closed already, as scan-list text; otherwise it is empty.
RELVOU_API void findPath(const tName& terminal1, const tName& terminal2, tName& path,
                         nQVTQXA100::tPathCapability& capability, tStatus2& status);

RELVOU_API void waitForSettling(const tName& device, tStatus2& status);
RELVOU_API void hasSwitchSettled(const tName& device, u32& settled, tStatus2& status);
RELVOU_API void getSettlingTime(const tName& device, f64& seconds, tStatus2& status);
RELVOU_API void setSettlingTime(const tName& device, f64 seconds, tStatus2& status);

// A position is a tRelayPosition, and a count says how often the relay has closed. A single form that is given several
// relays answers for the first, and fails with kStatusMoreThanOneRelay.
RELVOU_API void getSingleRelayPosition(const tName& relayList, u32& position, tStatus2& status);
RELVOU_API void getSingleRelayCount(const tName& relayList, u32& count, tStatus2& status);
RELVOU_API void getMultipleRelayPositions(const tName& relayList, std::vector<u32>& positions, tStatus2& status);
RELVOU_API void getMultipleRelayCounts(const tName& relayList, std::vector<u32>& counts, tStatus2& status);

// A usage is a tSwitchChannelUsage, and a property a tReadOnlyProperty.
RELVOU_API void getSwitchChannelUsage(const tName& terminal, u32& usage, tStatus2& status);
RELVOU_API void setSwitchChannelUsage(const tName& terminal, u32 usage, tStatus2& status);
RELVOU_API void getAnlgBusSharingEnable(const tName& terminal, u32& enable, tStatus2& status);
RELVOU_API void setAnlgBusSharingEnable(const tName& terminal, u32 enable, tStatus2& status);
RELVOU_API void getVRXReadOnlyProperty(const tName& terminal, u32 property, f64& value, tStatus2& status);
RELVOU_API void getWireMode(const tName& terminal, u32& mode, tStatus2& status);

RELVOU_API void getCurrentTopology(const tName& device, tName& topology, tStatus2& status);
RELVOU_API void setTopologyAndReset(const tName& device, const tName& topology, tStatus2& status);
RELVOU_API void getAutoConnectABWhenScanning(const tName& device, u32& enable, tStatus2& status);
RELVOU_API void setAutoConnectABWhenScanning(const tName& device, u32 enable, tStatus2& status);
RELVOU_API void getPwrDownLatchRelaysAfterSettling(const tName& device, u32& enable, tStatus2& status);
RELVOU_API void setPwrDownLatchRelaysAfterSettling(const tName& device, u32 enable, tStatus2& status);

RELVOU_API void getNumberOfRows(const tName& device, u32& rows, tStatus2& status);
RELVOU_API void getNumberOfColumns(const tName& device, u32& columns, tStatus2& status);
RELVOU_API void getNumberOfRelays(const tName& device, u32& count, tStatus2& status);
RELVOU_API void getNumberOfSwitchChannels(const tName& device, u32& count, tStatus2& status);
RELVOU_API void getOnBoardTemperatureInDegreesCelsius(const tName& device, f64& celsius, tStatus2& status);

// In natural order, with ", " between the names. The system is the machine to ask, "" or "127.0.0.1" for this one; any
// other fails with kStatusRemoteHost, even for a device that has been used before.
RELVOU_API void getRelayNames(const tName& device, tName& names, tStatus2& status);
RELVOU_API void getRelayNames2(const std::string& system, const tName& device, tName& names, tStatus2& status);
RELVOU_API void getSwitchChannelNames(const tName& device, tName& names, tStatus2& status);
RELVOU_API void getSwitchChannelNames2(const std::string& system, const tName& device, tName& names, tStatus2& status);

// Returns the status code. The attribute is a tStringSwitchAttribute; its argument may be null unless it is a topology.
// A failure leaves the answer as it was.
RELVOU_API i32 getSessionlessStringSwitchAttribute(const char* device, u32 attribute, const char* argument,
                                                   tName& answer);

}  // extern "C"

}  // namespace nRELVO100
