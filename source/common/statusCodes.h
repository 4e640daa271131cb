// The status codes that the library records, in descending order. The platform's are in platform/status/codes.h.
#pragma once

#include "platform/status/codes.h"

enum tLibraryStatusCode : i32 {
  kStatusInvalidDeviceName = -200069,    // The device name or GUID leads to no switch.
  kStatusUnknownChannelName = -200181,   // The switch has no channel of that name.
  kStatusNotSupported = -200193,         // The device does not offer the operation.
  kStatusUnknownTopologyName = -200198,  // The switch has no topology of that name.
  kStatusChannelInUse = -200200,         // The channel is part of a connection.
  kStatusWideToNarrowFailed = -200810,   // Wide text cannot be converted to the code page.
  kStatusNarrowToWideFailed = -200811,   // Text cannot be converted from the code page.
  kStatusCannotHandle = -223100,         // An argument, id or state that the operation cannot handle.
};
