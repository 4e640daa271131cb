// The status codes that the library records, in descending order. The platform's are in platform/status/codes.h.
#pragma once

#include "platform/status/codes.h"

enum tLibraryStatusCode : i32 {
  kStatusSoftwareFault = -50150,           // An object that the operation needs could not be made.
  kStatusInvalidDeviceName = -200069,      // The device name or GUID leads to no switch.
  kStatusUnknownChannelName = -200181,     // The switch has no channel of that name.
  kStatusNotSupported = -200193,           // The device does not offer the operation.
  kStatusUnknownTopologyName = -200198,    // The switch has no topology of that name.
  kStatusChannelInUse = -200200,           // The channel is part of a connection.
  kStatusCannotReadFile = -200328,         // A file is missing, unreadable or in the wrong encoding.
  kStatusWideToNarrowFailed = -200810,     // Wide text cannot be converted to the code page.
  kStatusNarrowToWideFailed = -200811,     // Text cannot be converted from the code page.
  kStatusCannotHandle = -223100,           // An argument, id or state that the operation cannot handle.
  kStatusNoTopologyDirectory = -223111,    // The variable that names the directory of the topology files is not set.
  kStatusMalformedTopologyFile = -223139,  // A topology file lacks an entry or has one of the wrong form.
  kStatusCarrierCannotHandle = -225400,    // A carrier model, argument or state that the operation cannot handle.
  kStatusUnknownCardClass = -225433,       // The carrier has no values for that class of card.
};
