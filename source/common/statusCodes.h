// The status codes that the library records, in descending order. The platform's are in platform/status/codes.h.
#pragma once

#include "platform/status/codes.h"

enum tLibraryStatusCode : i32 {
  kStatusSoftwareFault = -50150,                 // An object that the operation needs could not be made.
  kStatusCannotOpenFile = -50204,                // A file cannot be opened.
  kStatusCannotSeekFile = -50206,                // The size of a file cannot be found.
  kStatusBadFileSize = -50207,                   // A file is empty, too large, or cannot be read to its end.
  kStatusInvalidDeviceName = -200069,            // The device name or GUID leads to no switch.
  kStatusInvalidAttributeValue = -200077,        // An attribute has a value that the device does not support.
  kStatusAlreadyConnected = -200179,             // A route joins the two channels already.
  kStatusNoRouteAvailable = -200180,             // No free route joins the two channels.
  kStatusUnknownChannelName = -200181,           // The switch has no channel of that name.
  kStatusNotConnected = -200182,                 // No route joins the two channels now.
  kStatusChannelRepeatedInRoute = -200183,       // An explicit route names a channel twice.
  kStatusHopAlreadyClosed = -200184,             // A hop of an explicit route is closed already.
  kStatusNoDirectConnection = -200185,           // No hop joins two neighbours of an explicit route.
  kStatusNotARoutingChannel = -200186,           // An inner channel of an explicit route is not reserved for routing.
  kStatusSameChannel = -200187,                  // A channel cannot be connected to itself.
  kStatusSourceConflict = -200188,               // The connection would join two sources.
  kStatusEndReservedForRouting = -200189,        // A channel that is reserved for routing cannot be an end of a route.
  kStatusRouteMismatch = -200190,                // The route to disconnect is not the one that joins its ends.
  kStatusNotSupported = -200193,                 // The device does not offer the operation.
  kStatusScanEndsInsideEntry = -200196,          // The scan list ends in the middle of an entry.
  kStatusUnknownTopologyName = -200198,          // The switch has no topology of that name.
  kStatusResetNeededBeforeScan = -200199,        // A scan in this topology must start with every relay open.
  kStatusChannelInUse = -200200,                 // The channel is part of a connection.
  kStatusUnknownRelayName = -200202,             // The switch has no relay of that name.
  kStatusTopologyCannotScan = -200205,           // The device cannot scan in this topology.
  kStatusTopologyNotForTerminalBlock = -200256,  // The connected terminal block does not support the topology.
  kStatusCannotReadFile = -200328,               // A file is missing, unreadable or in the wrong encoding.
  kStatusChannelNotShareable = -200355,          // The topology does not let the channel share the analog bus.
  kStatusRelayNotScannable = -200377,            // A scan entry uses a relay that is no channel of the multiplexer.
  kStatusScanEntryLacksTrigger = -200636,        // No trigger is sent after the closes of a scan entry.
  kStatusScanEntryLacksSeparator = -200637,      // No separator follows the opens of a scan entry, in no-break mode.
  kStatusWaitAfterScanEntryOpens = -200638,      // A wait for a trigger follows the opens of a scan entry.
  kStatusScanEntryNotOpened = -200639,           // A scan entry does not open the channel that it closed.
  kStatusTriggerAfterScanEntryOpens = -200640,   // A trigger is sent right after the opens of a scan entry.
  kStatusWideToNarrowFailed = -200810,           // Wide text cannot be converted to the code page.
  kStatusNarrowToWideFailed = -200811,           // Text cannot be converted from the code page.
  kStatusConflictingAttributes = -201298,        // The value conflicts with that of another attribute.
  kStatusAnalogBusLineReserved = -201352,        // An analog-bus line that the channel needs is held elsewhere.
  kStatusAnalogBusSharingConflict = -201436,     // An analog-bus line is shared in a way that the channel cannot join.
  kStatusCannotHandle = -223100,                 // An argument, id or state that the operation cannot handle.
  kStatusReplyTooLarge = -223101,                // The answer of the driver side does not fit its reply block.
  kStatusTopologyIndexOutOfRange = -223107,      // The switch has no topology at that index.
  kStatusIndexOutOfRange = -223108,              // There is no terminal block, or no topology of one, at that index.
  kStatusStoreUnavailable = -223109,             // The configuration store cannot be reached or searched.
  kStatusNoStoreConfiguration = -223110,         // The store client gave neither a configuration nor a failure.
  kStatusNoTopologyDirectory = -223111,      // The variable that names the directory of the topology files is not set.
  kStatusNotAMUX = -223113,                  // The channel is not the common channel of a MUX.
  kStatusNotAFlag = -223115,                 // A value that must be 0 or 1 is neither.
  kStatusStoreObjectNotFound = -223116,      // The store holds no object of that GUID.
  kStatusTransitionNotPossible = -223124,    // The encoder cannot bring this hardware to a stored relay state.
  kStatusUnknownTerminalBlock = -223132,     // A terminal block that the model names is not in the store.
  kStatusTerminalBlockDoesNotFit = -223133,  // The terminal block is not one that the switch accepts.
  kStatusNoHardwareConfiguration = -223134,  // The hardware configuration cannot be opened.
  kStatusUnexpectedScanAction = -223135,     // The module cannot scan that action at that point of the list.
  kStatusEmptyScanList = -223136,            // The scan list has no relay actions.
  kStatusBreakModeCannotScan = -223138,      // The module cannot scan the list in this break mode.
  kStatusMalformedTopologyFile = -223139,    // A topology file lacks an entry or has one of the wrong form.
  kStatusMoreActionsThanRows = -223146,      // A scan list has more relay actions than its action table announces.
  kStatusMoreWordsThanRows = -223147,        // A scan list has more command words than its action table announces.
  kStatusCarrierCannotHandle = -225400,      // A carrier model, argument or state that the operation cannot handle.
  kStatusUnknownCardClass = -225433,         // The carrier has no values for that class of card.
};
